/*
 * Builds, once per code page, a table that gives each of the 256 byte values one visible
 * character, plus a map from characters back to bytes, and answers lookups both ways. MakeGlyphs
 * fills the forward array from fixed rules and CharacterOfByte. It then layers the reverse map so
 * that raw control codes, the code page's letters and finally the glyphs themselves all lead back
 * to a byte. GlyphsOf keeps the three tables in a function-local static built on first use, and
 * GlyphOf and ByteOfChar both read it.
 */
#include "byte_glyphs.h"

#include <array>
#include <unordered_map>

namespace common {
namespace {

constexpr char16_t NoBreakSpaceGlyph = u'\u237D';  // the shouldered open box
constexpr char16_t SoftHyphenGlyph = u'\u2010';
constexpr char16_t FirstBox = u'\u25A1';  // the unassigned codes, in order, take the boxes from here
constexpr char16_t LastBox = u'\u25A5';   // no code page here leaves more than five codes unassigned

// glyphs is indexed by byte. bytes can hold several characters for one byte, such as both TAB and
// its control picture for byte 9.
struct Glyphs {
    std::array<char16_t, 256> glyphs{};
    std::unordered_map<char32_t, std::uint8_t> bytes;
};

Glyphs MakeGlyphs(CodePage page) {
    Glyphs table;
    char16_t box = FirstBox;
    for (int code = 0; code < 256; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        char16_t glyph = 0;
        if (code < 0x20) {
            glyph = static_cast<char16_t>(0x2400 + code);
        } else if (code == 0x7F) {
            glyph = u'\u2421';
        } else if (code == 0xA0) {
            glyph = NoBreakSpaceGlyph;
        } else if (code == 0xAD) {
            glyph = SoftHyphenGlyph;
        } else {
            glyph = CharacterOfByte(byte, page).value_or(u'\0');
            // box++ hands out boxes in rising byte order, so the first unassigned byte gets
            // FirstBox and the next gets FirstBox + 1.
            if (glyph == 0) glyph = box++;
        }
        table.glyphs[byte] = glyph;
    }
    // The raw control codes (a pasted TAB, a Latin-1 C1 code) and the code
    // page's own letters; the glyphs come last and win.
    for (int code = 0; code < 0xA0; ++code) {
        if (code < 0x20 || code >= 0x7F) table.bytes[static_cast<char32_t>(code)] = static_cast<std::uint8_t>(code);
    }
    for (int code = 0x80; code < 256; ++code) {
        if (const std::optional<char16_t> letter = CharacterOfByte(static_cast<std::uint8_t>(code), page))
            table.bytes[*letter] = static_cast<std::uint8_t>(code);
    }
    for (int code = 0; code < 256; ++code)
        table.bytes[table.glyphs[static_cast<std::size_t>(code)]] = static_cast<std::uint8_t>(code);
    return table;
}

const Glyphs& GlyphsOf(CodePage page) {
    static const std::array<Glyphs, 3> tables = {MakeGlyphs(CodePage::Western), MakeGlyphs(CodePage::CentralEuropean),
                                                 MakeGlyphs(CodePage::Cyrillic)};
    // Indexes by the enumerator's value, so the array must follow the enum's order (Western,
    // CentralEuropean, Cyrillic).
    return tables[static_cast<std::size_t>(page)];
}

}  // namespace

char16_t GlyphOf(std::uint8_t code, CodePage page) { return GlyphsOf(page).glyphs[code]; }

bool IsStandIn(std::uint8_t code, CodePage page) {
    return code < 0x20 || code == 0x7F || code == 0xA0 || code == 0xAD || !CharacterOfByte(code, page);
}

bool IsStandInGlyph(char32_t glyph) {
    const bool controlPicture = (glyph >= 0x2400 && glyph < 0x2420) || glyph == 0x2421;
    return controlPicture || glyph == NoBreakSpaceGlyph || glyph == SoftHyphenGlyph || (glyph >= FirstBox && glyph <= LastBox);
}

std::optional<std::uint8_t> ByteOfChar(char32_t character, CodePage page) {
    // Printable ASCII, space through 0x7E, stands for itself and skips the map. Control codes go
    // through the map that MakeGlyphs filled.
    if (character < 0x80 && character >= 0x20 && character != 0x7F) return static_cast<std::uint8_t>(character);
    const Glyphs& table = GlyphsOf(page);
    const auto found = table.bytes.find(character);
    if (found == table.bytes.end()) return std::nullopt;
    return found->second;
}

}  // namespace common
