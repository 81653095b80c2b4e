/*
 * Maps each byte to one display character and back again. GlyphOf picks a glyph by the byte's
 * range, IsStandIn marks the bytes whose glyph is a substitute, and ByteOfChar inverts GlyphOf
 * through a table that is built once, on first use.
 */
#include "byte_glyphs.h"

#include <array>
#include <unordered_map>

namespace string_editor {
namespace {

// Windows-1252 for 0x80 to 0x9F; its five unassigned codes get boxes of their own.
constexpr std::array<char16_t, 32> HighControlGlyphs = {
    u'\u20AC', u'\u25A1', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021', u'\u02C6', u'\u2030', u'\u0160',
    u'\u2039', u'\u0152', u'\u25A2', u'\u017D', u'\u25A3', u'\u25A4', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022',
    u'\u2013', u'\u2014', u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u25A5', u'\u017E', u'\u0178'};

constexpr char16_t NoBreakSpaceGlyph = u'\u237D';  // the shouldered open box
constexpr char16_t SoftHyphenGlyph = u'\u2010';

// The table is filled in two passes: every character from 0 to 255 first maps to its own byte,
// then each glyph is written. Where both passes set the same character, the glyph's entry wins.
const std::unordered_map<char16_t, std::uint8_t>& GlyphBytes() {
    static const auto table = [] {
        std::unordered_map<char16_t, std::uint8_t> bytes;
        for (int code = 0; code < 256; ++code) {
            bytes[static_cast<char16_t>(code)] = static_cast<std::uint8_t>(code);  // the raw Latin-1 character
        }
        for (int code = 0; code < 256; ++code) bytes[GlyphOf(static_cast<std::uint8_t>(code))] = static_cast<std::uint8_t>(code);
        return bytes;
    }();
    return table;
}

}  // namespace

char16_t GlyphOf(std::uint8_t code) {
    // Codes 0 to 31 map into the control pictures starting at U+2400, so code 9 gives U+2409.
    if (code < 0x20) return static_cast<char16_t>(0x2400 + code);
    if (code == 0x7F) return u'\u2421';
    // Codes 128 to 159 index the table at code − 0x80, so 0x85 takes entry 5.
    if (code >= 0x80 && code < 0xA0) return HighControlGlyphs[code - 0x80];
    if (code == 0xA0) return NoBreakSpaceGlyph;
    if (code == 0xAD) return SoftHyphenGlyph;
    return static_cast<char16_t>(code);
}

bool IsStandIn(std::uint8_t code) {
    if (code < 0x20 || code == 0x7F || code == 0xA0 || code == 0xAD) return true;
    // Within 128 to 159, only the entries from U+25A1 to U+25A5 count, which are the boxes given
    // to unassigned codes.
    return code >= 0x80 && code < 0xA0 && HighControlGlyphs[code - 0x80] >= u'\u25A1' &&
           HighControlGlyphs[code - 0x80] <= u'\u25A5';
}

std::optional<std::uint8_t> ByteOfChar(char16_t character) {
    const auto& table = GlyphBytes();
    const auto found = table.find(character);
    if (found == table.end()) return std::nullopt;
    return found->second;
}

}  // namespace string_editor
