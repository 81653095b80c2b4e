// Any bytes as a CSV file to import into the record table: the changes it
// gives, exported and imported again, give no change.
#include "record_table.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

// Checks that any CSV the parser accepts, once applied, is stable when exported and parsed again
// against the updated table.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace target_model;
    RecordBytes bytes{};
    // Byte c holds c*37 mod 256; for example, byte 7 is 259 mod 256 = 3.
    for (std::size_t c = 0; c < bytes.size(); ++c) bytes[c] = static_cast<std::uint8_t>(c * 37);
    // The rows cover a name with non-ASCII bytes and a backslash, an unread file with a reason and
    // no bytes, and an empty name with a file name cased differently.
    std::vector<RecordFileRow> table = {{"TMod000.dat", 0, "Tank \xE9\x81\\", bytes, ""},
                                        {"TMod001.dat", 1, "Ship", std::nullopt, "it is 3 bytes long."},
                                        {"tmod002.DAT", 2, "", bytes, ""}};
    const auto parsed = ParseRecordsCsv(std::string_view(reinterpret_cast<const char*>(data), size), table);
    const auto* csv = std::get_if<RecordsCsv>(&parsed);
    // Input the parser refuses proves nothing here.
    if (!csv) return 0;
    for (const RecordChange& change : csv->changes) table[change.row].bytes = change.bytes;
    std::vector<const RecordFileRow*> rows;
    for (const RecordFileRow& row : table) rows.push_back(&row);
    // Parsed against the table the changes were applied to, so the table's own export must ask for
    // no change.
    const auto again = ParseRecordsCsv(RecordTableCsv(AsRead(rows)), table);
    if (!std::holds_alternative<RecordsCsv>(again) || !std::get<RecordsCsv>(again).changes.empty()) std::abort();
    return 0;
}
