#pragma once
// One visible character per byte, so that a string's control codes can be seen,
// placed and counted wherever strings are shown: the control pictures for codes
// below 32 and 127, the code page's letters for 128 to 255, marked blanks for
// 160 and 173, and a box of its own for each code the code page leaves unassigned.

#include "code_page.h"

#include <cstdint>
#include <optional>

namespace common {

[[nodiscard]] char16_t GlyphOf(std::uint8_t code, CodePage page = CodePage::Western);

// Codes whose glyph stands in for something with no visible letter of its own:
// the control codes, the unassigned codes, 160 and 173.
[[nodiscard]] bool IsStandIn(std::uint8_t code, CodePage page = CodePage::Western);

// A glyph that stands in for a byte with no visible letter, in any code page.
[[nodiscard]] bool IsStandInGlyph(char32_t glyph);

// The byte a character stands for: its glyph, its letter in the code page, or
// the character itself where it is a control code (a pasted TAB is code 9).
// None for any other character.
[[nodiscard]] std::optional<std::uint8_t> ByteOfChar(char32_t character, CodePage page = CodePage::Western);

}  // namespace common
