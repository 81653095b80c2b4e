#pragma once
// CSV files as spreadsheets and translation platforms write and read them
// (RFC 4180): fields separated by commas (or semicolons or tabs, as many
// locales write them), quoted where they hold a separator, a quote or a line
// break, quotes inside doubled.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace common {

using CsvRow = std::vector<std::string>;

struct CsvTable {
    std::vector<CsvRow> rows;
    std::vector<int> lines;  // the line of the file each row starts on, from 1
};

struct CsvError {
    std::string message;  // plain words naming the line
};

// A UTF-8 byte-order mark is skipped; the separator is the first comma,
// semicolon or tab outside quotes on the first line; lines end in CR LF or LF;
// empty lines are no rows.
[[nodiscard]] std::variant<CsvTable, CsvError> ParseCsv(std::string_view text);

// One row, comma separated, ended by CR LF.
[[nodiscard]] std::string CsvLine(const CsvRow& fields);

// The position of the header's column of that name, or -1.
[[nodiscard]] int CsvColumn(const CsvRow& header, std::string_view name);

}  // namespace common
