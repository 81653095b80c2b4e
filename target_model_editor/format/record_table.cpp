#include "record_table.h"

#include "csv.h"
#include "leading_number.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace target_model {
namespace {

RecordRow RowOf(const RecordBytes& bytes) {
    RecordRow row;
    for (std::size_t c = 0; c < bytes.size(); ++c) row[c] = std::to_string(bytes[c]);
    return row;
}

RecordBytes BytesOf(const RecordRow& row) {
    RecordBytes bytes{};
    for (std::size_t c = 0; c < bytes.size(); ++c) bytes[c] = CellToByte(row[c]).value_or(0);
    return bytes;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

int FileNumber(std::string_view name) {
    const std::string_view number =
        name.size() >= 7 ? name.substr(name.size() - 7, 3) : name.substr(0, std::min<std::size_t>(3, name.size()));
    const double value = std::floor(common::LeadingNumberOrZero(number));
    return value >= 0 && value <= 999 ? static_cast<int>(value) : 0;
}

RecordBytes RecordBytesOf(const FileHead& head) {
    RecordBytes bytes{};
    std::copy(head.begin() + HeaderLength, head.end(), bytes.begin());
    return bytes;
}

FileHead FileHeadOf(const RecordBytes& bytes) {
    FileHead head{1, 0, 0, 0};
    std::copy(bytes.begin(), bytes.end(), head.begin() + HeaderLength);
    return head;
}

const std::vector<RecordTableColumn>& RecordTableColumns() {
    static const std::vector<RecordTableColumn> columns = [] {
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

bool IsEditable(const RecordTableColumn& column) { return column.kind == ColumnKind::Field && column.field->column < 38; }

std::int64_t FieldValue(const RecordBytes& bytes, const RecordField& field) {
    const auto at = [&bytes, &field](int i) {
        return static_cast<std::uint32_t>(bytes[static_cast<std::size_t>(field.column + i)]);
    };
    switch (field.width) {
    case FieldWidth::Byte: return at(0);
    case FieldWidth::Word: return at(0) | (at(1) << 8);
    case FieldWidth::Long: return static_cast<std::int32_t>(at(0) | (at(1) << 8) | (at(2) << 16) | (at(3) << 24));
    }
    return 0;
}

std::string CellText(const RecordFileRow& row, const RecordTableColumn& column) {
    switch (column.kind) {
    case ColumnKind::File: return row.file;
    case ColumnKind::Type: return std::to_string(row.type);
    case ColumnKind::Name: return row.typeName;
    case ColumnKind::Problem: return row.problem;
    case ColumnKind::Field: return row.bytes ? std::to_string(FieldValue(*row.bytes, *column.field)) : std::string();
    case ColumnKind::Tail: {
        if (!row.bytes) return {};
        constexpr char Digits[] = "0123456789ABCDEF";
        std::string hex;
        for (std::size_t c = RecordLength; c < RecordColumns; ++c) {
            if (!hex.empty()) hex += ' ';
            hex += Digits[(*row.bytes)[c] >> 4];
            hex += Digits[(*row.bytes)[c] & 0xF];
        }
        return hex;
    }
    }
    return {};
}

std::variant<RecordBytes, std::string> WithTypedValue(const RecordBytes& bytes, const RecordField& field, std::string_view text) {
    std::variant<RecordRow, std::string> written = WriteBackChecked(RowOf(bytes), field, text);
    if (auto* refusal = std::get_if<std::string>(&written)) return std::move(*refusal);
    return BytesOf(std::get<RecordRow>(written));
}

std::string RecordTableCsv(const std::vector<const RecordFileRow*>& rows) {
    std::vector<const RecordTableColumn*> exported;
    for (const RecordTableColumn& column : RecordTableColumns()) {
        if (column.kind != ColumnKind::Tail && column.kind != ColumnKind::Problem) exported.push_back(&column);
    }
    common::CsvRow header;
    for (const RecordTableColumn* column : exported) header.push_back(column->header);
    std::string csv = common::CsvLine(header);
    for (const RecordFileRow* row : rows) {
        if (!row->bytes) continue;
        common::CsvRow fields;
        for (const RecordTableColumn* column : exported) fields.push_back(CellText(*row, *column));
        csv += common::CsvLine(fields);
    }
    return csv;
}

std::variant<std::vector<RecordChange>, RecordCsvError> ParseRecordsCsv(std::string_view csv,
                                                                        const std::vector<RecordFileRow>& table) {
    std::variant<common::CsvTable, common::CsvError> parsed = common::ParseCsv(csv);
    if (const auto* error = std::get_if<common::CsvError>(&parsed)) return RecordCsvError{error->message};
    const common::CsvTable& file = std::get<common::CsvTable>(parsed);
    if (file.rows.empty() || common::CsvColumn(file.rows.front(), "File") < 0) {
        return RecordCsvError{"the file has no header line with a \"File\" column"};
    }
    const common::CsvRow& header = file.rows.front();
    std::vector<const RecordTableColumn*> columns;
    for (const std::string& name : header) {
        const auto& all = RecordTableColumns();
        const auto known = std::find_if(all.begin(), all.end(), [&name](const RecordTableColumn& c) { return c.header == name; });
        if (known == all.end()) return RecordCsvError{"the header's column " + Quoted(name) + " is no column of the table"};
        columns.push_back(&*known);
    }
    std::map<std::string_view, std::size_t> rowOfFile;
    for (std::size_t i = 0; i < table.size(); ++i) rowOfFile.emplace(table[i].file, i);

    const auto fileColumn = static_cast<std::size_t>(common::CsvColumn(header, "File"));
    std::vector<RecordChange> changes;
    std::map<std::size_t, std::size_t> fileRowOfTableRow;
    for (std::size_t r = 1; r < file.rows.size(); ++r) {
        const common::CsvRow& fields = file.rows[r];
        const auto where = [&](const RecordTableColumn& column) {
            return "row " + std::to_string(r) + " of the file (line " + std::to_string(file.lines[r]) + "), column " +
                   Quoted(column.header) + ": ";
        };
        const std::string name = fileColumn < fields.size() ? fields[fileColumn] : std::string();
        const auto found = rowOfFile.find(name);
        if (found == rowOfFile.end())
            return RecordCsvError{where(*columns[fileColumn]) + Quoted(name) + " is no file of the table"};
        const std::size_t tableRow = found->second;
        if (const auto [twice, fresh] = fileRowOfTableRow.emplace(tableRow, r); !fresh) {
            return RecordCsvError{where(*columns[fileColumn]) + name + " is there twice, also in row " +
                                  std::to_string(twice->second) + " of the file"};
        }
        const RecordFileRow& row = table[tableRow];
        std::optional<RecordBytes> bytes = row.bytes;
        for (std::size_t c = 0; c < columns.size() && c < fields.size(); ++c) {
            const RecordTableColumn& column = *columns[c];
            const std::string& text = fields[c];
            if (column.kind == ColumnKind::File || (text.empty() && IsEditable(column))) continue;
            if (!IsEditable(column)) {
                if (text != CellText(row, column)) {
                    return RecordCsvError{where(column) + Quoted(text) + " differs from the table's " +
                                          Quoted(CellText(row, column)) + ", and the column is not edited"};
                }
                continue;
            }
            if (!bytes) return RecordCsvError{where(column) + name + " could not be read: " + row.problem};
            std::variant<RecordBytes, std::string> typed = WithTypedValue(*bytes, *column.field, text);
            if (auto* refusal = std::get_if<std::string>(&typed)) return RecordCsvError{where(column) + *refusal};
            bytes = std::get<RecordBytes>(typed);
        }
        if (bytes && bytes != row.bytes) changes.push_back({tableRow, *bytes});
    }
    return changes;
}

}  // namespace target_model
