#pragma once
// The 8-bit code pages the game's text is written in: bytes 0 to 127 are ASCII
// in each, bytes 128 to 255 the code page's letters, as the system's iconv
// (glibc) defines them. A code page may leave a byte unassigned.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace common {

enum class CodePage {
    Western,          // Windows-1252
    CentralEuropean,  // Windows-1250
    Cyrillic,         // Windows-1251
};

[[nodiscard]] const std::vector<CodePage>& CodePages();
[[nodiscard]] int CodePageNumber(CodePage page);        // 1252
[[nodiscard]] std::string CodePageName(CodePage page);  // "Western (Windows-1252)"
[[nodiscard]] std::optional<CodePage> CodePageNumbered(int number);

// The character the byte stands for: ASCII below 128 (control codes
// included), the code page's letter above; none for an unassigned byte.
[[nodiscard]] std::optional<char16_t> CharacterOfByte(std::uint8_t byte, CodePage page);

// The byte that stands for the character in the code page, or none.
[[nodiscard]] std::optional<std::uint8_t> ByteOfCharacter(char32_t character, CodePage page);

// A byte as the files people exchange (CSV, PO) write it: its character in the
// code page, and for a byte the code page leaves unassigned the C1 control
// character of its value, so that every byte has one character. The way back
// takes those characters only.
[[nodiscard]] char16_t ExchangeCharacterOf(std::uint8_t byte, CodePage page);
[[nodiscard]] std::optional<std::uint8_t> ByteOfExchangeCharacter(char32_t character, CodePage page);

}  // namespace common
