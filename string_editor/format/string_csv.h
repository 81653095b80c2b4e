#pragma once
// The string list as a CSV file for spreadsheets and translation platforms:
// UTF-8, a header line "row,text", one line per string numbered from 1, each
// text quoted so that a spreadsheet keeps it as text ("007" stays 007). A
// string's text is its letters in the code page with an escape for every other
// byte (\n \t \r \0 \\ \xHH), so that every code comes back and a CR no longer
// splits a string.

#include "code_page.h"
#include "str_format.h"

#include <string>
#include <string_view>
#include <variant>

namespace string_editor {

[[nodiscard]] std::string BuildStringsCsv(const StringList& list, common::CodePage page = common::CodePage::Western);

struct CsvImportError {
    std::string message;  // plain words naming the row of the file and the column
};

struct ImportedStrings {
    StringList strings;
    bool readAsCodePage = false;  // the file was not UTF-8, and was read as the code page
};

// The strings in the order of the "row" column, which must run 1, 2, 3, …
// with no gap or repeat; other columns are left alone. A file that is not
// UTF-8 is read as the code page; lines and fields as ReadCsvSheet reads them.
[[nodiscard]] std::variant<ImportedStrings, CsvImportError> ParseStringsCsv(std::string_view file,
                                                                            common::CodePage page = common::CodePage::Western);

}  // namespace string_editor
