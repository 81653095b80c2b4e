#pragma once
// Versions of one string list made from the same original (a mod's table, this
// year's translation), compared row by row and byte by byte: the game finds a
// string by its row, so row k of one is compared with row k of the others. A
// row past a list's end is missing from it: the original lacking a row a
// version has means added, a version lacking it means removed.

#include "str_format.h"
#include "version_rule.h"

#include <cstddef>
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

}  // namespace string_editor
