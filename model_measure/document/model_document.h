#pragma once
// What the measuring tool shows: the model last read from its folder, or none.
// It never writes a model.

#include "file_error.h"
#include "model_folder.h"

#include <QString>
#include <optional>

namespace model_measure {

class ModelDocument {
public:
    // The model on show; none before a read and after one that failed.
    [[nodiscard]] const std::optional<ModelFile>& Model() const { return model_; }
    [[nodiscard]] const QString& Name() const { return name_; }

    // Reads the model; a failure leaves no model on show.
    std::optional<file_access::FileError> Open(const QString& folder, const QString& name);

private:
    std::optional<ModelFile> model_;
    QString name_;
};

}  // namespace model_measure
