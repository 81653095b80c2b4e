#pragma once
// The TModXYZ.dat file as the editor reads and patches it: a 4-byte header, then
// 70 record bytes of which the first 46 are the TargetModelRecord. The editor
// holds the 70 bytes as the "record row": one decimal text per byte, so that a
// typed byte field reaches its cell exactly as typed until a save converts it.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace target_model {

constexpr int RecordColumns = 70;  // record bytes read and written
constexpr int RecordLength = 46;   // of those, the named TargetModelRecord
constexpr int HeaderLength = 4;
constexpr int FileHeadLength = HeaderLength + RecordColumns;
constexpr int StartLocation = HeaderLength + 1;  // 1-based position of record byte 0

using RecordRow = std::array<std::string, RecordColumns>;
using FileHead = std::array<std::uint8_t, FileHeadLength>;

enum class FieldWidth { Byte, Word, Long };

// Which text box shows a field: Text2(index), or one of the bit-set byte boxes.
enum class FieldBox { Text2, Text3, Text4, Text5, Text6 };

struct RecordField {
    FieldBox box;
    int index;  // Text2 index; 0 for the single boxes
    int column;
    FieldWidth width;
    const char* caption;
    const char* name;  // the field's name: TypeNum, MaxDamage, …
};

// How many record bytes the field takes: 1, 2 or 4.
[[nodiscard]] int FieldByteCount(const RecordField& field);

// Every field that has a text box, in display order of the panel.
[[nodiscard]] const std::vector<RecordField>& RecordFields();

// The field whose bytes include the column, or none for columns 46 to 69.
[[nodiscard]] const RecordField* FieldAtColumn(int column);

// Record bytes 0 to 69 from the first 74 bytes of a file.
[[nodiscard]] RecordRow RecordRowFromFileHead(std::string_view head);

// The text a field's box shows for the record row.
[[nodiscard]] std::string FieldDisplayText(const RecordRow& row, const RecordField& field);

// Puts a field's typed text into its cells. Byte fields take the text as typed;
// 16-bit fields the leading number rounded down, 32-bit fields rounded half to
// even. A value outside the field's range leaves cells that are no bytes, so
// that a save refuses them instead of storing a wrapped value.
void WriteBackField(RecordRow& row, const RecordField& field, std::string_view text);

// True when writing the text back would change the field's cells: text in the
// field's box that Enter has not put into the record.
[[nodiscard]] bool TextDiffersFromRecord(const RecordRow& row, const RecordField& field, std::string_view text);

// A field's typed text put into the row as the write-back puts it and checked as
// a save checks it: the row with the field's cells as byte values, or why the
// text cannot be stored, naming the caption, the text and the range.
[[nodiscard]] std::variant<RecordRow, std::string> WriteBackChecked(const RecordRow& row, const RecordField& field,
                                                                    std::string_view text);

// A cell as a byte: a number as a whole (blanks around, "&h" allowed), a
// fraction rounded half to even, 0 to 255.
[[nodiscard]] std::optional<std::uint8_t> CellToByte(std::string_view cell);

struct SaveRefusal {
    int column;
    std::string reason;  // plain words naming the field's caption, the text and the allowed range
};

// The text each field's box holds. A refusal quotes it where it is what put
// the field's cells there: the cells of a 16-bit field no longer hold the text.
using BoxTexts = std::function<std::string(const RecordField&)>;

// The header 01 00 00 00 and the 70 record bytes, or why the row can't be stored.
[[nodiscard]] std::variant<FileHead, SaveRefusal> BuildFileHead(const RecordRow& row, const BoxTexts& boxTexts = {});

// The bit boxes' states for a bit-set byte value: boxes 0 to lastIndex, the top
// box taking the whole remaining quotient (2 or more for a value too wide for
// the group).
[[nodiscard]] std::vector<int> SplitBitStates(int value, int lastIndex);

// The bit boxes' states for the text of a bit-set byte's cell, whatever it
// holds: a number from 0 to 255 (its fraction dropped) splits as above; any
// other number, or one too large to read, shows the top box greyed and the
// others clear, as a value the group cannot show.
[[nodiscard]] std::vector<int> BitGroupStates(std::string_view cell, int lastIndex);

// The byte a group of bit boxes composes; a box state counts state * 2^i.
[[nodiscard]] int ComposeBitStates(const std::vector<int>& states);

// "Nm feet" and "N 3dz points" for a stored distance.
[[nodiscard]] std::string FeetText(double storedUnits);
[[nodiscard]] std::string ModelPointsText(double storedUnits);

// The dimension fields that show feet and 3dz points when their caption is clicked.
[[nodiscard]] bool HasUnitsDisplay(int text2Index);

}  // namespace target_model
