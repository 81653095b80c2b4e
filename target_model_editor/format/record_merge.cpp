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

const RecordUnit& UnitOf(const RecordField& field) {
    return *std::find_if(RecordUnits().begin(), RecordUnits().end(), [&field](const RecordUnit& u) { return u.field == &field; });
}

std::int64_t UnitValue(const RecordBytes& bytes, const RecordUnit& unit) {
    if (unit.field) return FieldValue(bytes, *unit.field);
    return bytes[static_cast<std::size_t>(unit.column)];
}

bool UnitDiffers(const RecordBytes& a, const RecordBytes& b, const RecordUnit& unit) {
    const auto* const first = a.begin() + unit.column;
    return !std::equal(first, first + unit.width, b.begin() + unit.column);
}

void CopyUnit(const RecordBytes& from, RecordBytes& to, const RecordUnit& unit) {
    std::copy_n(from.begin() + unit.column, unit.width, to.begin() + unit.column);
}

common::VersionOutcome DecideUnit(const RecordBytes& original, const std::vector<const RecordBytes*>& versions,
                                  const RecordUnit& unit) {
    const auto valueOf = [&unit](const RecordBytes& bytes) { return std::optional(UnitValue(bytes, unit)); };
    return common::DecideEach(valueOf(original), versions, valueOf);
}

std::vector<UnitOutcome> CompareRecords(const RecordBytes& original, const std::vector<const RecordBytes*>& versions) {
    std::vector<UnitOutcome> outcomes;
    for (const RecordUnit& unit : RecordUnits()) {
        const common::VersionOutcome outcome = DecideUnit(original, versions, unit);
        if (outcome.verdict != common::Verdict::Unchanged) outcomes.push_back({&unit, outcome});
    }
    return outcomes;
}

RecordBytes MergedRecord(const RecordBytes& original, const std::vector<const RecordBytes*>& versions,
                         const std::vector<UnitOutcome>& outcomes) {
    RecordBytes merged = original;
    for (const UnitOutcome& each : outcomes) {
        if (each.outcome.winner >= 0) CopyUnit(*versions[static_cast<std::size_t>(each.outcome.winner)], merged, *each.unit);
    }
    return merged;
}

RecordMerge MergeRecord(const RecordBytes& base, const RecordBytes& edited, const RecordBytes& disk) {
    RecordMerge merge{disk, {}};
    for (const RecordUnit& unit : RecordUnits()) {
        const common::VersionOutcome outcome = DecideUnit(base, {&disk, &edited}, unit);
        if (outcome.verdict == common::Verdict::Conflict) {
            merge.conflicts.push_back({&unit, UnitValue(disk, unit), UnitValue(edited, unit)});
        } else if (outcome.winner == 1) {
            CopyUnit(edited, merge.merged, unit);
        }
    }
    return merge;
}

std::string ConflictText(const std::vector<UnitConflict>& conflicts, const ConflictPlaces& places) {
    std::string text;
    for (const UnitConflict& conflict : conflicts) {
        if (!text.empty()) text += ", ";
        text += conflict.unit->name + " is " + std::to_string(conflict.disk) + " " + places.disk + " and " +
                std::to_string(conflict.editor) + " " + places.editor;
    }
    return text;
}

}  // namespace target_model
