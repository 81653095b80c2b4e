// A record (the first 74 bytes of the input, as a TModXYZ.dat) and what a user
// types into its fields: the rest of the input, one line per field in panel
// order. The write-back, the bit boxes' display and the save conversion take
// any text without a fault; the boxes of a byte compose that byte again, and a
// save stores only bytes that read back as the cells.
#include "leading_number.h"
#include "record_layout.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

namespace {

// A typed field is short: longer text adds nothing a number could read.
constexpr std::size_t MaxTyped = 64;

std::string_view NextLine(std::string_view& rest) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return line.substr(0, MaxTyped);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace target_model;
    if (size < FileHeadLength) return 0;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    RecordRow row = RecordRowFromFileHead(file);
    std::string_view typed = file.substr(FileHeadLength);
    for (const RecordField& field : RecordFields()) {
        if (typed.empty()) break;  // the fields left keep the text shown
        WriteBackField(row, field, NextLine(typed));
    }
    const int lastIndexes[] = {7, 7, 4, 3};
    for (int group = 0; group < 4; ++group) {
        const std::string& cell = row[static_cast<std::size_t>(34 + group)];
        const std::vector<int> states = BitGroupStates(cell, lastIndexes[group]);
        const std::optional<std::uint8_t> byte = CellToByte(cell);
        if (states.size() != static_cast<std::size_t>(lastIndexes[group] + 1)) std::abort();
        if (byte && *byte == std::trunc(common::LeadingNumberOrZero(cell)) && ComposeBitStates(states) != *byte) std::abort();
    }
    const auto head = BuildFileHead(row);
    if (const auto* bytes = std::get_if<FileHead>(&head)) {
        for (int c = 0; c < RecordColumns; ++c) {
            if (CellToByte(row[static_cast<std::size_t>(c)]) != (*bytes)[static_cast<std::size_t>(HeaderLength + c)])
                std::abort();
        }
    }
    return 0;
}
