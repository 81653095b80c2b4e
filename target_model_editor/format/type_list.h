#pragma once
// The game's Tartypes.txt: one target type name a line, line number = type number.

#include <string>
#include <string_view>
#include <vector>

namespace target_model {

// Names exactly as they stand (blanks kept, an empty line an empty name); lines
// end at CR LF or CR. The list may be of any length.
[[nodiscard]] std::vector<std::string> ParseTypeList(std::string_view text);

// The lines as their author meant them, for comparing versions of a list: a
// line ends at CR LF, at a CR alone or at an LF alone (a list written on
// Linux, which the game reads as one line); `lfAlone` says a line ended so.
struct TypeListLines {
    std::vector<std::string> lines;
    bool lfAlone = false;
};
[[nodiscard]] TypeListLines ReadTypeListLines(std::string_view text);

// The list as the game reads it: every line ended by CR LF.
[[nodiscard]] std::string BuildTypeList(const std::vector<std::string>& lines);

}  // namespace target_model
