#pragma once
// Strings of bytes shown as text: each byte as its one visible glyph.

#include <QString>
#include <QStringView>
#include <optional>
#include <string>

namespace string_editor {

[[nodiscard]] QString ToGlyphs(const std::string& bytes);

// The bytes of a text, or none when a character has no 8-bit code. A paragraph
// break (how the edit box holds a pasted line end) reads as a line feed.
[[nodiscard]] std::optional<std::string> FromGlyphs(QStringView text);

}  // namespace string_editor
