/*
 * Writes the string list as a CSV sheet and reads one back. BuildStringsCsv puts out the header
 * line, then one line per string with its row counted from 1 and its escaped text. ParseStringsCsv
 * decodes the bytes, splits them into a sheet and finds the two columns by header name. It then
 * checks that the row numbers are exactly 1 to the number of rows. Only after that does it
 * unescape each text into the slot its number names. Every error names the file row, its line and
 * the column.
 */
#include "string_csv.h"

#include "csv.h"
#include "escaped_text.h"

#include <algorithm>
#include <limits>

namespace string_editor {

std::string BuildStringsCsv(const StringList& list, common::CodePage page) {
    std::string csv = common::CsvLine({"row", "text"});
    for (std::size_t i = 0; i < list.size(); ++i)
        csv += common::CsvLine({std::to_string(i + 1), common::EscapedText(list[i], page)}, {1});
    return csv;
}

std::variant<ImportedStrings, CsvImportError> ParseStringsCsv(std::string_view file, common::CodePage page) {
    std::variant<common::CsvText, common::CsvError> decoded = common::DecodeCsvBytes(file, page);
    // The two steps run in order: a failure to decode stops the import before any parsing.
    if (const auto* error = std::get_if<common::CsvError>(&decoded)) return CsvImportError{error->message};
    const common::CsvText& text = std::get<common::CsvText>(decoded);
    std::variant<common::CsvSheet, common::CsvError> parsed = common::ReadCsvSheet(text.text);
    if (const auto* error = std::get_if<common::CsvError>(&parsed)) return CsvImportError{error->message};
    const common::CsvSheet& sheet = std::get<common::CsvSheet>(parsed);
    const int rowColumn = common::CsvColumn(sheet.header, "row");
    const int textColumn = common::CsvColumn(sheet.header, "text");
    if (rowColumn < 0 || textColumn < 0) return CsvImportError{"the file has no header line \"row,text\""};
    const auto where = [&sheet](std::size_t r, const char* column) {
        return "row " + std::to_string(r + 1) + " of the file (line " + std::to_string(sheet.lines[r]) + "), column \"" + column +
               "\": ";
    };

    // Row numbers first: each a whole number from 1, none twice, none missing.
    const std::size_t count = sheet.rows.size();
    // Maps each list index to the file row that carries it. The row count serves as "not yet
    // placed", since no file row index can equal it.
    std::vector<std::size_t> fileRowOf(count, count);
    for (std::size_t r = 0; r < count; ++r) {
        const std::string& cell = sheet.rows[r][static_cast<std::size_t>(rowColumn)];
        // The lower bound of 1 rules out 0 and negatives. A failed read, or an empty result,
        // counts as no number.
        const auto number = common::ReadCellNumber(cell, 1, std::numeric_limits<std::int64_t>::max());
        const auto* value = std::get_if<std::optional<std::int64_t>>(&number);
        if (!value || !*value)
            return CsvImportError{where(r, "row") + common::Quoted(cell) + " is not a row number (1, 2, 3, …)"};
        // With count rows, a number above count leaves at least one slot from 1 to count unfilled.
        // For example, rows numbered 1, 2, 5 leave slot 3 empty, and the gap check reports row 3
        // as missing.
        if (static_cast<std::uint64_t>(**value) > count) continue;  // a gap: reported below
        std::size_t& placed = fileRowOf[static_cast<std::size_t>(**value) - 1];
        // A slot already holding a file row means a repeated number. The message names both file
        // rows.
        if (placed != count) {
            return CsvImportError{where(r, "row") + "row " + std::to_string(**value) + " is there twice, also in row " +
                                  std::to_string(placed + 1) + " of the file"};
        }
        placed = r;
    }
    const auto gap = std::find(fileRowOf.begin(), fileRowOf.end(), count);
    if (gap != fileRowOf.end()) {
        return CsvImportError{"column \"row\": row " + std::to_string(gap - fileRowOf.begin() + 1) +
                              " is missing, but the file has " + std::to_string(count) + " rows"};
    }

    // The list is sized by the row count and filled by number, so the file's line order does not
    // matter.
    ImportedStrings imported{StringList(count), text.readAsCodePage};
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t r = fileRowOf[i];
        std::variant<std::string, common::TextError> bytes =
            common::BytesOfEscapedText(sheet.rows[r][static_cast<std::size_t>(textColumn)], page);
        // The first text that fails to unescape stops the whole import, and no partial list is
        // returned.
        if (auto* error = std::get_if<common::TextError>(&bytes)) return CsvImportError{where(r, "text") + error->message};
        imported.strings[i] = std::move(std::get<std::string>(bytes));
    }
    return imported;
}

}  // namespace string_editor
