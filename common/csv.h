#pragma once
// CSV files as spreadsheets and translation platforms write and read them
// (RFC 4180): fields separated by commas (or semicolons or tabs, as many
// locales write them), quoted where they hold a separator, a quote or a line
// break, quotes inside doubled. Read strictly: what cannot be read exactly is
// refused with its line and column, never guessed.

#include "code_page.h"

#include <cstdint>
#include <optional>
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
    std::string message;  // plain words naming the line (and column)
};

// What the project's CSV files start with, so that spreadsheets everywhere read them as UTF-8.
constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// A CSV file's bytes as UTF-8 text, its byte-order mark left out. A file that
// is not UTF-8 is read as the code page: what a spreadsheet on Windows saves as
// plain CSV.
struct CsvText {
    std::string text;
    bool readAsCodePage = false;
};
[[nodiscard]] std::variant<CsvText, CsvError> DecodeCsvBytes(std::string_view bytes, CodePage page);

// The fields of each line. The separator is the first comma, semicolon or tab
// outside quotes on the first line; lines end in CR LF or LF; empty lines are
// no rows. A quote inside a field that does not start with one, text after a
// closing quote and a quote never closed are refused.
[[nodiscard]] std::variant<CsvTable, CsvError> ParseCsv(std::string_view text);

// A header line and its rows, as spreadsheets write them: lines made only of
// separators and blanks are left out, and so are columns that are empty in the
// header and in every row (a spreadsheet's padding). A header name given twice,
// a row with fewer fields than the header, one with text past the header's last
// column and text under a column the header does not name are refused.
struct CsvSheet {
    CsvRow header;
    std::vector<CsvRow> rows;  // a field for each header column
    std::vector<int> lines;
};
[[nodiscard]] std::variant<CsvSheet, CsvError> ReadCsvSheet(std::string_view text);

// The position of the header's column of that name, or -1.
[[nodiscard]] int CsvColumn(const CsvRow& header, std::string_view name);

// One row, comma separated, ended by LF. A field is quoted where it must be,
// and always in the columns given (text a spreadsheet must keep as text).
[[nodiscard]] std::string CsvLine(const CsvRow& fields, const std::vector<std::size_t>& quotedColumns = {});

// A cell that holds a whole number: an optional sign and decimal digits, blanks
// around them allowed, within min to max. None for an empty cell; otherwise the
// number, or why the cell is not one, quoting it (a thousands separator, a
// decimal comma, a fraction and a spreadsheet's error value are named as such).
[[nodiscard]] std::variant<std::optional<std::int64_t>, std::string> ReadCellNumber(std::string_view cell, std::int64_t min,
                                                                                    std::int64_t max);

}  // namespace common
