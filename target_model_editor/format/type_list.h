#pragma once
// The game's Tartypes.txt: one target type name a line, line number = type number.

#include <string>
#include <string_view>
#include <vector>

namespace target_model {

// Names exactly as they stand (blanks kept, an empty line an empty name); lines
// end at CR LF or CR. The list may be of any length.
[[nodiscard]] std::vector<std::string> ParseTypeList(std::string_view text);

}  // namespace target_model
