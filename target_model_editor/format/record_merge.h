#pragma once
// Three versions of one record: the bytes an editor read or last saved (its
// base), the bytes it holds now, and the bytes the file holds now. A save puts
// onto the file what the editor changed since its base and keeps what others
// changed; where both changed one value to different values it stops.

#include "record_table.h"

#include <cstdint>
#include <string>
#include <vector>

namespace target_model {

// What a merge treats as one value: each named field whole (a 16-bit value is
// never half the editor's and half the file's), and each of record bytes 46 to 69.
struct RecordUnit {
    int column;
    int width;
    const RecordField* field;  // none for bytes 46 to 69
    std::string name;          // the field's name, or "byte 50"
};

[[nodiscard]] const std::vector<RecordUnit>& RecordUnits();

// A unit's value: a field's as the record display shows it, else the byte.
[[nodiscard]] std::int64_t UnitValue(const RecordBytes& bytes, const RecordUnit& unit);
[[nodiscard]] bool UnitDiffers(const RecordBytes& a, const RecordBytes& b, const RecordUnit& unit);

struct UnitConflict {
    const RecordUnit* unit;
    std::int64_t disk;
    std::int64_t editor;
};

struct RecordMerge {
    RecordBytes merged;                   // the file's bytes with the editor's changes put onto them
    std::vector<UnitConflict> conflicts;  // values both changed, to different values
};

[[nodiscard]] RecordMerge MergeRecord(const RecordBytes& base, const RecordBytes& edited, const RecordBytes& disk);

// "MaxDamage is 700 in the file and 12345 here, Armor is …"
[[nodiscard]] std::string ConflictText(const std::vector<UnitConflict>& conflicts);

}  // namespace target_model
