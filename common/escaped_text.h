#pragma once
// A string of bytes as text for the files people exchange (CSV, PO): UTF-8 with
// each letter the code page's character, and an escape for every byte that has
// none (\n \t \r \0 \\ \xHH), so that every byte comes back.

#include "code_page.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace common {

struct TextError {
    std::string message;  // what is wrong, and at which character
};

// Bytes 32 to 126 as themselves, the code page's letters 128 to 255 (the
// no-break space and the soft hyphen among them) as their characters; control
// codes, the backslash and the unassigned codes as escapes.
[[nodiscard]] std::string EscapedText(std::string_view bytes, CodePage page = CodePage::Western);

// The bytes of UTF-8 text, each character its byte as ByteOfExchangeCharacter
// reads it; or the first character that has none (lunvarre's pictures of
// bytes among them: they show bytes, they are not their letters).
struct UncodedCharacter {
    std::size_t byte = 0;          // where it starts in the text, from 0
    std::size_t character = 0;     // how many characters come before it
    std::optional<char32_t> code;  // none where the text is not UTF-8
};
// "the character "X" at character 5 has no code in Western (Windows-1252)", or
// for a picture of a byte, "… is how lunvarre's grid shows byte 0, not that byte".
[[nodiscard]] std::string UncodedText(const UncodedCharacter& uncoded, CodePage page);
[[nodiscard]] std::variant<std::string, UncodedCharacter> BytesOfCharacters(std::string_view text, CodePage page);

// The bytes an escaped text stands for: what EscapedText writes, and any
// character of the code page as a person may have typed it. A picture of a
// byte from lunvarre's grid is refused, naming the escape to write.
[[nodiscard]] std::variant<std::string, TextError> BytesOfEscapedText(std::string_view text, CodePage page = CodePage::Western);

// The bytes a typed text stands for once its escapes are read: \n, \t, \r,
// \0, \\ and \x with two hex digits.
[[nodiscard]] std::variant<std::string, TextError> ReadEscapes(std::string_view typed);

// Bytes as pairs of capital hexadecimal digits ("07000000"), `between` each pair.
[[nodiscard]] std::string HexText(std::string_view bytes, std::string_view between = {});

// A text as messages quote what a file or a person gave: in double quotes.
[[nodiscard]] std::string Quoted(std::string_view text);

// UTF-8 of one character, and the next character of UTF-8 text (none where the
// bytes are not UTF-8; `at` moves past it).
void AppendUtf8(std::string& text, char32_t code);
[[nodiscard]] std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& at);
// Where the text first is not UTF-8: its size when all of it is.
[[nodiscard]] std::size_t FirstNotUtf8(std::string_view text);

}  // namespace common
