/*
 * Converts between the 74-byte file head and the editor's record row of 70 decimal texts, and
 * checks a row before it is saved. A field's box text goes into the row through WriteBackField and
 * comes back out through FieldDisplayText, both little-endian over the field's cells from
 * RecordFields. Byte fields keep the typed text; wider fields split their number into per-byte
 * cells that may fall outside 0 to 255. BuildFileHead and WriteBackChecked turn each cell into a
 * byte with CellToByte, and at the first cell that is no byte they build a refusal through
 * RefusalReason. The bit-group and unit-text helpers serve the panel's other boxes.
 */
#include "record_layout.h"

#include "escaped_text.h"
#include "leading_number.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace target_model {
namespace {

using common::Quoted;

using enum FieldWidth;
using enum FieldBox;

// Decimal text of a whole-numbered double, of any size ("%.0f" never goes to an
// exponent), without a minus on zero.
std::string WholeText(double value) {
    // Below 1e15 a whole double converts to long long without loss, and -0.0 becomes 0 there as
    // well. The + 0.0 below does the same for the snprintf path.
    if (std::abs(value) < 1e15) return std::to_string(static_cast<long long>(value));  // exact, and quicker
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", value + 0.0);
    return buffer;
}

int CellNumber(const RecordRow& row, int column) {
    // A cell that holds no leading number reads as 0. The floor and the fmod keep the result
    // within -65535 to 65535, so the int cast cannot overflow, and a negative cell stays negative.
    const double value = common::LeadingNumberOrZero(row[static_cast<std::size_t>(column)]);
    return std::isfinite(value) ? static_cast<int>(std::fmod(std::floor(value), 65536.0)) : 0;
}

// The mask takes the low byte in two's complement, so a cell of -1 gives 255 and a cell of 300
// gives 44.
std::uint8_t CellByte(const RecordRow& row, int column) { return static_cast<std::uint8_t>(CellNumber(row, column) & 0xFF); }

void FillCells(RecordRow& row, const RecordField& field, std::string_view text) {
    // Only WriteBackWord and WriteBackLong call this, so anything that is not a word fills four
    // cells with the same text.
    const int count = field.width == Word ? 2 : 4;
    for (int i = 0; i < count; ++i) row[static_cast<std::size_t>(field.column + i)] = std::string(text);
}

void WriteBackWord(RecordRow& row, const RecordField& field, std::string_view text) {
    const common::NumberReading reading = common::ReadLeadingNumber(text);
    // Text without a usable number is kept as typed in both cells, so a later save refuses it.
    if (!reading.IsUsable()) return FillCells(row, field, text);
    // The low byte keeps the sign of n, the high byte is rounded down: outside
    // 0 to 65535 one of them leaves the byte range.
    const double n = std::floor(reading.value);
    // Example: 1000 gives a low cell of 232 and a high cell of 3. 70000 gives 112 and 273, and -1
    // gives -1 and -1; in each of these last two pairs one cell is a value a save will not take.
    row[static_cast<std::size_t>(field.column)] = WholeText(std::fmod(n, 256.0));
    row[static_cast<std::size_t>(field.column + 1)] = WholeText(std::floor(n / 256.0));
}

void WriteBackLong(RecordRow& row, const RecordField& field, std::string_view text) {
    const common::NumberReading reading = common::ReadLeadingNumber(text);
    const double n = std::nearbyint(reading.value);  // the default rounding mode: half to even
    // An unusable reading, or a value outside the signed 32-bit range, leaves the typed text in
    // all four cells for the save to refuse.
    if (!reading.IsUsable() || n < -2147483648.0 || n > 2147483647.0) return FillCells(row, field, text);
    // Going through int64 lets a negative value become its two's-complement bits. For example, -2
    // becomes 0xFFFFFFFE, and the loop stores 254, 255, 255, 255, lowest byte first.
    const auto bits = static_cast<std::uint32_t>(static_cast<std::int64_t>(n));
    for (int i = 0; i < 4; ++i) {
        row[static_cast<std::size_t>(field.column + i)] = std::to_string((bits >> (8 * i)) & 0xFF);
    }
}

// "&hFFFF" reads as -1: up to four hex digits are a signed 16-bit number. The
// advice for a 16-bit field: the unsigned value, or five digits after "&h".
std::optional<std::string> SignedHexAdvice(std::string_view typed) {
    // Blanks, tabs and newlines are dropped first, so "& h FFFF" is checked as "&hFFFF".
    std::string packed;
    for (char c : typed) {
        if (c != ' ' && c != '\t' && c != '\n') packed += c;
    }
    if (packed.size() < 3 || packed[0] != '&' || (packed[1] != 'h' && packed[1] != 'H')) return std::nullopt;
    // Counts the hex digits straight after "&h". None, or more than four, means this is not the
    // signed 16-bit case, and no advice is given.
    std::size_t digits = 0;
    while (2 + digits < packed.size() && std::isxdigit(static_cast<unsigned char>(packed[2 + digits]))) ++digits;
    const double value = common::LeadingNumberOrZero(packed);
    if (digits == 0 || digits > 4 || value >= 0) return std::nullopt;
    // Example: "&hFFFF" has four digits and reads as -1, so wanted is 65535 and the advice ends
    // "For 65535 type 65535 or &h0FFFF."
    const std::string wanted = WholeText(value + 65536.0);
    return " which reads as " + WholeText(value) + ": up to four hex digits after &h make a signed 16-bit number. For " + wanted +
           " type " + wanted + " or &h0" + packed.substr(2, digits) + ".";
}

// Builds the words of a save refusal for a cell that is no byte. For a field, the box text is
// quoted only when writing it back would leave the row unchanged, that is, when that text is what
// put the cells there. Otherwise the cell's own text or just the range is given.
std::string RefusalReason(const RecordRow& row, int column, const BoxTexts& boxTexts) {
    const std::string& cell = row[static_cast<std::size_t>(column)];
    const RecordField* field = FieldAtColumn(column);
    if (!field) {
        return "record byte " + std::to_string(column) + " holds " + Quoted(cell) + ", which is not a byte (0 to 255).";
    }
    const std::string name = Quoted(field->caption) + " holds ";
    std::optional<std::string> typed;
    if (boxTexts) {
        std::string text = boxTexts(*field);
        if (!TextDiffersFromRecord(row, *field, text)) typed = std::move(text);
    }
    switch (field->width) {
    case Byte: return name + Quoted(cell) + ", which is not a byte (0 to 255).";
    case Word: {
        // Without the typed text, the word's two cells do not show the number that was typed, so
        // only the range is named.
        if (!typed) return name + "a value outside 0 to 65535.";
        if (const std::optional<std::string> advice = SignedHexAdvice(*typed)) return name + Quoted(*typed) + "," + *advice;
        return name + Quoted(*typed) + ", which is outside 0 to 65535.";
    }
    case Long:
        // An unusable 32-bit value leaves the typed text in all four cells.
        return name + Quoted(typed.value_or(row[static_cast<std::size_t>(field->column)])) +
               ", which is outside -2147483648 to 2147483647.";
    }
    return {};
}

}  // namespace

int FieldByteCount(const RecordField& field) {
    switch (field.width) {
    case FieldWidth::Byte: return 1;
    case FieldWidth::Word: return 2;
    case FieldWidth::Long: return 4;
    }
    return 0;
}

const std::vector<RecordField>& RecordFields() {
    // Each entry gives the box, its Text2 index, the first record byte, the width, the caption and
    // the name. The columns tile bytes 0 to 45 without gap or overlap, so FieldAtColumn finds at
    // most one field per column and none from 46 on.
    static const std::vector<RecordField> fields = {
        {Text2, 0, 0, Word, "0-1 TypeNum", "TypeNum"},
        {Text2, 1, 2, Word, "2-3 short MaxDamage", "MaxDamage"},
        {Text2, 2, 4, Byte, "4 UBYTE RepairTime", "RepairTime"},
        {Text2, 3, 5, Byte, "5 UBYTE RepairRate", "RepairRate"},
        {Text2, 4, 6, Byte, "6 UBYTE DestructionMod", "DestructionMod"},
        {Text2, 5, 7, Byte, "7 UBYTE Smoke: 0 no smoke, 1 smoke", "Smoke"},
        {Text2, 6, 8, Byte, "8 UBYTE Armor: Armor Rating 0 = No Armor", "Armor"},
        {Text2, 7, 9, Byte, "9 UBYTE ModelType: 0 = no model, 1 = plane sized object, 2 = ground sized object", "ModelType"},
        {Text2, 8, 10, Byte, "10 UBYTE PeopleCount: number of people to spawn ......", "PeopleCount"},
        {Text2, 9, 11, Byte, "11 UBYTE RandomChance: on destruction spawns more if non-zero and building", "RandomChance"},
        {Text2, 10, 12, Word, "12-13 UWORD Width", "Width"},
        {Text2, 11, 14, Word, "14-15 UWORD Height", "Height"},
        {Text2, 12, 16, Word, "16-17 UWORD Length", "Length"},
        {Text2, 13, 18, Word, "18-19 UWORD Radius", "Radius"},
        {Text2, 14, 20, Byte, "20 UBYTE Score", "Score"},
        {Text2, 15, 21, Byte, "21 UBYTE ExplosionSize", "ExplosionSize"},
        {Text2, 16, 22, Long, "22-25 long  DetailDist", "DetailDist"},
        {Text2, 17, 26, Long, "26-29 long  MaxVisDist", "MaxVisDist"},
        {Text2, 18, 30, Word, "30-31 short SmokeOffsetX", "SmokeOffsetX"},
        {Text2, 19, 32, Word, "32-33 short SmokeOffsetZ", "SmokeOffsetZ"},
        {Text3, 0, 34, Byte, "34: Target type combinations", "TargetTypeBits"},
        {Text4, 0, 35, Byte, "35: Radar/Nat/Year", "RadarNatYear"},
        {Text5, 0, 36, Byte, "36: Moving ground object type 0, 1, 2, 4, 8 or 16", "MovingObjectType"},
        {Text6, 0, 37, Byte, "37: Armament calibre (if armed is set)", "ArmamentCalibre"},
        {Text2, 21, 38, Word, "38-39 UWORD LowModel", "LowModel"},
        {Text2, 22, 40, Word, "40-41 UWORD HiModel", "HiModel"},
        {Text2, 23, 42, Word, "42-43 UWORD DestroyedModel", "DestroyedModel"},
        {Text2, 24, 44, Word, "44-45 UWORD ShadowModel", "ShadowModel"},
    };
    return fields;
}

const RecordField* FieldAtColumn(int column) {
    // A linear scan over the table; the span is worked out the same way as in FieldByteCount.
    for (const RecordField& field : RecordFields()) {
        const int width = field.width == Byte ? 1 : field.width == Word ? 2 : 4;
        if (column >= field.column && column < field.column + width) return &field;
    }
    return nullptr;
}

RecordRow RecordRowFromFileHead(std::string_view head) {
    RecordRow row;
    for (int c = 0; c < RecordColumns; ++c) {
        // head.at throws std::out_of_range when the head is shorter than 74 bytes. Each byte
        // becomes its unsigned decimal text, so 0xFF gives "255".
        row[static_cast<std::size_t>(c)] = std::to_string(static_cast<unsigned char>(head.at(HeaderLength + c)));
    }
    return row;
}

std::string FieldDisplayText(const RecordRow& row, const RecordField& field) {
    switch (field.width) {
    // A byte field shows its cell as it stands, which may be typed text that no save has converted
    // yet.
    case Byte: return row[static_cast<std::size_t>(field.column)];
    // Little-endian: cells "232" and "3" show as 3 * 256 + 232 = 1000. CellByte masks each cell,
    // so a high cell of 273 counts as 17 here.
    case Word: return std::to_string(CellByte(row, field.column + 1) * 256 + CellByte(row, field.column));
    case Long: {
        std::uint32_t bits = 0;
        // Builds the 32 bits from byte 3 down to byte 0. The int32 cast reads them signed, so 254,
        // 255, 255, 255 show as -2.
        for (int i = 3; i >= 0; --i) bits = (bits << 8) | CellByte(row, field.column + i);
        return std::to_string(static_cast<std::int32_t>(bits));
    }
    }
    return {};
}

void WriteBackField(RecordRow& row, const RecordField& field, std::string_view text) {
    switch (field.width) {
    // Byte text is stored unconverted; CellToByte checks it when the row is saved or checked.
    case Byte: row[static_cast<std::size_t>(field.column)] = std::string(text); return;
    case Word: return WriteBackWord(row, field, text);
    case Long: return WriteBackLong(row, field, text);
    }
}

std::optional<std::uint8_t> CellToByte(std::string_view cell) {
    const std::optional<double> value = common::ReadWholeNumber(cell);
    if (!value) return std::nullopt;
    // nearbyint under the default rounding mode rounds half to even, so 2.5 gives 2 and 3.5 gives
    // 4. The negated range test also turns NaN away.
    const double rounded = std::nearbyint(*value);
    if (!(rounded >= 0.0 && rounded <= 255.0)) return std::nullopt;
    return static_cast<std::uint8_t>(rounded);
}

bool TextDiffersFromRecord(const RecordRow& row, const RecordField& field, std::string_view text) {
    // Works on a copy, so the row itself is left alone. Equal arrays mean the text is already what
    // the cells hold.
    RecordRow written = row;
    WriteBackField(written, field, text);
    return written != row;
}

std::variant<RecordRow, std::string> WriteBackChecked(const RecordRow& row, const RecordField& field, std::string_view text) {
    RecordRow written = row;
    WriteBackField(written, field, text);
    // Only the field's own cells are checked and normalised; the row's other cells are taken as
    // they are.
    const int width = field.width == Byte ? 1 : field.width == Word ? 2 : 4;
    for (int c = field.column; c < field.column + width; ++c) {
        const std::optional<std::uint8_t> byte = CellToByte(written[static_cast<std::size_t>(c)]);
        // The box-text function returns the typed text for any field. Since written already holds
        // that text's write-back, writing it again changes nothing, so the refusal always quotes
        // what was typed.
        if (!byte) return RefusalReason(written, c, [text](const RecordField&) { return std::string(text); });
        // Each accepted cell is rewritten as the byte's plain decimal text, so a cell typed as
        // "2.5" becomes "2".
        written[static_cast<std::size_t>(c)] = std::to_string(*byte);
    }
    return written;
}

std::variant<FileHead, SaveRefusal> BuildFileHead(const RecordRow& row, const BoxTexts& boxTexts) {
    // The header is fixed at 01 00 00 00, whatever head the row came from.
    FileHead head{1, 0, 0, 0};
    for (int c = 0; c < RecordColumns; ++c) {
        const std::optional<std::uint8_t> byte = CellToByte(row[static_cast<std::size_t>(c)]);
        // Stops at the first cell, in column order, that is no byte, and reports that column
        // together with the reason.
        if (!byte) return SaveRefusal{c, "Not saved: " + RefusalReason(row, c, boxTexts)};
        head[static_cast<std::size_t>(HeaderLength + c)] = *byte;
    }
    return head;
}

// Example: value 13 with lastIndex 2 runs k=2, where q=3 and value becomes 1, then k=1, where q=0.
// State 0 is then 1, giving [1, 0, 3]; the top box's 3 marks a value wider than the group.
std::vector<int> SplitBitStates(int value, int lastIndex) {
    std::vector<int> states(static_cast<std::size_t>(lastIndex + 1), 0);
    for (int k = lastIndex; k >= 1; --k) {
        const int q = value >> k;
        states[static_cast<std::size_t>(k)] = q;
        value -= q << k;
    }
    // When lastIndex is at least 1, value is 0 or 1 by now. With lastIndex 0 the loop is skipped,
    // and any value other than 1 gives 0.
    states[0] = value == 1 ? 1 : 0;
    return states;
}

std::vector<int> BitGroupStates(std::string_view cell, int lastIndex) {
    const common::NumberReading reading = common::ReadLeadingNumber(cell);
    const double value = std::trunc(reading.value);
    // trunc drops the fraction before the range test, so a cell of 5.9 splits as 5.
    if (reading.IsUsable() && value >= 0 && value <= 255) return SplitBitStates(static_cast<int>(value), lastIndex);
    // Every other cell clears all the boxes and gives the top box state 2.
    std::vector<int> states(static_cast<std::size_t>(lastIndex + 1), 0);
    states.back() = 2;
    return states;
}

int ComposeBitStates(const std::vector<int>& states) {
    int value = 0;
    // The inverse of SplitBitStates: [1, 0, 3] gives 1 + 0 + 3 * 4 = 13.
    for (std::size_t i = 0; i < states.size(); ++i) value += states[i] << i;
    return value;
}

// Rounds down, also for negatives: 420 gives "20 feet" and -1 gives "-1 feet".
std::string FeetText(double storedUnits) { return WholeText(std::floor(storedUnits / 21.0)) + " feet"; }

std::string ModelPointsText(double storedUnits) {
    char buffer[64];
    // %.15g drops trailing zeros, so 1000 units give "348.8 3dz points".
    std::snprintf(buffer, sizeof buffer, "%.15g", storedUnits * 0.3488 + 0.0);  // + 0.0: no "-0"
    return std::string(buffer) + " 3dz points";
}

// In RecordFields, Text2 indices 10 to 13 and 16 to 19 are Width, Height, Length, Radius,
// DetailDist, MaxVisDist, SmokeOffsetX and SmokeOffsetZ.
bool HasUnitsDisplay(int text2Index) { return (text2Index >= 10 && text2Index <= 13) || (text2Index >= 16 && text2Index <= 19); }

}  // namespace target_model
