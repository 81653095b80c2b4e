/*
 * Decodes a 3DZ model from little-endian 16-bit fields. The three counts at offsets 16, 18 and 20
 * fix every table's place: the node table starts after 16 bytes plus 8 per part and 14 per
 * element, and the element offset table follows the nodes. ReadModelTables works out these
 * positions and checks them against the file's length. ReadModel builds on it by listing the nodes
 * and element positions, and ReadElementBytes slices one element using those positions. One
 * template finds the node bounds, fed either from the node list or straight from the table bytes.
 */
#include "model_reader.h"

#include <algorithm>
#include <utility>

namespace model_measure {
namespace {

constexpr std::int64_t HeaderLength = 22;

// Low byte first: the bytes FE FF give 0xFFFE, which reads as -2.
std::int16_t Int16(const unsigned char* at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | (at[1] << 8)));
}

std::int16_t Int16At(std::string_view file, std::int64_t offset) {
    return Int16(reinterpret_cast<const unsigned char*>(file.data()) + offset);
}

// The same two bytes taken as unsigned, so FE FF gives 65534 rather than -2.
std::uint16_t UInt16At(std::string_view file, std::int64_t offset) { return static_cast<std::uint16_t>(Int16At(file, offset)); }

// Does the table of count entries of width bytes from 1-based position start lie in the file?
bool TableFits(std::int64_t start, std::int64_t count, std::int64_t width, std::int64_t length) {
    // A count at or below zero always fits. Otherwise the last byte, at start - 1 + count * width,
    // must lie within length, so 2 entries of 8 bytes from position 17 need at least 32 bytes.
    return count <= 0 || (start >= 1 && start - 1 + count * width <= length);
}

std::string TableError(const char* what, std::int64_t count, std::int64_t width, std::int64_t start, std::int64_t length) {
    return std::string("the ") + what + " (" + std::to_string(count) + " entries of " + std::to_string(width) +
           " bytes from position " + std::to_string(start) + ") ends at position " + std::to_string(start - 1 + count * width) +
           ", but the file has " + std::to_string(length) + " bytes";
}

// Each node entry is 8 bytes, of which only the first six, Y, Z and X, are read.
NodeRecord NodeAt(std::string_view head, const ModelSummary& model, std::int64_t k) {
    const std::int64_t offset = model.NodeStart - 1 + 8 * k;
    return {Int16At(head, offset), Int16At(head, offset + 2), Int16At(head, offset + 4)};
}

// Offset entries are 0-based and unsigned, so adding 1 gives a position from 1 to 65536.
std::int32_t ElementPosition(std::string_view head, const ModelSummary& model, std::int64_t i) {
    return UInt16At(head, model.OffsetTableStart - 1 + 2 * i) + 1;
}

// One pass over the nodes for the three axes: a folder summary measures many models.
template <typename NodeOf>
std::array<AxisBounds, 3> Bounds(std::size_t count, NodeOf node) {
    std::array<AxisBounds, 3> bounds{};
    if (count == 0) return bounds;
    const NodeRecord first = node(0);
    AxisBounds& y = bounds[0];
    AxisBounds& z = bounds[1];
    AxisBounds& x = bounds[2];
    y = {first.Y, first.Y, 0};
    z = {first.Z, first.Z, 0};
    x = {first.X, first.X, 0};
    for (std::size_t k = 1; k < count; ++k) {
        const NodeRecord at = node(k);
        y.min = std::min<std::int32_t>(y.min, at.Y), y.max = std::max<std::int32_t>(y.max, at.Y);
        z.min = std::min<std::int32_t>(z.min, at.Z), z.max = std::max<std::int32_t>(z.max, at.Z);
        x.min = std::min<std::int32_t>(x.min, at.X), x.max = std::max<std::int32_t>(x.max, at.X);
    }
    // Coordinates are 16-bit, so a length is at most 65535 and fits the 32-bit field.
    for (AxisBounds& axis : bounds) axis.length = axis.max - axis.min;
    return bounds;
}

}  // namespace

std::variant<ModelSummary, ModelError> ReadModel(std::string_view file) {
    return ReadModel(file, static_cast<std::int64_t>(file.size()));
}

// For 1 part, 2 nodes and 1 element this is 16 + 8 + 14 + 16 + 2 = 56 bytes. A header shorter than
// 22 bytes yields 22, so the header itself is read first.
std::int64_t ModelTablesEnd(std::string_view header) {
    if (header.size() < static_cast<std::size_t>(HeaderLength)) return HeaderLength;
    const std::int64_t parts = Int16At(header, 16);
    const std::int64_t nodes = Int16At(header, 18);
    const std::int64_t elements = Int16At(header, 20);
    return std::max(HeaderLength, 16 + 8 * parts + 14 * elements + 8 * std::max<std::int64_t>(nodes, 0) +
                                      2 * std::max<std::int64_t>(elements, 0));
}

// Only length decides whether the tables fit, but head must hold the bytes up to ModelTablesEnd,
// because the counts and offset entries are read from it.
std::variant<ModelSummary, ModelError> ReadModelTables(std::string_view head, std::int64_t length) {
    if (length < HeaderLength) {
        return ModelError{"the file has " + std::to_string(length) + " bytes, too short for the 22-byte header"};
    }
    ModelSummary model;
    model.fileLength = length;
    model.PartCount = Int16At(head, 16);
    model.NodeCount = Int16At(head, 18);
    model.ElementCount = Int16At(head, 20);
    // Wide arithmetic: no count can overflow a position.
    model.NodeStart = 16 + 8 * model.PartCount + 14 * model.ElementCount + 1;
    model.OffsetTableStart = model.NodeStart + 8 * model.NodeCount;
    model.ElementsStart = model.OffsetTableStart + 2 * model.ElementCount;

    // A count at or below zero passes these checks, so a negative count usually reaches the loop
    // below. A negative part or element count can still pull a start below 1 and be reported here
    // first.
    if (!TableFits(model.NodeStart, model.NodeCount, 8, length)) {
        return ModelError{TableError("node table", model.NodeCount, 8, model.NodeStart, length)};
    }
    if (!TableFits(model.OffsetTableStart, model.ElementCount, 2, length)) {
        return ModelError{TableError("element offset table", model.ElementCount, 2, model.OffsetTableStart, length)};
    }
    const std::pair<const char*, std::int16_t> counts[] = {
        {"part", model.PartCount}, {"node", model.NodeCount}, {"element", model.ElementCount}};
    for (const auto& [name, count] : counts) {
        if (count < 0) {
            return ModelError{std::string("the ") + name + " count is " + std::to_string(count) +
                              ", and a count cannot be below zero"};
        }
    }
    // Reading the entries stays in bounds because the offset table was checked to fit; a position
    // equal to length, the last byte, is accepted.
    for (std::int64_t i = 0; i < model.ElementCount; ++i) {
        const std::int32_t position = ElementPosition(head, model, i);
        if (position > length) {
            return ModelError{"element " + std::to_string(i) + " starts at position " + std::to_string(position) +
                              ", but the file has " + std::to_string(length) + " bytes"};
        }
    }
    return model;
}

std::variant<ModelSummary, ModelError> ReadModel(std::string_view file, std::int64_t length) {
    std::variant<ModelSummary, ModelError> read = ReadModelTables(file, length);
    auto* model = std::get_if<ModelSummary>(&read);
    if (!model) return read;
    // The counts are known to be non-negative here, so the casts cannot wrap.
    model->nodes.reserve(static_cast<std::size_t>(model->NodeCount));
    for (std::int64_t k = 0; k < model->NodeCount; ++k) model->nodes.push_back(NodeAt(file, *model, k));
    model->ElementPositions.reserve(static_cast<std::size_t>(model->ElementCount));
    for (std::int64_t i = 0; i < model->ElementCount; ++i) model->ElementPositions.push_back(ElementPosition(file, *model, i));
    return read;
}

std::string_view ReadElementBytes(std::string_view file, int i, const ModelSummary& model) {
    const std::size_t count = model.ElementPositions.size();
    if (i < 0 || static_cast<std::size_t>(i) >= count) return {};
    const std::int64_t start = model.ElementPositions[static_cast<std::size_t>(i)];
    // The last element ends one byte short of the file's end: the final byte is never shown.
    const std::int64_t end = static_cast<std::size_t>(i) + 1 < count ? model.ElementPositions[static_cast<std::size_t>(i) + 1]
                                                                     : static_cast<std::int64_t>(file.size());
    // Caps the slice at the bytes left from start. For positions 57 and 60 in a 70-byte file,
    // element 0 is 3 bytes, and element 1 runs from 60 for 10 bytes, stopping before position 70.
    const std::int64_t available = static_cast<std::int64_t>(file.size()) - (start - 1);
    const std::int64_t length = std::min(end - start, available);
    if (start < 1 || length <= 0) return {};
    return file.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length));
}

std::array<AxisBounds, 3> MeasureBounds(const std::vector<NodeRecord>& nodes) {
    return Bounds(nodes.size(), [&nodes](std::size_t k) { return nodes[k]; });
}

std::array<AxisBounds, 3> MeasureNodeTable(std::string_view head, const ModelSummary& model) {
    // Straight over the table's bytes: a folder summary measures many models.
    const auto* table = reinterpret_cast<const unsigned char*>(head.data()) + (model.NodeStart - 1);
    // A negative count is taken as zero nodes, which gives all-zero bounds.
    return Bounds(static_cast<std::size_t>(std::max<std::int16_t>(model.NodeCount, 0)), [table](std::size_t k) {
        const unsigned char* node = table + 8 * k;
        return NodeRecord{Int16(node), Int16(node + 2), Int16(node + 4)};
    });
}

}  // namespace model_measure
