#pragma once
// Versions of one list of byte strings (a string table's rows, the type list's
// lines), each made from the same original, compared row by row: the game finds
// a string by its row, so row k of one is compared with row k of the others,
// byte by byte. A version whose list ends before a row leaves that row alone,
// as a mod without the file leaves the file; where it ends before the
// original's end, one Rows difference says so.

#include "version_rule.h"

#include <optional>
#include <string>
#include <vector>

namespace common {

using Lines = std::vector<std::string>;

// The row across the versions (null where a version lacks the file); none
// where no version changes it.
[[nodiscard]] std::optional<Difference> CompareListRow(const Lines& original, const std::vector<const Lines*>& versions,
                                                       std::size_t row);

// Rows from the end of the shortest version that ends before the original's,
// to the original's last, with each version's number of rows; none where no
// version ends early.
[[nodiscard]] std::optional<Difference> ShorterVersions(const Lines& original, const std::vector<const Lines*>& versions);

// Every difference in row order, a Rows difference before the row it starts at.
[[nodiscard]] std::vector<Difference> CompareLists(const Lines& original, const std::vector<const Lines*>& versions);

// The original with each row difference's row as resolved (an open one as its
// last changer has it); rows past the original's end come from the
// differences that add them.
[[nodiscard]] Lines MergedList(const Lines& original, const std::vector<Difference>& differences,
                               const std::vector<Resolution>& resolutions);

}  // namespace common
