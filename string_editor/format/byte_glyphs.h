#pragma once
// One visible character per byte, so that a string's control codes can be seen,
// placed and counted in the grid and the edit box: the control pictures for
// codes below 32 and 127, Windows-1252 letters for 128 to 159, marked blanks for
// 160 and 173, Latin-1 for the rest.

#include <cstdint>
#include <optional>

namespace string_editor {

[[nodiscard]] char16_t GlyphOf(std::uint8_t code);

// Codes whose glyph stands in for something with no visible letter of its own:
// the control codes, the five unassigned codes of 128 to 159, 160 and 173.
[[nodiscard]] bool IsStandIn(std::uint8_t code);

// The byte a character stands for: its glyph, or the character itself where it
// is a Latin-1 code (a pasted TAB is code 9). None for any other character.
[[nodiscard]] std::optional<std::uint8_t> ByteOfChar(char16_t character);

}  // namespace string_editor
