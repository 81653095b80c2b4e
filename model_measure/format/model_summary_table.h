#pragma once
// A folder's 3DZ models as one table: a row per model with its counts, its two
// positions, the nine minima, maxima and lengths, its size in bytes, and why it
// could not be read. The same table as CSV.

#include "model_reader.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace model_measure {

// What the summary shows of a model that reads: its counts, positions and bounds.
struct ModelMeasures {
    std::int16_t PartCount = 0;
    std::int16_t NodeCount = 0;
    std::int16_t ElementCount = 0;
    std::int32_t NodeStart = 0;
    std::int32_t ElementsStart = 0;
    std::array<AxisBounds, 3> bounds{};
};

// The measures of a model from its first bytes (as far as ModelTablesEnd) and
// its length, checked as ReadModel checks it.
[[nodiscard]] std::variant<ModelMeasures, ModelError> MeasureModel(std::string_view head, std::int64_t length);

struct ModelSummaryRow {
    std::string file;                       // the name in its folder
    std::int64_t size = 0;                  // bytes
    std::optional<ModelMeasures> measures;  // none for a damaged or unreadable model
    std::string problem;                    // why not, without the file's name
};

// File, Parts, Nodes, Elements, Start location, Start of elements, Min Y …
// Length X, Size, Problem.
[[nodiscard]] const std::vector<std::string>& ModelSummaryHeaders();

// A column's number; none for File and Problem, and for a model's values where
// it could not be read.
[[nodiscard]] std::optional<std::int64_t> SummaryNumber(const ModelSummaryRow& row, std::size_t column);
[[nodiscard]] std::string SummaryText(const ModelSummaryRow& row, std::size_t column);

// The rows in the order given, with the header line.
[[nodiscard]] std::string ModelSummaryCsv(const std::vector<const ModelSummaryRow*>& rows);

}  // namespace model_measure
