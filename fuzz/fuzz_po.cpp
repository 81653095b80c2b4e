// Any bytes as a PO file to import: a list the reader accepts, written as a
// template and read again, is the same list, under each code page.
#include "string_po.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace string_editor;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    for (const common::CodePage page : common::CodePages()) {
        const auto parsed = ParsePo(file, page);
        const auto* imported = std::get_if<ImportedPo>(&parsed);
        if (!imported) continue;
        const auto po = BuildPoTemplate(imported->strings, {"fuzz.str", "fuzz"}, page);
        if (!std::holds_alternative<std::string>(po)) continue;  // a NUL or EOT byte, which PO cannot hold
        const auto again = ParsePo(std::get<std::string>(po), page);
        if (!std::holds_alternative<ImportedPo>(again) || std::get<ImportedPo>(again).strings != imported->strings) std::abort();
    }
    return 0;
}
