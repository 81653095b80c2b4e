/*
 * Converts between raw string bytes and an editable text form, and reads and writes UTF-8.
 * EscapedText shows a byte string as UTF-8, with backslash escapes for line breaks, NUL, backslash
 * and bytes that have no letter. BytesOfEscapedText takes such text back by first mapping each
 * character to a byte through the code page and then reading the escapes. NextUtf8 is the strict
 * decoder that FirstNotUtf8 and BytesOfCharacters share, and failures come back as messages naming
 * the position.
 */
#include "escaped_text.h"

#include "byte_glyphs.h"

#include <optional>

namespace common {
namespace {

// Expects a value below 256. 0x0A gives \x0A in uppercase, which ReadEscapes accepts along with
// lowercase.
std::string Hex(unsigned value) {
    constexpr char Digits[] = "0123456789ABCDEF";
    return {'\\', 'x', Digits[value >> 4], Digits[value & 0xF]};
}

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

std::optional<char> SimpleEscape(char c) {
    switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    case 'r': return '\r';
    case '0': return '\0';
    case '\\': return '\\';
    default: return std::nullopt;
    }
}

}  // namespace

std::string HexText(std::string_view bytes, std::string_view between) {
    constexpr char Digits[] = "0123456789ABCDEF";
    std::string hex;
    // The separator goes only between pairs, so bytes 0x0A 0xFF with " " between give "0A FF".
    hex.reserve(bytes.size() * (2 + between.size()));
    for (const char c : bytes) {
        if (!hex.empty()) hex += between;
        hex += Digits[static_cast<unsigned char>(c) >> 4];
        hex += Digits[static_cast<unsigned char>(c) & 0xF];
    }
    return hex;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Writes the shortest encoding for the code point; U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& text, char32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The length comes from the lead byte's high bits: 110xxxxx gives two, 1110xxxx three and
    // 11110xxx four. A continuation byte, or 0xF8 and above, as a lead gives 0. Expects at <
    // text.size().
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
    // The mask 0x7F >> length keeps the lead byte's payload bits: five for two bytes, four for
    // three and three for four.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        code = (code << 6) | (next & 0x3F);
    }
    constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Overlong forms, surrogates and values past U+10FFFF are refused. C0 80 decodes to 0, below
    // the two-byte minimum of 0x80. at advances only on success.
    if (code < Smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    at += static_cast<std::size_t>(length);
    return code;
}

std::size_t FirstNotUtf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
        } else if (const std::size_t start = at; !NextUtf8(text, at)) {
            return start;
        }
    }
    return text.size();
}

std::string EscapedText(std::string_view bytes, CodePage page) {
    std::string text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto code = static_cast<std::uint8_t>(c);
        switch (code) {
        case '\n': text += "\\n"; continue;
        case '\t': text += "\\t"; continue;
        case '\r': text += "\\r"; continue;
        case 0: text += "\\0"; continue;
        case '\\': text += "\\\\"; continue;
        default: break;
        }
        if (code >= 0x20 && code < 0x7F) {
            text += c;
            continue;
        }
        // Control codes and 0x7F reach this point below 0x80 and always take the \x form. Bytes
        // from 0x80 up take their letter when assigned, which ByteOfExchangeCharacter reads back.
        const std::optional<char16_t> letter = code >= 0x80 ? CharacterOfByte(code, page) : std::nullopt;
        if (letter) {
            AppendUtf8(text, *letter);
        } else {
            text += Hex(code);
        }
    }
    return text;
}

std::variant<std::string, UncodedCharacter> BytesOfCharacters(std::string_view text, CodePage page) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            bytes += text[i++];
            continue;
        }
        const std::size_t at = i;
        const std::optional<char32_t> code = NextUtf8(text, i);
        const std::optional<std::uint8_t> byte = code ? ByteOfExchangeCharacter(*code, page) : std::nullopt;
        // Each character read so far produced one byte, so bytes.size() counts the characters
        // before the failing one. code is empty when the bytes there are not UTF-8.
        if (!byte) return UncodedCharacter{at, bytes.size(), code};
        bytes += static_cast<char>(*byte);
    }
    return bytes;
}

std::string UncodedText(const UncodedCharacter& uncoded, CodePage page) {
    if (!uncoded.code) return "it is not UTF-8 text at byte " + std::to_string(uncoded.byte + 1);
    std::string character;
    AppendUtf8(character, *uncoded.code);
    const std::string what = "the character " + Quoted(character) + " at character " + std::to_string(uncoded.character + 1);
    if (IsStandInGlyph(*uncoded.code)) {
        // Names the byte that ByteOfChar maps the glyph to in this page, so it can be typed as an
        // escape instead.
        const unsigned byte = ByteOfChar(*uncoded.code, page).value_or(0);
        return what + " is how lunvarre's grid shows byte " + std::to_string(byte) + ", not that byte";
    }
    return what + " has no code in " + CodePageName(page);
}

std::variant<std::string, TextError> BytesOfEscapedText(std::string_view text, CodePage page) {
    std::variant<std::string, UncodedCharacter> read = BytesOfCharacters(text, page);
    if (const auto* uncoded = std::get_if<UncodedCharacter>(&read)) return TextError{UncodedText(*uncoded, page)};
    auto& bytes = std::get<std::string>(read);
    // Escapes are read after the code page conversion, so \x81 yields byte 0x81 as it is, never
    // passing through a code page letter. Text without a backslash needs no second pass.
    if (bytes.find('\\') == std::string::npos) return std::move(bytes);
    return ReadEscapes(bytes);
}

std::variant<std::string, TextError> ReadEscapes(std::string_view typed) {
    std::string bytes;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (typed[i] != '\\') {
            bytes += typed[i];
            continue;
        }
        const std::string where = "at character " + std::to_string(i + 1);
        // Positions are 1-based indexes into the bytes. When called from BytesOfEscapedText, each
        // byte is one typed character, so the positions match the character count.
        if (i + 1 == typed.size()) return TextError{R"(the text ends in a lone \ (write \\ for a backslash))"};
        const char kind = typed[i + 1];
        if (const std::optional<char> byte = SimpleEscape(kind)) {
            bytes += *byte;
            ++i;
            continue;
        }
        if (kind != 'x') {
            return TextError{"\\" + std::string(1, kind) + " " + where +
                             R"( is no escape; use \n, \t, \r, \0, \\ or \x with two hex digits)"};
        }
        const std::optional<int> high = i + 2 < typed.size() ? HexDigit(typed[i + 2]) : std::nullopt;
        const std::optional<int> low = i + 3 < typed.size() ? HexDigit(typed[i + 3]) : std::nullopt;
        // Exactly two digits are required, so "\x4" and a \x at the very end are refused. "\x0A"
        // gives 0 * 16 + 10 = 10.
        if (!high || !low) return TextError{"\\x " + where + " needs two hex digits, as in \\x0A"};
        bytes += static_cast<char>(*high * 16 + *low);
        // Together with the loop's increment, this skips the four characters of \xHH.
        i += 3;
    }
    return bytes;
}

}  // namespace common
