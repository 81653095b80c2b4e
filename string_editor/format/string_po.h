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
    std::string message;          // plain words naming the rows, or the entry's line
    bool notTheOriginal = false;  // no msgid is the string of its row in the original given
};

// Every PO file written here names its row count in its header
// (X-Row-Count: 13107), so that one that lost entries is refused, not read short.

// A template: every string a msgid, every msgstr empty. A string holding a NUL
// byte, or byte 4 (the gettext tools' context separator), cannot live in a PO
// file: such rows are refused with their numbers.
[[nodiscard]] std::variant<std::string, PoRefusal> BuildPoTemplate(const StringList& list, const PoHeader& header,
                                                                   common::CodePage page);

// A translation: the original's strings as msgids, the translation's as
// msgstrs, row by row; a row translated as its original stays untranslated.
// Lists of different lengths are refused, and so are rows a PO file cannot
// hold, rows translated as empty strings (an empty msgstr is untranslated),
// and rows whose translation begins or ends with a line feed where the
// original does not (or the other way round), which the gettext tools refuse.
[[nodiscard]] std::variant<std::string, PoRefusal> BuildPoTranslation(const StringList& original, const StringList& translated,
                                                                      const PoHeader& header, common::CodePage page);

struct ImportedPo {
    StringList strings;
    std::size_t translated = 0;
    std::size_t untranslated = 0;     // an empty msgstr: the original is used
    std::size_t fuzzy = 0;            // marked fuzzy: the original is used, as gettext does
    std::vector<std::size_t> stale;   // rows whose original changed since they were translated: they keep the original
    std::vector<std::size_t> beyond;  // entries of rows the original lacks: not taken
    std::size_t originalRows = 0;     // the rows of the original read against
};

// The list a PO file gives, row by row from msgctxt. Obsolete entries are left
// out. A file with no entry, rows missing (every row before the last, and
// without an original every row up to the header's X-Row-Count), a repeated
// row number, an entry with none, plural forms, a character that is no letter
// of the code page (lunvarre's pictures of bytes among them) and a charset
// other than UTF-8 are refused, naming the entry's line. Read against the
// original it was translated from, the original decides the rows: the list
// has the original's rows, a row whose msgid is not the original's string (or
// that has no entry) keeps the original, and an entry of a row past the
// original's end is not taken; where no msgid is the original's, the file is
// refused. (msgmerge keeps an older header, so X-Row-Count then counts for nothing.)
[[nodiscard]] std::variant<ImportedPo, PoRefusal> ParsePo(std::string_view file, common::CodePage page,
                                                          const StringList* original = nullptr);

}  // namespace string_editor
