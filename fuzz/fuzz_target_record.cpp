// Any bytes as a TModXYZ.dat: the first 74 form the record; every field shown
// and written back leaves the record as read, and whatever text the rest of the
// input types into the fields, a save either refuses it or stores bytes.
#include "record_layout.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace target_model;
    if (size < FileHeadLength) return 0;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const RecordRow read = RecordRowFromFileHead(file);
    RecordRow row = read;
    for (const RecordField& field : RecordFields()) WriteBackField(row, field, FieldDisplayText(read, field));
    if (row != read) std::abort();
    const auto head = BuildFileHead(row);
    if (!std::holds_alternative<FileHead>(head)) std::abort();
    if (std::get<FileHead>(head)[4] != data[4]) std::abort();

    const std::string_view typed = file.substr(FileHeadLength);
    for (const RecordField& field : RecordFields()) WriteBackField(row, field, typed);
    (void)BuildFileHead(row);
    return 0;
}
