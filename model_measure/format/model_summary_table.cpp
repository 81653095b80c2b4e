/*
 * Turns a model's measures into the cells of the folder summary. MeasureModel checks the tables as
 * ReadModelTables does and takes the bounds straight from the node table. SummaryNumber and
 * SummaryText pick a cell by column index, and ModelSummaryCsv writes the header line and then one
 * line per row through the shared CSV writer.
 */
#include "model_summary_table.h"

#include "csv.h"

namespace model_measure {
namespace {

// The indexes match ModelSummaryHeaders. Minima, maxima and lengths each span Y, Z and X, so MinY
// is 6, MaxY 9, LengthY 12, Size 15 and Problem 16, for 17 columns.
enum Column : std::size_t {
    File,
    Parts,
    Nodes,
    Elements,
    StartLocation,
    StartOfElements,
    MinY,
    MaxY = MinY + 3,
    LengthY = MaxY + 3,
    Size = LengthY + 3,
    Problem
};

}  // namespace

const std::vector<std::string>& ModelSummaryHeaders() {
    static const std::vector<std::string> headers = {
        "File",  "Parts", "Nodes", "Elements", "Start location", "Start of elements", "Min Y", "Min Z",  "Min X",
        "Max Y", "Max Z", "Max X", "Length Y", "Length Z",       "Length X",          "Size",  "Problem"};
    return headers;
}

// The bounds come straight from the node table: no list of nodes is made.
std::variant<ModelMeasures, ModelError> MeasureModel(std::string_view head, std::int64_t length) {
    std::variant<ModelSummary, ModelError> read = ReadModelTables(head, length);
    if (auto* damaged = std::get_if<ModelError>(&read)) return std::move(*damaged);
    const ModelSummary& model = std::get<ModelSummary>(read);
    return ModelMeasures{model.PartCount, model.NodeCount,     model.ElementCount,
                         model.NodeStart, model.ElementsStart, MeasureNodeTable(head, model)};
}

std::optional<std::int64_t> SummaryNumber(const ModelSummaryRow& row, std::size_t column) {
    // Size comes straight from the row, so it shows for a damaged model too.
    if (column == Size) return row.size;
    if (!row.measures || column == File || column >= Size) return std::nullopt;
    const ModelMeasures& model = *row.measures;
    switch (column) {
    case Parts: return model.PartCount;
    case Nodes: return model.NodeCount;
    case Elements: return model.ElementCount;
    case StartLocation: return model.NodeStart;
    case StartOfElements: return model.ElementsStart;
    default: break;
    }
    // The nine bounds, in the order Y, Z, X within minima, maxima and lengths.
    const std::size_t kind = (column - MinY) / 3;
    const AxisBounds& axis = model.bounds[(column - MinY) % 3];
    return kind == 0 ? axis.min : kind == 1 ? axis.max : axis.length;
}

std::string SummaryText(const ModelSummaryRow& row, std::size_t column) {
    if (column == File) return row.file;
    if (column == Problem) return row.problem;
    const std::optional<std::int64_t> number = SummaryNumber(row, column);
    // An absent number shows as an empty cell.
    return number ? std::to_string(*number) : std::string();
}

// Every row pointer is dereferenced, so none may be null; each line has one field per header.
std::string ModelSummaryCsv(const std::vector<const ModelSummaryRow*>& rows) {
    std::string csv = common::CsvLine(ModelSummaryHeaders());
    for (const ModelSummaryRow* row : rows) {
        common::CsvRow fields;
        for (std::size_t column = 0; column < ModelSummaryHeaders().size(); ++column) fields.push_back(SummaryText(*row, column));
        csv += common::CsvLine(fields);
    }
    return csv;
}

}  // namespace model_measure
