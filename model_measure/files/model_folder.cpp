#include "model_folder.h"

#include "whole_files.h"

#include <QDir>

namespace model_measure {

file_access::FileResult<QStringList> ListModelFiles(const QString& folder) {
    return file_access::ListFiles(folder, {QStringLiteral("*.3dz")});
}

file_access::FileResult<ModelFile> ReadModelFile(const QString& folder, const QString& name) {
    auto read = file_access::ReadBytes(QDir(folder).filePath(name), -1, name);
    if (auto* error = std::get_if<file_access::FileError>(&read)) return std::move(*error);
    const QByteArray& bytes = std::get<QByteArray>(read);
    ModelFile file{{}, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()))};
    std::variant<ModelSummary, ModelError> model = ReadModel(file.bytes);
    if (const auto* damaged = std::get_if<ModelError>(&model)) {
        const QString reason = QString::fromStdString(damaged->message);
        return file_access::FileError{QStringLiteral("%1: %2.").arg(name, reason), reason};
    }
    file.model = std::move(std::get<ModelSummary>(model));
    return file;
}

}  // namespace model_measure
