// Any bytes as a string file: a list the reader accepts, written again and
// read back, is the same list.
#include "str_format.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parsed = string_editor::ParseStrImage(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto* list = std::get_if<string_editor::StringList>(&parsed);
    if (!list) return 0;
    const auto image = string_editor::BuildStrImage(*list);
    const auto* bytes = std::get_if<std::string>(&image);
    if (!bytes) return 0;  // spans that run back and forth can add up past what one file holds
    const auto again = string_editor::ParseStrImage(*bytes);
    if (!std::holds_alternative<string_editor::StringList>(again) || std::get<string_editor::StringList>(again) != *list) {
        std::abort();
    }
    return 0;
}
