/*
 * Shows a folder's record files as a table and moves that table through CSV. Each RecordFileRow
 * turns into cells through the columns from RecordTableColumns, with field cells read
 * little-endian from the record bytes. An export adds a Base column holding bytes 0 to 73 of the
 * file as hex, so an import can tell what the exported values were made from. ParseRecordsCsv
 * decodes and reads the sheet, maps each header to a column and finds each row's file. It then
 * rebuilds the row from its Base, requires every column the window does not edit to match, applies
 * the edited field cells through WithCellValue, and lists only the rows whose bytes change.
 */
#include "record_table.h"

#include "csv.h"
#include "escaped_text.h"
#include "leading_number.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>

namespace target_model {
namespace {

using common::Quoted;

constexpr std::string_view BaseColumn = "Base";

// Lowers ASCII letters only; other bytes compare as they are.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// The table's row of the file a CSV row names: its name exactly, else the one
// name that differs from it in letter case only.
std::variant<std::size_t, std::string> RowOfFile(const std::vector<RecordFileRow>& table, std::string_view name,
                                                 std::string_view searched) {
    // An exact match returns at once, even after case-only matches have been seen. One case-only
    // match is accepted; none or several make a refusal.
    std::vector<std::size_t> alike;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].file == name) return i;
        if (SameIgnoringCase(table[i].file, name)) alike.push_back(i);
    }
    if (alike.size() == 1) return alike.front();
    if (alike.empty()) return Quoted(name) + " is no record file" + std::string(searched);
    // Example: with TMod001.dat and TMOD001.DAT both in the table, "tmod001.dat" matches both by
    // case only and is refused, naming both.
    std::string names;
    for (std::size_t i : alike) names += (names.empty() ? "" : ", ") + table[i].file;
    return Quoted(name) + " names several files that differ in letter case only (" + names + "); write the name exactly";
}

// What a cell of a column the window does not edit must hold: what the row shows.
bool HoldsWhatTheRowShows(const RecordFileRow& row, const RecordTableColumn& column, std::string_view text) {
    // Compared with the row's own cell text, after the row was rebuilt from its Base where it had
    // one.
    const std::string shown = CellText(row, column);
    if (column.kind == ColumnKind::Name) {
        // The name is compared as the bytes its escaped text stands for, not as the escaped
        // spelling.
        const auto bytes = common::BytesOfEscapedText(text);
        return std::holds_alternative<std::string>(bytes) && std::get<std::string>(bytes) == row.typeName;
    }
    if (column.kind == ColumnKind::Field || column.kind == ColumnKind::Type) {
        // Numbers are compared by value over the full int64 range, so any spelling that
        // ReadCellNumber reads as 7 matches a shown 7. A cell that gives no number does not match.
        const auto number = common::ReadCellNumber(text, INT64_MIN, INT64_MAX);
        const auto* value = std::get_if<std::optional<std::int64_t>>(&number);
        return value && *value && std::to_string(**value) == shown;
    }
    // File, Tail and Problem text must match exactly.
    return text == shown;
}

}  // namespace

int FileNumber(std::string_view name) {
    // With seven or more characters, the three before the last four are read, so "TMod123.dat"
    // gives "123". Shorter names use their first three characters.
    const std::string_view number =
        name.size() >= 7 ? name.substr(name.size() - 7, 3) : name.substr(0, std::min<std::size_t>(3, name.size()));
    const double value = std::floor(common::LeadingNumberOrZero(number));
    // Text without a leading number reads as 0, and so does any number outside 0 to 999.
    return value >= 0 && value <= 999 ? static_cast<int>(value) : 0;
}

RecordBytes RecordBytesOf(const FileHead& head) {
    RecordBytes bytes{};
    // Takes bytes 4 to 73 of the head, the 70 record bytes.
    std::copy(head.begin() + HeaderLength, head.end(), bytes.begin());
    return bytes;
}

Header HeaderOf(const FileHead& head) {
    Header header{};
    std::copy_n(head.begin(), HeaderLength, header.begin());
    return header;
}

// A fresh head gets the header 01 00 00 00, the same one BuildFileHead writes.
FileHead FileHeadOf(const RecordBytes& bytes) { return FileHeadOf(Header{1, 0, 0, 0}, bytes); }

FileHead FileHeadOf(const Header& header, const RecordBytes& bytes) {
    FileHead head{};
    std::copy(header.begin(), header.end(), head.begin());
    std::copy(bytes.begin(), bytes.end(), head.begin() + HeaderLength);
    return head;
}

std::string BaseText(const FileHead& head) {
    constexpr char Digits[] = "0123456789abcdef";
    // A "b" followed by two lowercase hex digits for each of the 74 head bytes, high nibble first:
    // 149 characters in all.
    std::string text = "b";
    for (const std::uint8_t byte : head) {
        text += Digits[byte >> 4];
        text += Digits[byte & 0xF];
    }
    return text;
}

std::optional<FileHead> HeadOfBaseText(std::string_view text) {
    // Accepts either case for the "b" and for the digits, but only at the exact length; any other
    // character gives none.
    if (text.size() != 1 + 2 * FileHeadLength || (text[0] != 'b' && text[0] != 'B')) return std::nullopt;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    FileHead head{};
    for (std::size_t i = 0; i < head.size(); ++i) {
        const int high = digit(text[1 + 2 * i]);
        const int low = digit(text[2 + 2 * i]);
        if (high < 0 || low < 0) return std::nullopt;
        head[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return head;
}

const std::vector<RecordTableColumn>& RecordTableColumns() {
    static const std::vector<RecordTableColumn> columns = [] {
        // File, Type and Name come first, then one column per record field in RecordFields order,
        // then the tail and problem columns. The import matches CSV headers against these header
        // names.
        std::vector<RecordTableColumn> all = {{ColumnKind::File, nullptr, "File", "The TModXYZ.dat file"},
                                              {ColumnKind::Type, nullptr, "Type", "The file number: the target type"},
                                              {ColumnKind::Name, nullptr, "Name", "The target type's name in the type list"}};
        for (const RecordField& field : RecordFields()) all.push_back({ColumnKind::Field, &field, field.name, field.caption});
        all.push_back({ColumnKind::Tail, nullptr, "Bytes 46-69", "Record bytes 46 to 69, which no field names"});
        all.push_back({ColumnKind::Problem, nullptr, "Problem", "Why the file could not be read"});
        return all;
    }();
    return columns;
}

// Only field columns whose bytes start before record byte 38 are editable. LowModel, HiModel,
// DestroyedModel and ShadowModel, at bytes 38 to 45, are not, and neither is any column that is
// not a field.
bool IsEditable(const RecordTableColumn& column) { return column.kind == ColumnKind::Field && column.field->column < 38; }

std::int64_t FieldValue(const RecordBytes& bytes, const RecordField& field) {
    const auto at = [&bytes, &field](int i) {
        return static_cast<std::uint32_t>(bytes[static_cast<std::size_t>(field.column + i)]);
    };
    switch (field.width) {
    case FieldWidth::Byte: return at(0);
    // Little-endian and unsigned: bytes 232 and 3 give 1000.
    case FieldWidth::Word: return at(0) | (at(1) << 8);
    // The long is read signed: 254, 255, 255, 255 give -2.
    case FieldWidth::Long: return static_cast<std::int32_t>(at(0) | (at(1) << 8) | (at(2) << 16) | (at(3) << 24));
    }
    return 0;
}

std::string CellText(const RecordFileRow& row, const RecordTableColumn& column) {
    switch (column.kind) {
    case ColumnKind::File: return row.file;
    case ColumnKind::Type: return std::to_string(row.type);
    case ColumnKind::Name: return common::EscapedText(row.typeName);
    case ColumnKind::Problem: return row.problem;
    // A row whose file could not be read has no bytes, so its field and tail cells are blank.
    case ColumnKind::Field: return row.bytes ? std::to_string(FieldValue(*row.bytes, *column.field)) : std::string();
    case ColumnKind::Tail: {
        if (!row.bytes) return {};
        const auto* tail = reinterpret_cast<const char*>(row.bytes->data()) + RecordLength;
        // The 24 bytes 46 to 69 as hex, passed to common::HexText with a space as the separator.
        return common::HexText({tail, static_cast<std::size_t>(RecordColumns - RecordLength)}, " ");
    }
    }
    return {};
}

std::pair<std::int64_t, std::int64_t> FieldRange(const RecordField& field) {
    switch (field.width) {
    case FieldWidth::Byte: return {0, 255};
    case FieldWidth::Word: return {0, 65535};
    case FieldWidth::Long: return {INT32_MIN, INT32_MAX};
    }
    return {0, 0};
}

RecordBytes WithFieldValue(const RecordBytes& bytes, const RecordField& field, std::int64_t value) {
    RecordBytes with = bytes;
    // Stores the low 32 bits of the value, lowest byte first, in the field's 1, 2 or 4 bytes: -2
    // in a long gives 254, 255, 255, 255.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < FieldByteCount(field); ++i)
        with[static_cast<std::size_t>(field.column + i)] = static_cast<std::uint8_t>(bits >> (8 * i));
    return with;
}

std::variant<RecordBytes, std::string> WithCellValue(const RecordBytes& bytes, const RecordField& field, std::string_view text) {
    const auto [lowest, highest] = FieldRange(field);
    // ReadCellNumber gets the field's range, so text that is out of range or unreadable comes back
    // as a refusal text.
    auto number = common::ReadCellNumber(text, lowest, highest);
    if (auto* refusal = std::get_if<std::string>(&number)) return std::move(*refusal);
    const std::optional<std::int64_t> value = std::get<std::optional<std::int64_t>>(number);
    // A cell that gives no number leaves the bytes as they were.
    return value ? WithFieldValue(bytes, field, *value) : bytes;
}

std::string RecordTableCsv(const std::vector<ExportedRow>& rows) {
    std::vector<const RecordTableColumn*> exported;
    for (const RecordTableColumn& column : RecordTableColumns()) {
        // Tail and Problem are left out of the export, and Base is added after the last column.
        if (column.kind != ColumnKind::Tail && column.kind != ColumnKind::Problem) exported.push_back(&column);
    }
    common::CsvRow header;
    for (const RecordTableColumn* column : exported) header.push_back(column->header);
    header.emplace_back(BaseColumn);
    std::string csv = common::CsvLine(header);
    for (const auto& [row, base] : rows) {
        // Rows without bytes are not exported.
        if (!row->bytes) continue;
        common::CsvRow fields;
        for (const RecordTableColumn* column : exported) fields.push_back(CellText(*row, *column));
        // base is the head the row's values were taken from; the import rebuilds the row from it.
        fields.push_back(BaseText(base));
        csv += common::CsvLine(fields);
    }
    return csv;
}

std::vector<ExportedRow> AsRead(const std::vector<const RecordFileRow*>& rows) {
    std::vector<ExportedRow> exported;
    exported.reserve(rows.size());
    for (const RecordFileRow* row : rows)
        exported.push_back({row, row->bytes ? FileHeadOf(row->header, *row->bytes) : FileHead{}});
    return exported;
}

std::variant<RecordsCsv, RecordCsvError> ParseRecordsCsv(std::string_view csv, const std::vector<RecordFileRow>& table,
                                                         std::string_view searched) {
    // The bytes are decoded as the Western code page, and the decoded text's readAsCodePage goes
    // into the result.
    std::variant<common::CsvText, common::CsvError> decoded = common::DecodeCsvBytes(csv, common::CodePage::Western);
    if (const auto* error = std::get_if<common::CsvError>(&decoded)) return RecordCsvError{error->message};
    std::variant<common::CsvSheet, common::CsvError> parsed = common::ReadCsvSheet(std::get<common::CsvText>(decoded).text);
    if (const auto* error = std::get_if<common::CsvError>(&parsed)) return RecordCsvError{error->message};
    const common::CsvSheet& sheet = std::get<common::CsvSheet>(parsed);
    const int fileColumn = common::CsvColumn(sheet.header, "File");
    // Only the File column is required; the sheet may have no Base column.
    if (fileColumn < 0) return RecordCsvError{"the file has no header line with a \"File\" column"};
    const int baseColumn = common::CsvColumn(sheet.header, BaseColumn);
    std::vector<const RecordTableColumn*> columns;  // none for the Base
    for (const std::string& name : sheet.header) {
        const auto& all = RecordTableColumns();
        const auto known = std::find_if(all.begin(), all.end(), [&name](const RecordTableColumn& c) { return c.header == name; });
        // Every header must be a table column or Base. columns stays parallel to the header, with
        // null where Base stands.
        if (known == all.end() && name != BaseColumn)
            return RecordCsvError{"the header's column " + Quoted(name) + " is no column of the table"};
        columns.push_back(known == all.end() ? nullptr : &*known);
    }

    RecordsCsv result{{}, std::get<common::CsvText>(decoded).readAsCodePage, baseColumn >= 0, 0};
    std::map<std::size_t, std::size_t> fileRowOfTableRow;
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        const common::CsvRow& fields = sheet.rows[r];
        const auto where = [&](std::string_view header) {
            // Messages give the 1-based row and its line in the file, taken from sheet.lines.
            return "row " + std::to_string(r + 1) + " of the file (line " + std::to_string(sheet.lines[r]) + "), column " +
                   Quoted(header) + ": ";
        };
        const std::string& name = fields[static_cast<std::size_t>(fileColumn)];
        const std::variant<std::size_t, std::string> found = RowOfFile(table, name, searched);
        if (const auto* refusal = std::get_if<std::string>(&found)) return RecordCsvError{where("File") + *refusal};
        const std::size_t tableRow = std::get<std::size_t>(found);
        // A second row that names the same table row is refused, naming the first row that had it.
        if (const auto [twice, fresh] = fileRowOfTableRow.emplace(tableRow, r); !fresh) {
            return RecordCsvError{where("File") + name + " is there twice, also in row " + std::to_string(twice->second + 1) +
                                  " of the file"};
        }
        // The row as it was made: from its Base where it has one, else the table's.
        RecordFileRow row = table[tableRow];
        std::optional<FileHead> base;
        const std::string baseText = baseColumn < 0 ? std::string() : fields[static_cast<std::size_t>(baseColumn)];
        // A blank Base is counted, and the table's bytes are used as they stand.
        if (baseText.find_first_not_of(" \t") == std::string::npos) {
            ++result.rowsWithoutBase;
        } else if ((base = HeadOfBaseText(baseText))) {
            // A valid Base replaces the record bytes only when the table could read the file, so
            // an unreadable file stays without bytes.
            if (row.bytes) row.bytes = RecordBytesOf(*base);
        } else {
            return RecordCsvError{where(BaseColumn) + Quoted(baseText) +
                                  " is no Base: a Base is b and 148 hexadecimal digits, bytes 0 to 73 of the file as the "
                                  "export found them; leave it as it was exported"};
        }
        std::optional<RecordBytes> bytes = row.bytes;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            // Base's null entry and the File column are skipped, since the file has already been
            // matched.
            if (!columns[c] || columns[c]->kind == ColumnKind::File) continue;
            const RecordTableColumn& column = *columns[c];
            const std::string& text = fields[c];
            if (!IsEditable(column)) {
                // Every column the window does not edit must hold what the row, rebuilt from its
                // Base, shows; this covers Type, Name and the fields from byte 38 up.
                if (!HoldsWhatTheRowShows(row, column, text)) {
                    return RecordCsvError{where(column.header) + Quoted(text) + " differs from " +
                                          (base && column.kind == ColumnKind::Field ? "its Base's " : "the table's ") +
                                          Quoted(CellText(row, column)) + ", and the column is not edited"};
                }
                continue;
            }
            if (text.find_first_not_of(" \t") == std::string::npos) continue;  // an empty cell leaves the value
            // An edit to a file that could not be read is refused with the table's problem text.
            if (!bytes) return RecordCsvError{where(column.header) + row.file + " could not be read: " + row.problem};
            std::variant<RecordBytes, std::string> typed = WithCellValue(*bytes, *column.field, text);
            if (auto* refusal = std::get_if<std::string>(&typed)) return RecordCsvError{where(column.header) + *refusal};
            // Edits are applied one after another to the same bytes, so each column sees the
            // columns before it.
            bytes = std::get<RecordBytes>(typed);
        }
        // A row is listed only when its edits change the bytes it was made from, and its Base, if
        // it had one, goes with it.
        if (bytes && bytes != row.bytes) result.changes.push_back({tableRow, base, *bytes});
    }
    return result;
}

}  // namespace target_model
