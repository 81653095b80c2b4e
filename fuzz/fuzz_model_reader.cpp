// Any bytes as a 3DZ model: the reader either refuses them or gives positions
// whose element bytes all lie inside the file.
#include "model_reader.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const auto result = model_measure::ReadModel(file);
    const auto* model = std::get_if<model_measure::ModelSummary>(&result);
    if (!model) return 0;
    for (int i = 0; i < static_cast<int>(model->ElementPositions.size()); ++i) {
        const std::string_view bytes = model_measure::ReadElementBytes(file, i, *model);
        if (!bytes.empty() && (bytes.data() < file.data() || bytes.data() + bytes.size() > file.data() + file.size()))
            std::abort();
    }
    const auto bounds = model_measure::MeasureBounds(model->nodes);
    for (const auto& axis : bounds) {
        if (axis.length < 0 || axis.length > 65535) std::abort();
    }
    return 0;
}
