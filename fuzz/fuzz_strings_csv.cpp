// Any bytes as a CSV file to import: a list the importer accepts, exported and
// imported again, is the same list.
#include "string_csv.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace string_editor;
    const auto parsed = ParseStringsCsv(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto* list = std::get_if<StringList>(&parsed);
    if (!list) return 0;
    const auto again = ParseStringsCsv(BuildStringsCsv(*list));
    if (!std::holds_alternative<StringList>(again) || std::get<StringList>(again) != *list) std::abort();
    return 0;
}
