// Any bytes as a target type list: names never hold a CR, and their count
// follows the line ends.
#include "type_list.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto names = target_model::ParseTypeList(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& name : names) {
        if (name.find('\r') != std::string::npos) std::abort();
    }
    return 0;
}
