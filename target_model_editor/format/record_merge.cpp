#include "record_merge.h"

#include <algorithm>

namespace target_model {

const std::vector<RecordUnit>& RecordUnits() {
    static const std::vector<RecordUnit> units = [] {
        std::vector<RecordUnit> all;
        for (const RecordField& field : RecordFields()) {
            all.push_back({field.column, FieldByteCount(field), &field, field.name});
        }
        for (int column = RecordLength; column < RecordColumns; ++column) {
            all.push_back({column, 1, nullptr, "byte " + std::to_string(column)});
        }
        return all;
    }();
    return units;
}

std::int64_t UnitValue(const RecordBytes& bytes, const RecordUnit& unit) {
    if (unit.field) return FieldValue(bytes, *unit.field);
    return bytes[static_cast<std::size_t>(unit.column)];
}

bool UnitDiffers(const RecordBytes& a, const RecordBytes& b, const RecordUnit& unit) {
    const auto* const first = a.begin() + unit.column;
    return !std::equal(first, first + unit.width, b.begin() + unit.column);
}

RecordMerge MergeRecord(const RecordBytes& base, const RecordBytes& edited, const RecordBytes& disk) {
    RecordMerge merge{disk, {}};
    for (const RecordUnit& unit : RecordUnits()) {
        if (!UnitDiffers(edited, base, unit)) continue;
        if (UnitDiffers(disk, base, unit) && UnitDiffers(disk, edited, unit)) {
            merge.conflicts.push_back({&unit, UnitValue(disk, unit), UnitValue(edited, unit)});
            continue;
        }
        std::copy_n(edited.begin() + unit.column, unit.width, merge.merged.begin() + unit.column);
    }
    return merge;
}

std::string ConflictText(const std::vector<UnitConflict>& conflicts) {
    std::string text;
    for (const UnitConflict& conflict : conflicts) {
        if (!text.empty()) text += ", ";
        text += conflict.unit->name + " is " + std::to_string(conflict.disk) + " in the file and " +
                std::to_string(conflict.editor) + " here";
    }
    return text;
}

}  // namespace target_model
