#pragma once
// Versions of one string list made from the same original (a mod's table, this
// year's translation), compared row by row and byte by byte: the game finds a
// string by its row, so row k of one is compared with row k of the others. A
// row past a list's end is missing from it: the original lacking a row a
// version has means added, a version lacking it means removed.

#include "str_format.h"
#include "version_rule.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace string_editor {

struct RowOutcome {
    std::size_t row;  // from 0
    common::VersionOutcome outcome;
};

// One row across the versions; a version that is null takes no part.
[[nodiscard]] common::VersionOutcome DecideRow(const StringList& original, const std::vector<const StringList*>& versions,
                                               std::size_t row);

// Every row where some version differs from the original, in row order. A row
// that a version removes while the merged list goes on past it cannot go
// without moving every later row: it is a conflict, whose winner is the last
// version that keeps the row (or the original).
[[nodiscard]] std::vector<RowOutcome> CompareStringLists(const StringList& original,
                                                         const std::vector<const StringList*>& versions);

// The original with each outcome's row taken from its winner (a conflict's, the
// last version that changed it); rows removed at the end left out.
[[nodiscard]] StringList MergedList(const StringList& original, const std::vector<const StringList*>& versions,
                                    const std::vector<RowOutcome>& outcomes);

// How one row of the list on screen (here) and another table (there) differ,
// without an original or measured against the original both come from.
enum class RowDifference {
    Differs,       // both have the row, with other bytes
    OnlyHere,      // there ends before it
    OnlyThere,     // here ends before it
    ChangedHere,   // here differs from the original, there does not
    ChangedThere,  // there differs from the original, here does not
    SameChange,    // both changed it alike
    Conflict,      // both changed it, differently
    AddedHere,     // the original ends before it, and only here has it
    AddedThere,    // the original ends before it, and only there has it
};
[[nodiscard]] std::string RowDifferenceName(RowDifference difference);  // "differs", "only here", "changed there", …

// The row's difference, or none where the lists agree (with an original: where
// neither changed it).
[[nodiscard]] std::optional<RowDifference> CompareRow(const StringList& here, const StringList& there, const StringList* original,
                                                      std::size_t row);

}  // namespace string_editor
