// Any bytes as a text list: writing the lines read and reading them again gives
// the same lines.
#include "str_format.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto list = string_editor::ParseTextForm(std::string_view(reinterpret_cast<const char*>(data), size));
    if (string_editor::ParseTextForm(string_editor::BuildTextForm(list)) != list) std::abort();
    return 0;
}
