#pragma once
// The 3DZ model file as the measuring tool reads it: three header counts, the
// node table, the element offset table and the raw element bytes. Positions
// are 1-based (position = offset + 1), as the tool shows them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace model_measure {

constexpr int MaxElementBytesShown = 150;

struct NodeRecord {
    std::int16_t Y = 0;
    std::int16_t Z = 0;
    std::int16_t X = 0;
};

struct ModelSummary {
    std::int16_t PartCount = 0;
    std::int16_t NodeCount = 0;
    std::int16_t ElementCount = 0;
    std::int32_t NodeStart = 0;
    std::int32_t OffsetTableStart = 0;
    std::int32_t ElementsStart = 0;
    std::vector<NodeRecord> nodes;
    std::vector<std::int32_t> ElementPositions;
    std::int64_t fileLength = 0;
};

struct ModelError {
    std::string message;  // what lies where, against the file's length
};

// Reads a model from the file's bytes. Counts are signed as stored, and one
// below zero makes the model damaged; offset entries are unsigned. Any table or
// element position that lies outside the file makes the whole read an error.
[[nodiscard]] std::variant<ModelSummary, ModelError> ReadModel(std::string_view file);

// The same from the file's first bytes, as far as ModelTablesEnd of its header
// (or all of it), for a file of `length` bytes: what a summary of many models reads.
[[nodiscard]] std::variant<ModelSummary, ModelError> ReadModel(std::string_view file, std::int64_t length);
[[nodiscard]] std::int64_t ModelTablesEnd(std::string_view header);

// The counts and positions alone, checked as ReadModel checks them, with no
// node or element position listed.
[[nodiscard]] std::variant<ModelSummary, ModelError> ReadModelTables(std::string_view head, std::int64_t length);

// The bytes of element i: up to the next element's position, or for the last
// element up to one byte short of the file's end. Empty when the next position
// is not larger than the element's own.
[[nodiscard]] std::string_view ReadElementBytes(std::string_view file, int i, const ModelSummary& model);

struct AxisBounds {
    std::int32_t min = 0;
    std::int32_t max = 0;
    std::int32_t length = 0;
};

// Minimum, maximum and length of the Y, Z and X coordinates over every node;
// all 0 for a model without nodes.
[[nodiscard]] std::array<AxisBounds, 3> MeasureBounds(const std::vector<NodeRecord>& nodes);
// The same straight from the node table of a model ReadModelTables read.
[[nodiscard]] std::array<AxisBounds, 3> MeasureNodeTable(std::string_view head, const ModelSummary& model);

}  // namespace model_measure
