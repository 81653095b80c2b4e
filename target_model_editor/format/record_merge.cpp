/*
 * Treats a record as units, each named field whole and each of bytes 46 to 69 alone, and decides
 * for each unit which version's bytes to keep. RecordUnits fixes the units and their order, and
 * that order is the index of each unit place. CompareRecordFiles lists the header, unit and tail
 * places where a mod differs from the original, and MergedRecordHead and TailVersion turn the
 * resolutions of those places back into bytes. MergeRecord merges an editor's record with the file
 * on disk, starting from the bytes both came from; every verdict comes from common::Decide.
 */
#include "record_merge.h"

#include <algorithm>

namespace target_model {

const std::vector<RecordUnit>& RecordUnits() {
    // Built once: the field units come first, in RecordFields order, then one unit for each of
    // bytes 46 to 69. The field pointers point into RecordFields' static table, so they stay valid
    // and can be compared by address.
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
    // The field must be an element of RecordFields() itself, not a copy, since units are matched
    // by address.
    return *std::find_if(RecordUnits().begin(), RecordUnits().end(), [&field](const RecordUnit& u) { return u.field == &field; });
}

std::int64_t UnitValue(const RecordBytes& bytes, const RecordUnit& unit) {
    // Field units are read through FieldValue, which reads words unsigned and longs signed.
    if (unit.field) return FieldValue(bytes, *unit.field);
    return bytes[static_cast<std::size_t>(unit.column)];
}

bool UnitDiffers(const RecordBytes& a, const RecordBytes& b, const RecordUnit& unit) {
    const auto* const first = a.begin() + unit.column;
    // Compares the unit's raw bytes, not its value.
    return !std::equal(first, first + unit.width, b.begin() + unit.column);
}

void CopyUnit(const RecordBytes& from, RecordBytes& to, const RecordUnit& unit) {
    std::copy_n(from.begin() + unit.column, unit.width, to.begin() + unit.column);
}

std::int64_t UnitValueOf(const RecordUnit& unit, std::string_view bytes) {
    RecordBytes record{};
    // The bytes go to the unit's own column of a zeroed record. Missing bytes stay 0 and bytes
    // past the width are ignored, so a word unit given only 0xE8 reads as 232.
    std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(unit.width)),
                record.begin() + unit.column);
    return UnitValue(record, unit);
}

std::pair<std::int64_t, std::int64_t> UnitRange(const RecordUnit& unit) {
    return unit.field ? FieldRange(*unit.field) : std::pair<std::int64_t, std::int64_t>{0, 255};
}

std::string UnitBytes(const RecordUnit& unit, std::int64_t value) {
    RecordBytes record{};
    if (unit.field) {
        // Writes the value's low bytes lowest first, so 1000 in a word unit gives bytes 232 and 3.
        // The value is expected to lie within UnitRange.
        record = WithFieldValue(record, *unit.field, value);
    } else {
        record[static_cast<std::size_t>(unit.column)] = static_cast<std::uint8_t>(value);
    }
    return {record.begin() + unit.column, record.begin() + unit.column + unit.width};
}

common::VersionOutcome DecideUnit(const RecordBytes& original, const std::vector<const RecordBytes*>& versions,
                                  const RecordUnit& unit) {
    const std::int64_t originalValue = UnitValue(original, unit);
    std::vector<std::int64_t> values(versions.size());
    // A null version keeps a null pointer, so Decide leaves it out. values is sized up front and
    // never grows, so pointers into it stay valid.
    std::vector<const std::int64_t*> taking(versions.size(), nullptr);
    for (std::size_t i = 0; i < versions.size(); ++i) {
        if (!versions[i]) continue;
        values[i] = UnitValue(*versions[i], unit);
        taking[i] = &values[i];
    }
    return common::Decide(&originalValue, taking);
}

namespace {

using common::Part;

// One place of the record files, each version's value of it read by `valueOf`.
template <typename ValueOf>
void ComparePlace(const std::vector<const RecordFileVersion*>& versions, common::Place place, ValueOf valueOf,
                  std::vector<common::Difference>& differences) {
    std::vector<common::Value> values;
    values.reserve(versions.size());
    // Index 0 is the original. A missing version gets an empty Value only to keep the indices
    // aligned.
    for (const RecordFileVersion* version : versions) values.push_back(version ? valueOf(*version) : common::Value());
    std::vector<const common::Value*> mods;
    mods.reserve(versions.size() - 1);
    // The original goes in as the base and the other versions as mods, null where a mod lacks the
    // file. versions must hold at least the original.
    for (std::size_t i = 1; i < versions.size(); ++i) mods.push_back(versions[i] ? &values[i] : nullptr);
    const common::VersionOutcome outcome = common::Decide(values.data(), mods);
    // Places that no version changed give no Difference.
    if (outcome.verdict == common::Verdict::Unchanged) return;
    common::Difference difference{place, {}, common::StatusOf(outcome)};
    // The values are moved only now, after Decide has read them. The Difference keeps one entry
    // per version, the original included, with nullopt for a missing file.
    for (std::size_t i = 0; i < versions.size(); ++i)
        difference.values.push_back(versions[i] ? std::optional(std::move(values[i])) : std::nullopt);
    differences.push_back(std::move(difference));
}

// Where a place's bytes lie in bytes 0 to 73.
std::pair<std::size_t, std::size_t> HeadSpan(const common::Place& place) {
    // Only header and unit places reach this, and a unit place's index picks its unit. Example:
    // MaxDamage, at column 2 with width 2, lies at offsets 6 and 7 of the head.
    if (place.part == Part::Header) return {0, HeaderLength};
    const RecordUnit& unit = RecordUnits()[place.index];
    return {static_cast<std::size_t>(HeaderLength + unit.column), static_cast<std::size_t>(unit.width)};
}

std::string HeadBytes(const RecordFileVersion& version, const common::Place& place) {
    const auto [offset, length] = HeadSpan(place);
    return {version.head.begin() + static_cast<long>(offset), version.head.begin() + static_cast<long>(offset + length)};
}

// A place where every version holds the original's bytes is no difference: found without making values.
bool AllAlike(const std::vector<const RecordFileVersion*>& versions, const common::Place& place) {
    const std::pair<std::size_t, std::size_t> span = HeadSpan(place);
    // The original, versions[0], must be present; a missing mod counts as alike.
    const auto* const original = versions[0]->head.data() + span.first;
    return std::all_of(versions.begin() + 1, versions.end(), [&](const RecordFileVersion* version) {
        return !version || std::equal(original, original + span.second, version->head.data() + span.first);
    });
}

}  // namespace

std::vector<common::Difference> CompareRecordFiles(const std::vector<const RecordFileVersion*>& versions) {
    std::vector<common::Difference> differences;
    std::vector<common::Place> places{{Part::Header, 0, 0}};
    // A place's index equals its unit's index in RecordUnits, which HeadSpan relies on.
    for (std::size_t unit = 0; unit < RecordUnits().size(); ++unit) places.push_back({Part::Unit, unit, unit});
    for (const common::Place& place : places) {
        // Byte-equal places are skipped before any Value is made.
        if (AllAlike(versions, place)) continue;
        ComparePlace(
            versions, place, [&place](const RecordFileVersion& v) { return common::Value(HeadBytes(v, place)); }, differences);
    }
    // The tail is always compared by its contents, since there are no head bytes to check it by.
    ComparePlace(
        versions, {Part::Tail, 0, 0}, [](const RecordFileVersion& v) { return common::Value(v.tail); }, differences);
    return differences;
}

FileHead MergedRecordHead(const FileHead& original, const std::vector<common::Difference>& differences,
                          const std::vector<common::Resolution>& resolutions) {
    // Bytes with no difference stay the original's.
    FileHead merged = original;
    for (std::size_t i = 0; i < differences.size(); ++i) {
        const common::Place& place = differences[i].place;
        // resolutions is indexed like differences. The tail place has no bytes in the head, so it
        // is skipped.
        if (place.part != Part::Header && place.part != Part::Unit) continue;
        const std::string* bytes = common::ResolvedBytes(differences[i], resolutions[i]);
        // When the chosen resolution yields no bytes, the rule resolution is used instead.
        if (!bytes) bytes = common::ResolvedBytes(differences[i], common::RuleResolution(differences[i], true));
        const auto [offset, length] = HeadSpan(place);
        // Bytes of the wrong length, or no bytes at all, leave the original's bytes in place.
        if (bytes && bytes->size() == length) std::copy(bytes->begin(), bytes->end(), merged.begin() + static_cast<long>(offset));
    }
    return merged;
}

std::size_t TailVersion(const std::vector<common::Difference>& differences, const std::vector<common::Resolution>& resolutions) {
    for (std::size_t i = 0; i < differences.size(); ++i) {
        if (differences[i].place.part != Part::Tail) continue;
        const common::Resolution& resolution = resolutions[i];
        // A chosen version wins; otherwise the last version that changed the tail does. With no
        // tail difference, version 0, the original's tail, follows.
        return resolution.from == common::Resolution::From::Version ? resolution.version : common::LastChanger(differences[i]);
    }
    return 0;
}

RecordMerge MergeRecord(const RecordBytes& base, const RecordBytes& edited, const RecordBytes& disk) {
    // The merge starts from the disk bytes, so a unit that only the file changed, or that nobody
    // changed, keeps the disk's bytes.
    RecordMerge merge{disk, {}};
    for (const RecordUnit& unit : RecordUnits()) {
        // The versions go in as disk, then edited, so winner 1 is the editor's record. A conflict
        // copies nothing and leaves the disk's bytes.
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
        // Conflicts are joined with ", ", and an empty list gives an empty text.
        text += conflict.unit->name + " is " + std::to_string(conflict.disk) + " " + places.disk + " and " +
                std::to_string(conflict.editor) + " " + places.editor;
    }
    return text;
}

}  // namespace target_model
