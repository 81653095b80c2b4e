#pragma once
// The string list as a CSV file for spreadsheets and translation platforms:
// UTF-8, a header line "row,text", one line per string numbered from 1. A
// string's text shows bytes 32 to 126 and 160 to 255 as their Latin-1
// characters and 128 to 159 as their Windows-1252 characters where that has
// one; every other byte, and the backslash, is an escape (\n \t \r \0 \\ \xHH),
// so that every code comes back and a CR no longer splits a string.

#include "str_format.h"

#include <string>
#include <string_view>
#include <variant>

namespace string_editor {

[[nodiscard]] std::string CsvTextOf(std::string_view bytes);

struct CsvTextError {
    std::string message;  // what is wrong, and at which character
};

// The bytes a CSV text stands for. Besides the exported form it takes any
// character that has an 8-bit code (Latin-1, Windows-1252, the control
// pictures lunvarre shows), as a spreadsheet may have typed it.
[[nodiscard]] std::variant<std::string, CsvTextError> BytesOfCsvText(std::string_view text);

[[nodiscard]] std::string BuildStringsCsv(const StringList& list);

struct CsvImportError {
    std::string message;  // plain words naming the row of the file and the column
};

// The strings in the order of the "row" column, which must run 1, 2, 3, …
// with no gap or repeat; other columns are left alone. Separators, quoting and
// line ends as ParseCsv reads them.
[[nodiscard]] std::variant<StringList, CsvImportError> ParseStringsCsv(std::string_view file);

}  // namespace string_editor
