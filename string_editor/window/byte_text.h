#pragma once
// Strings of bytes shown as text: each byte as its one visible glyph in the
// code page shown.

#include "code_page.h"
#include "string_find.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <string>

namespace string_editor {

[[nodiscard]] QString ToGlyphs(const std::string& bytes, common::CodePage page = common::CodePage::Western);

// The bytes of a text, or none when a character has no 8-bit code. A paragraph
// break (how the edit box holds a pasted line end) reads as a line feed.
[[nodiscard]] std::optional<std::string> FromGlyphs(QStringView text, common::CodePage page = common::CodePage::Western);

// How find without "match case" folds the code page's letters: each capital
// to its small letter as Unicode has it, where the code page holds both.
[[nodiscard]] CaseFolding CaseFoldingOf(common::CodePage page);

}  // namespace string_editor
