#include "model_folder.h"

#include "whole_files.h"

#include <QDir>

namespace model_measure {

file_access::FileResult<QStringList> ListModelFiles(const QString& folder) {
    return file_access::ListFiles(folder, {QStringLiteral("*.3dz")});
}

namespace {

file_access::FileError Damaged(const QString& name, const ModelError& damaged) {
    const QString reason = QString::fromStdString(damaged.message);
    return {QStringLiteral("%1: %2.").arg(name, reason), reason};
}

}  // namespace

file_access::FileResult<ModelFile> ReadModelFile(const QString& folder, const QString& name) {
    auto read = file_access::ReadBytes(QDir(folder).filePath(name), -1, name);
    if (auto* error = std::get_if<file_access::FileError>(&read)) return std::move(*error);
    const QByteArray& bytes = std::get<QByteArray>(read);
    ModelFile file{{}, std::string(file_access::View(bytes))};
    std::variant<ModelSummary, ModelError> model = ReadModel(file.bytes);
    if (const auto* damaged = std::get_if<ModelError>(&model)) return Damaged(name, *damaged);
    file.model = std::move(std::get<ModelSummary>(model));
    return file;
}

// Only the header and the tables are read, and the file's length: the
// element bytes are not needed to measure a model, and a summary reads many.
ModelSummaryRow SummarizeModel(const QDir& folder, const QString& name) {
    ModelSummaryRow row;
    row.file = name.toStdString();
    QFile file(folder.filePath(name));
    QByteArray head;
    std::int64_t length = 0;  // what the tables are checked against
    if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        row.size = file.size();
        head = file.read(22);
        const std::int64_t tablesEnd = std::min<std::int64_t>(ModelTablesEnd(file_access::View(head)), row.size);
        if (tablesEnd > head.size()) head += file.read(tablesEnd - head.size());
        length = head.size() < tablesEnd ? head.size() : row.size;  // a file cut short since it was measured
    }
    if (file.error() != QFileDevice::NoError) {
        const QString what = file.isOpen() ? QStringLiteral("read") : QStringLiteral("open");
        row.problem = QStringLiteral("Could not %1 %2: %3").arg(what, name, file.errorString()).toStdString();
        return row;
    }
    std::variant<ModelMeasures, ModelError> measured = MeasureModel(file_access::View(head), length);
    if (const auto* damaged = std::get_if<ModelError>(&measured)) {
        row.problem = Damaged(name, *damaged).message.toStdString();
    } else {
        row.measures = std::get<ModelMeasures>(measured);
    }
    return row;
}

}  // namespace model_measure
