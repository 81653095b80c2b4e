// Any bytes as a target type list: names never hold a CR, and their count
// follows the line ends; read as its author meant it (an LF alone ends a line
// too), no name holds a line end, and written back with CR LF it reads the same.
#include "type_list.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& name : target_model::ParseTypeList(text)) {
        if (name.find('\r') != std::string::npos) std::abort();
    }
    const target_model::TypeListLines lines = target_model::ReadTypeListLines(text);
    for (const auto& line : lines.lines) {
        if (line.find_first_of("\r\n") != std::string::npos) std::abort();
    }
    const std::string written = target_model::BuildTypeList(lines.lines);
    const target_model::TypeListLines again = target_model::ReadTypeListLines(written);
    if (again.lines != lines.lines || again.lfAlone) std::abort();
    return 0;
}
