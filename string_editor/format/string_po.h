#pragma once
// The string list as a PO file for translators (Poedit, Lokalize, Weblate, the
// gettext tools): UTF-8, a header entry, then one entry per row with the row,
// counted from 1, as its msgctxt. A string's letters are its code page's
// characters; control codes are PO escapes (\n, \t, \r, octal for the others),
// and a code the code page leaves unassigned is the C1 character of its value,
// so that every byte comes back. Read by the gettext tools' PO grammar.

#include "code_page.h"
#include "str_format.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace string_editor {

struct PoHeader {
    std::string source;   // the file the strings come from: PNAMES.STR
    std::string program;  // what writes it: "wartime-files 1.0.0"
};

struct PoRefusal {
    std::string message;  // plain words naming the rows, or the entry's line
};

// A template: every string a msgid, every msgstr empty. A string holding a NUL
// byte, or byte 4 (the gettext tools' context separator), cannot live in a PO
// file: such rows are refused with their numbers.
[[nodiscard]] std::variant<std::string, PoRefusal> BuildPoTemplate(const StringList& list, const PoHeader& header,
                                                                   common::CodePage page);

// A translation: the original's strings as msgids, the translation's as
// msgstrs, row by row; a row translated as its original stays untranslated.
// Lists of different lengths are refused, and so are rows a PO file cannot
// hold, and rows whose translation begins or ends with a line feed where the
// original does not (or the other way round), which the gettext tools refuse.
[[nodiscard]] std::variant<std::string, PoRefusal> BuildPoTranslation(const StringList& original, const StringList& translated,
                                                                      const PoHeader& header, common::CodePage page);

struct ImportedPo {
    StringList strings;
    std::size_t translated = 0;
    std::size_t untranslated = 0;  // an empty msgstr: the original is used
    std::size_t fuzzy = 0;         // marked fuzzy: the original is used, as gettext does
};

// The list a PO file gives, row by row from msgctxt. Obsolete entries are left
// out. A missing or repeated row number, an entry with none, plural forms, a
// character with no code in the code page and a charset other than UTF-8 are
// refused, naming the entry's line.
[[nodiscard]] std::variant<ImportedPo, PoRefusal> ParsePo(std::string_view file, common::CodePage page);

}  // namespace string_editor
