#pragma once
// The measuring tool's files: a folder's 3DZ models, and one model read with the
// bytes its elements are shown from. Errors name the model as its folder lists it.

#include "file_error.h"
#include "model_reader.h"
#include "model_summary_table.h"

#include <QString>
#include <QStringList>
#include <string>

namespace model_measure {

struct ModelFile {
    ModelSummary model;
    std::string bytes;  // the whole file
};

// The folder's *.3dz files in any letter case, by name. Error: "Could not list
// the folder PATH: reason".
[[nodiscard]] file_access::FileResult<QStringList> ListModelFiles(const QString& folder);

// Errors: "Could not open NAME: reason", "Could not read NAME: reason", and for
// a damaged model "NAME: what lies where, against the file's length."
[[nodiscard]] file_access::FileResult<ModelFile> ReadModelFile(const QString& folder, const QString& name);

// The summary row of one model of the folder: its values, or why it could not
// be read (the reason alone, without the name). The row's file is the name's bytes.
[[nodiscard]] ModelSummaryRow SummarizeModel(const QString& folder, const QString& name);

}  // namespace model_measure
