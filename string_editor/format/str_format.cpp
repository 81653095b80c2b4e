/*
 * Reads and writes the binary string image and the text form. In the image, bytes 0–1 hold the
 * data size and bytes 4–5 the string count, both little-endian. Each table entry's first two bytes
 * hold an offset counted from the end of the 8-byte header, and the strings follow the table. The
 * size helpers sum each string's cost, and BuildStrImage, StringsThatFit and StrImageRefusal
 * compare that sum against MaxDataSize.
 */
#include "str_format.h"

#include "text_lines.h"

#include <algorithm>
#include <cstdint>

namespace string_editor {
namespace {

constexpr std::size_t HeaderLength = 8;

// Reads little-endian, so the bytes 0x34 0x12 give 0x1234. The int64 result lets the offset sums
// below stay free of overflow.
std::int64_t UInt16At(std::string_view bytes, std::size_t offset) {
    return static_cast<unsigned char>(bytes[offset]) | (static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

// Only the low 16 bits are written. Because each string costs at least 5 bytes, BuildStrImage's
// size check keeps every count and offset within 16 bits.
void PutUInt16(std::string& bytes, std::size_t offset, std::size_t value) {
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

std::variant<StringList, StrError> ParseStrImage(std::string_view file) {
    const auto length = static_cast<std::int64_t>(file.size());
    if (length < static_cast<std::int64_t>(HeaderLength)) {
        return StrError{"the file has " + std::to_string(length) + " bytes, too short for the 8-byte header"};
    }
    const std::int64_t dataSize = UInt16At(file, 0);
    const std::int64_t count = UInt16At(file, 4);
    // Each table entry's offset word must lie in the file (the last entry's two
    // reserved bytes are never read).
    const std::int64_t tableEnd = count == 0 ? 8 : 8 + 4 * (count - 1) + 2;
    if (tableEnd > length) {
        return StrError{"the table of " + std::to_string(count) + " strings ends at byte " + std::to_string(tableEnd) +
                        ", but the file has " + std::to_string(length) + " bytes"};
    }
    StringList list;
    list.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t offset = UInt16At(file, static_cast<std::size_t>(8 + 4 * i));
        // The last string ends at the header's data size, so its span depends on that field rather
        // than on the table.
        const std::int64_t next = i + 1 < count ? UInt16At(file, static_cast<std::size_t>(8 + 4 * (i + 1))) : dataSize;
        const std::int64_t span = next - offset;  // the string and its terminator
        // A span of 0 or 1, or a negative one from offsets out of order, gives an empty string
        // without any bytes being checked.
        if (span <= 1) {
            list.emplace_back();
            continue;
        }
        // For example, offset 12 with span 6 requires bytes 20 to 26 to lie in the file; the
        // string is the first 5 of those bytes.
        const std::int64_t spanEnd = static_cast<std::int64_t>(HeaderLength) + offset + span;
        if (spanEnd > length) {
            return StrError{"string " + std::to_string(i) + " runs from byte " + std::to_string(HeaderLength + offset) +
                            " to byte " + std::to_string(spanEnd) + ", but the file has " + std::to_string(length) + " bytes"};
        }
        list.emplace_back(file.substr(static_cast<std::size_t>(HeaderLength + offset), static_cast<std::size_t>(span - 1)));
    }
    return list;
}

// For example, "abc" costs 4 + 3 + 1 = 8.
std::size_t StringDataSize(const std::string& text) { return 4 + text.size() + 1; }

std::size_t StrDataSize(const StringList& list) {
    std::size_t size = 0;
    for (const std::string& text : list) size += StringDataSize(text);
    return size;
}

std::size_t StringsThatFit(const StringList& list) {
    std::size_t size = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        size += StringDataSize(list[i]);
        // Returns the index of the first string that overflows, which is also the number of
        // strings before it.
        if (size > MaxDataSize) return i;
    }
    return list.size();
}

std::variant<std::string, StrError> BuildStrImage(const StringList& list) {
    const std::size_t dataSize = StrDataSize(list);
    if (dataSize > MaxDataSize) {
        return StrError{"the list needs " + std::to_string(dataSize) + " bytes of string data, and a string file holds at most " +
                        std::to_string(MaxDataSize)};
    }
    // The header and table start zeroed and the strings are appended after them, so each entry's
    // second word stays 0.
    std::string image(HeaderLength + 4 * list.size(), '\0');
    image.reserve(HeaderLength + dataSize);
    PutUInt16(image, 0, dataSize);
    PutUInt16(image, 4, list.size());
    // Offsets start just after the table: with 2 strings, the first string lies 8 bytes past the
    // header.
    std::size_t offset = 4 * list.size();
    for (std::size_t i = 0; i < list.size(); ++i) {
        PutUInt16(image, HeaderLength + 4 * i, offset);
        image += list[i];
        image += '\0';
        offset += list[i].size() + 1;
    }
    return image;
}

StringList ParseTextForm(std::string_view file) { return common::SplitCrLines(file); }

std::optional<std::string> StrImageRefusal(const StringList& list) {
    if (StrDataSize(list) <= MaxDataSize) return std::nullopt;
    const std::size_t fit = StringsThatFit(list);
    // fit is the 0-based index of the first row that does not fit, so fit + 1 is its 1-based
    // number; 20 rows with fit 12 give "Rows 13 to 20 do not fit."
    const std::string rows = fit + 1 == list.size()
                                 ? "Row " + std::to_string(list.size()) + " does not fit."
                                 : "Rows " + std::to_string(fit + 1) + " to " + std::to_string(list.size()) + " do not fit.";
    // BuildStrImage is certain to refuse here, since the same size check failed above, and its
    // message starts the text.
    return std::get<StrError>(BuildStrImage(list)).message + ". " + rows;
}

std::string BuildTextForm(const StringList& list) {
    std::string text;
    for (const std::string& line : list) {
        text += line;
        // Every string, the last one included, ends with CR LF, so an empty list gives an empty
        // file.
        text += "\r\n";
    }
    return text;
}

std::string RowNumbers(const std::vector<std::size_t>& rows) {
    // At most 20 numbers are written, so 25 rows give the first 20 followed by " and 5 more".
    const std::size_t shown = std::min<std::size_t>(rows.size(), 20);
    std::string text;
    for (std::size_t i = 0; i < shown; ++i) {
        // " and " goes before the last number only when every row is shown; otherwise commas
        // separate them and the count of the rest follows.
        if (i > 0) text += i + 1 == shown && shown == rows.size() ? " and " : ", ";
        text += std::to_string(rows[i] + 1);
    }
    if (rows.size() > shown) text += " and " + std::to_string(rows.size() - shown) + " more";
    return text;
}

}  // namespace string_editor
