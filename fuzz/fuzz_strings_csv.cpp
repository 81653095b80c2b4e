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
    const auto* imported = std::get_if<ImportedStrings>(&parsed);
    if (!imported) return 0;
    const auto again = ParseStringsCsv(BuildStringsCsv(imported->strings));
    if (!std::holds_alternative<ImportedStrings>(again) || std::get<ImportedStrings>(again).strings != imported->strings)
        std::abort();
    return 0;
}
