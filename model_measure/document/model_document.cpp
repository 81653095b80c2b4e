/*
 * Open clears the model and name before reading, so a failed read leaves neither on show and only
 * a successful read sets both.
 */
#include "model_document.h"

namespace model_measure {

std::optional<file_access::FileError> ModelDocument::Open(const QString& folder, const QString& name) {
    model_.reset();
    name_.clear();
    auto read = ReadModelFile(folder, name);
    if (auto* error = std::get_if<file_access::FileError>(&read)) return std::move(*error);
    model_ = std::move(std::get<ModelFile>(read));
    name_ = name;
    return std::nullopt;
}

}  // namespace model_measure
