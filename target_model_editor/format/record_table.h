#pragma once
// A folder's TModXYZ.dat files as one table: a row per file, with the file's
// name, its type number and name, the 28 fields as the record display shows
// them, record bytes 46 to 69, and why a file could not be read. The same
// table as CSV, and a CSV file's changes to it.

#include "record_layout.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace target_model {

using RecordBytes = std::array<std::uint8_t, RecordColumns>;  // record bytes 0 to 69
using Header = std::array<std::uint8_t, HeaderLength>;

struct RecordFileRow {
    std::string file;                  // the name in its folder
    int type = 0;                      // the file number: the XYZ of TModXYZ.dat
    std::string typeName;              // from the type list: its 8-bit bytes
    std::optional<RecordBytes> bytes;  // none when the file could not be read
    std::string problem;               // why not
    Header header{};                   // bytes 0 to 3 as the file held them
};

// The type number a file's name gives: the three characters before ".dat".
[[nodiscard]] int FileNumber(std::string_view name);

[[nodiscard]] RecordBytes RecordBytesOf(const FileHead& head);
[[nodiscard]] Header HeaderOf(const FileHead& head);
[[nodiscard]] FileHead FileHeadOf(const RecordBytes& bytes);  // the header 01 00 00 00 and the bytes
[[nodiscard]] FileHead FileHeadOf(const Header& header, const RecordBytes& bytes);

// What an exchange file row was made from, bytes 0 to 73 of its file: "b" and
// 148 hexadecimal digits, text that a spreadsheet keeps as it is.
[[nodiscard]] std::string BaseText(const FileHead& head);
// The bytes a Base cell gives, or none where it is not "b" and 148 hexadecimal digits.
[[nodiscard]] std::optional<FileHead> HeadOfBaseText(std::string_view text);

enum class ColumnKind { File, Type, Name, Field, Tail, Problem };

struct RecordTableColumn {
    ColumnKind kind;
    const RecordField* field;  // for a field column
    std::string header;        // "File", "TypeNum", "Bytes 46-69", …
    std::string tooltip;       // the field's caption
};

[[nodiscard]] const std::vector<RecordTableColumn>& RecordTableColumns();

// The fields grelmont's window edits: bytes 0 to 37, not the model numbers.
[[nodiscard]] bool IsEditable(const RecordTableColumn& column);

// A field's value as the record display shows it: 16-bit unsigned, 32-bit signed.
[[nodiscard]] std::int64_t FieldValue(const RecordBytes& bytes, const RecordField& field);

// A cell's text: numbers in decimal, the type name as UTF-8 (Windows-1252
// letters, escapes for other bytes, as every CSV of the tools writes bytes),
// bytes 46 to 69 in hexadecimal pairs; empty for a value of a file that could
// not be read.
[[nodiscard]] std::string CellText(const RecordFileRow& row, const RecordTableColumn& column);

// A field's lowest and highest value: 0 to 255, 0 to 65535, or the signed 32-bit range.
[[nodiscard]] std::pair<std::int64_t, std::int64_t> FieldRange(const RecordField& field);

// The bytes with a field's value put in; the value lies in the field's range.
[[nodiscard]] RecordBytes WithFieldValue(const RecordBytes& bytes, const RecordField& field, std::int64_t value);

// A value typed into a cell: a whole number in the field's range (blanks
// around it allowed), or why not, quoting the text. An empty cell leaves the value.
[[nodiscard]] std::variant<RecordBytes, std::string> WithCellValue(const RecordBytes& bytes, const RecordField& field,
                                                                   std::string_view text);

struct ExportedRow {
    const RecordFileRow* row;
    FileHead base;  // what its file held when it was read or last saved
};

// The rows that hold a record, as CSV: File, Type, Name, the 28 fields and the Base.
[[nodiscard]] std::string RecordTableCsv(const std::vector<ExportedRow>& rows);
// Rows as their files hold them: each its own base.
[[nodiscard]] std::vector<ExportedRow> AsRead(const std::vector<const RecordFileRow*>& rows);

struct RecordChange {
    std::size_t row;               // in the table
    std::optional<FileHead> base;  // what the row was made from, when the file says
    RecordBytes bytes;             // the base (else the table's row) with the file's values
};

struct RecordCsvError {
    std::string message;  // plain words naming the row of the file and the column
};

struct RecordsCsv {
    std::vector<RecordChange> changes;
    bool readAsWindows1252 = false;   // the file was not UTF-8
    bool baseColumn = false;          // the file has a Base column
    std::size_t rowsWithoutBase = 0;  // rows whose values are taken as given
};

// What a CSV file changes in the table: rows matched by File (in any letter
// case where that names one file), any of the field columns in any order, each
// cell a whole number in its field's range. An empty cell leaves its value. A
// row with a Base changes only the values that differ from its Base, and a
// column the window does not edit must hold the Base's value; a row without
// one changes every value that differs from the table, and such a column must
// hold what the table shows. Every cell is checked before any change is given.
// `searched` ends the refusal of a file not in the table ("in the folder …").
[[nodiscard]] std::variant<RecordsCsv, RecordCsvError> ParseRecordsCsv(std::string_view csv,
                                                                       const std::vector<RecordFileRow>& table,
                                                                       std::string_view searched = {});

}  // namespace target_model
