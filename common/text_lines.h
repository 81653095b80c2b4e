#pragma once
// Line splitting for the games' 8-bit text files.

#include <string>
#include <string_view>
#include <vector>

namespace common {

// Splits text into lines ended by CR LF or by a CR alone; an LF alone stays in
// its line. A last line without an end is kept; a final line end gives no extra
// empty line.
[[nodiscard]] std::vector<std::string> SplitCrLines(std::string_view text);

}  // namespace common
