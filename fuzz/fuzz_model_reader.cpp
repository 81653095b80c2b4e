// Any bytes as a 3DZ model: the reader either refuses them or gives positions
// whose element bytes all lie inside the file; and the folder summary, which
// reads only the file's first bytes, says what the whole reader says.
#include "model_reader.h"
#include "model_summary_table.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const auto result = model_measure::ReadModel(file);
    const std::string_view head = file.substr(0, static_cast<std::size_t>(model_measure::ModelTablesEnd(file)));
    const auto measured = model_measure::MeasureModel(head, static_cast<std::int64_t>(size));
    const auto* model = std::get_if<model_measure::ModelSummary>(&result);
    if (!model) {
        if (std::get<model_measure::ModelError>(measured).message != std::get<model_measure::ModelError>(result).message)
            std::abort();
        return 0;
    }
    for (int i = 0; i < static_cast<int>(model->ElementPositions.size()); ++i) {
        const std::string_view bytes = model_measure::ReadElementBytes(file, i, *model);
        if (!bytes.empty() && (bytes.data() < file.data() || bytes.data() + bytes.size() > file.data() + file.size()))
            std::abort();
    }
    const auto bounds = model_measure::MeasureBounds(model->nodes);
    for (const auto& axis : bounds) {
        if (axis.length < 0 || axis.length > 65535) std::abort();
    }
    const auto& measures = std::get<model_measure::ModelMeasures>(measured);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (measures.bounds[axis].min != bounds[axis].min || measures.bounds[axis].max != bounds[axis].max) std::abort();
    }
    return 0;
}
