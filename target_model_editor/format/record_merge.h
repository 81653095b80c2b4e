#pragma once
// Versions of one record made from the same bytes: an editor's record and the
// file it saves into (the bytes it read or last saved are their base), or the
// record of a game's original folder and of each mod. Each value one version
// changed is taken; values changed alike are taken once; values changed
// differently conflict.

#include "record_table.h"
#include "version_rule.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
// The unit of a named field.
[[nodiscard]] const RecordUnit& UnitOf(const RecordField& field);

// A unit's value: a field's as the record display shows it, else the byte.
[[nodiscard]] std::int64_t UnitValue(const RecordBytes& bytes, const RecordUnit& unit);
[[nodiscard]] bool UnitDiffers(const RecordBytes& a, const RecordBytes& b, const RecordUnit& unit);
// The bytes with the unit's bytes taken from `from`.
void CopyUnit(const RecordBytes& from, RecordBytes& to, const RecordUnit& unit);

// A unit's value from its own bytes, and the bytes of a value in the unit's
// range (a field's, else 0 to 255).
[[nodiscard]] std::int64_t UnitValueOf(const RecordUnit& unit, std::string_view bytes);
[[nodiscard]] std::pair<std::int64_t, std::int64_t> UnitRange(const RecordUnit& unit);
[[nodiscard]] std::string UnitBytes(const RecordUnit& unit, std::int64_t value);

// One unit across the versions of a record; a version that is null takes no part.
[[nodiscard]] common::VersionOutcome DecideUnit(const RecordBytes& original, const std::vector<const RecordBytes*>& versions,
                                                const RecordUnit& unit);

// A record file as a comparison of versions reads it: bytes 0 to 73, and what
// lies past them told apart by its contents, so that a file of any length is
// compared without being held.
struct RecordFileVersion {
    FileHead head;
    common::Contents tail;
};

// Every place where some version (the original first, never null; a null mod
// lacks the file) differs from the original: the header (its 4 bytes), each
// unit (its bytes; `index` in RecordUnits()) and the tail (its contents).
[[nodiscard]] std::vector<common::Difference> CompareRecordFiles(const std::vector<const RecordFileVersion*>& versions);

// The original's bytes 0 to 73 with each place as resolved (an open one as its
// last changer has it), and the version whose tail follows them.
[[nodiscard]] FileHead MergedRecordHead(const FileHead& original, const std::vector<common::Difference>& differences,
                                        const std::vector<common::Resolution>& resolutions);
[[nodiscard]] std::size_t TailVersion(const std::vector<common::Difference>& differences,
                                      const std::vector<common::Resolution>& resolutions);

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

// Where each side's values stand in a conflict's words.
struct ConflictPlaces {
    std::string disk = "in the file";
    std::string editor = "here";
};

// "MaxDamage is 700 in the file and 12345 here, Armor is …"
[[nodiscard]] std::string ConflictText(const std::vector<UnitConflict>& conflicts, const ConflictPlaces& places = {});

}  // namespace target_model
