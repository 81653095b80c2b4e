#pragma once
// A CSV file as a spreadsheet user edits it: one cell changed, or a column taken out.

#include "csv.h"

#include <string>
#include <variant>

// The CSV with the cell of the row whose first field is `first` in `column`
// set to `value`; with an empty value, the column left out of every row.
inline std::string WithCell(const std::string& csv, const std::string& first, const std::string& column,
                            const std::string& value) {
    const common::CsvTable table = std::get<common::CsvTable>(common::ParseCsv(csv));
    const auto at = static_cast<std::size_t>(common::CsvColumn(table.rows[0], column));
    std::string out;
    for (common::CsvRow row : table.rows) {
        if (value.empty()) row.erase(row.begin() + static_cast<long>(at));
        if (!value.empty() && row[0] == first) row[at] = value;
        out += common::CsvLine(row);
    }
    return out;
}
