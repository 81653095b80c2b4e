#pragma once
// The string editor's files: a string list read from a *.str string file or from
// a text file, and saved whole in either form. Errors name the path and the reason.

#include "file_error.h"
#include "str_format.h"
#include "string_csv.h"
#include "string_po.h"

#include <QString>
#include <optional>

namespace string_editor {

// A name ending in ".STR" in any letter case holds a string file; any other, text.
[[nodiscard]] bool IsStringFileName(const QString& path);

struct StringListFile {
    StringList strings;
    bool stringFileForm = false;  // read as a string file
    bool lfLineEndsOnly = false;  // a text file whose lines end in LF only, which the text form keeps inside a string
};

// Errors: "Could not open PATH: reason", "Could not read PATH: reason", and for
// a damaged string file "Could not read PATH: what lies where."
[[nodiscard]] file_access::FileResult<StringListFile> ReadStringListFile(const QString& path);

// Why the list cannot be a string file ("Not saved: the list needs … bytes …
// Rows 13 to 20 do not fit."), or nothing.
[[nodiscard]] std::optional<QString> StringFileRefusal(const StringList& list);

// Each replaces the file whole, or leaves it as it was, and gives the number of
// bytes written. A list too large for a string file is refused before anything
// is opened.
[[nodiscard]] file_access::FileResult<std::size_t> SaveStringFile(const QString& path, const StringList& list);
[[nodiscard]] file_access::FileResult<std::size_t> SaveTextFile(const QString& path, const StringList& list);

// The strings of a CSV file written by ExportStringsCsv or a spreadsheet (one
// that is not UTF-8 read as the code page). Errors: "Could not open PATH:
// reason", and for a file that cannot give a list "Not imported from PATH: row
// R of the file (line L), column "C": what is wrong."
[[nodiscard]] file_access::FileResult<ImportedStrings> ImportStringsCsv(const QString& path,
                                                                        common::CodePage page = common::CodePage::Western);
// Starts with UTF-8's byte-order mark, so that spreadsheets everywhere read it as UTF-8.
[[nodiscard]] file_access::FileResult<std::size_t> ExportStringsCsv(const QString& path, const StringList& list,
                                                                    common::CodePage page = common::CodePage::Western);

// A name ending in ".po" or ".pot" in any letter case.
[[nodiscard]] bool IsPoFileName(const QString& path);

// The list a PO file gives (see ParsePo), read against its original where one
// is given (`originalName` names it where the file was not translated from
// it). Errors: "Could not open PATH: reason", and "Not imported from PATH: what
// is wrong, naming the entry's line."
[[nodiscard]] file_access::FileResult<ImportedPo> ImportPoFile(const QString& path, common::CodePage page,
                                                               const StringList* original = nullptr,
                                                               const QString& originalName = {});

// "3 rows changed since they were translated: 12, 40 and 41; they keep the
// original." Empty when none did.
[[nodiscard]] QString StaleRowsReport(const ImportedPo& po);

// A template of the list (no translation), or, given the original, a
// translation: the original's strings as msgids, the list's as msgstrs. A list
// a PO file cannot hold is refused before anything is opened ("Not saved: rows
// 3 and 9 hold …"). `source` names the strings' file in the header, `program`
// what wrote it.
[[nodiscard]] file_access::FileResult<std::size_t> ExportPoFile(const QString& path, const StringList& list,
                                                                const std::optional<StringList>& original, const QString& source,
                                                                const QString& program, common::CodePage page);

}  // namespace string_editor
