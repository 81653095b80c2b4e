#include "type_list.h"

#include "text_lines.h"

namespace target_model {

std::vector<std::string> ParseTypeList(std::string_view text) { return common::SplitCrLines(text); }

}  // namespace target_model
