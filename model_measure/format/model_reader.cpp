#include "model_reader.h"

#include <algorithm>
#include <utility>

namespace model_measure {
namespace {

constexpr std::int64_t HeaderLength = 22;

std::int16_t Int16At(std::string_view file, std::int64_t offset) {
    const auto low = static_cast<unsigned char>(file[static_cast<std::size_t>(offset)]);
    const auto high = static_cast<unsigned char>(file[static_cast<std::size_t>(offset + 1)]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

std::uint16_t UInt16At(std::string_view file, std::int64_t offset) { return static_cast<std::uint16_t>(Int16At(file, offset)); }

// Does the table of count entries of width bytes from 1-based position start lie in the file?
bool TableFits(std::int64_t start, std::int64_t count, std::int64_t width, std::int64_t length) {
    return count <= 0 || (start >= 1 && start - 1 + count * width <= length);
}

std::string TableError(const char* what, std::int64_t count, std::int64_t width, std::int64_t start, std::int64_t length) {
    return std::string("the ") + what + " (" + std::to_string(count) + " entries of " + std::to_string(width) +
           " bytes from position " + std::to_string(start) + ") ends at position " + std::to_string(start - 1 + count * width) +
           ", but the file has " + std::to_string(length) + " bytes";
}

}  // namespace

std::variant<ModelSummary, ModelError> ReadModel(std::string_view file) {
    const auto length = static_cast<std::int64_t>(file.size());
    if (length < HeaderLength) {
        return ModelError{"the file has " + std::to_string(length) + " bytes, too short for the 22-byte header"};
    }
    ModelSummary model;
    model.fileLength = length;
    model.PartCount = Int16At(file, 16);
    model.NodeCount = Int16At(file, 18);
    model.ElementCount = Int16At(file, 20);
    // Wide arithmetic: no count can overflow a position.
    model.NodeStart = 16 + 8 * model.PartCount + 14 * model.ElementCount + 1;
    model.OffsetTableStart = model.NodeStart + 8 * model.NodeCount;
    model.ElementsStart = model.OffsetTableStart + 2 * model.ElementCount;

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

    for (std::int64_t k = 0; k < model.NodeCount; ++k) {
        const std::int64_t offset = model.NodeStart - 1 + 8 * k;
        model.nodes.push_back({Int16At(file, offset), Int16At(file, offset + 2), Int16At(file, offset + 4)});
    }
    for (std::int64_t i = 0; i < model.ElementCount; ++i) {
        const std::int32_t position = UInt16At(file, model.OffsetTableStart - 1 + 2 * i) + 1;
        if (position > length) {
            return ModelError{"element " + std::to_string(i) + " starts at position " + std::to_string(position) +
                              ", but the file has " + std::to_string(length) + " bytes"};
        }
        model.ElementPositions.push_back(position);
    }
    return model;
}

std::string_view ReadElementBytes(std::string_view file, int i, const ModelSummary& model) {
    const std::size_t count = model.ElementPositions.size();
    if (i < 0 || static_cast<std::size_t>(i) >= count) return {};
    const std::int64_t start = model.ElementPositions[static_cast<std::size_t>(i)];
    // The last element ends one byte short of the file's end: the final byte is never shown.
    const std::int64_t end = static_cast<std::size_t>(i) + 1 < count ? model.ElementPositions[static_cast<std::size_t>(i) + 1]
                                                                     : static_cast<std::int64_t>(file.size());
    const std::int64_t available = static_cast<std::int64_t>(file.size()) - (start - 1);
    const std::int64_t length = std::min(end - start, available);
    if (start < 1 || length <= 0) return {};
    return file.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length));
}

std::array<AxisBounds, 3> MeasureBounds(const std::vector<NodeRecord>& nodes) {
    std::array<AxisBounds, 3> bounds{};
    if (nodes.empty()) return bounds;
    const auto measure = [&nodes](auto coordinate) {
        AxisBounds axis{coordinate(nodes.front()), coordinate(nodes.front()), 0};
        for (const NodeRecord& node : nodes) {
            axis.min = std::min<std::int32_t>(axis.min, coordinate(node));
            axis.max = std::max<std::int32_t>(axis.max, coordinate(node));
        }
        axis.length = axis.max - axis.min;
        return axis;
    };
    bounds[0] = measure([](const NodeRecord& n) { return std::int32_t{n.Y}; });
    bounds[1] = measure([](const NodeRecord& n) { return std::int32_t{n.Z}; });
    bounds[2] = measure([](const NodeRecord& n) { return std::int32_t{n.X}; });
    return bounds;
}

}  // namespace model_measure
