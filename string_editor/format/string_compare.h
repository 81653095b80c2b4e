#pragma once
// The list on screen (here) and another string table (there) compared row by
// row and byte by byte, as the game finds a string by its row: without an
// original, where they differ; against the original both come from, by the one
// rule of versions every merge of the tools follows, which of them changed the
// row. A table that ends before the original's leaves those rows alone.

#include "list_versions.h"
#include "str_format.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace string_editor {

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
    Shorter,       // rows of the original that here or there ends before, and leaves alone
};
[[nodiscard]] std::string RowDifferenceName(RowDifference difference);  // "differs", "only here", "changed there", …

// The row's difference, or none where the lists agree (with an original: where
// neither changed it).
[[nodiscard]] std::optional<RowDifference> CompareRow(const StringList& here, const StringList& there, const StringList* original,
                                                      std::size_t row);

// Against an original: the rows of it that here or there ends before (first
// and last, from 0), or none.
struct RowSpan {
    std::size_t first;
    std::size_t last;
};
[[nodiscard]] std::optional<RowSpan> ShorterRows(const StringList& here, const StringList& there, const StringList& original);

}  // namespace string_editor
