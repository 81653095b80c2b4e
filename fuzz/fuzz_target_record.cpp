// Any bytes as a TModXYZ.dat: the first 74 form the record, and every field
// shown and written back leaves the record as read, which a save stores.
#include "record_layout.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace target_model;
    if (size < FileHeadLength) return 0;
    const RecordRow read = RecordRowFromFileHead(std::string_view(reinterpret_cast<const char*>(data), size));
    RecordRow row = read;
    for (const RecordField& field : RecordFields()) WriteBackField(row, field, FieldDisplayText(read, field));
    if (row != read) std::abort();
    const auto head = BuildFileHead(row);
    if (!std::holds_alternative<FileHead>(head)) std::abort();
    if (std::get<FileHead>(head)[4] != data[4]) std::abort();
    return 0;
}
