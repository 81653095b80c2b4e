// wartime-files measure: models as the lines of quenlow's folder summary.

#include "command_line.h"
#include "commands.h"
#include "file_names.h"
#include "model_folder.h"

#include <limits>
#include <utility>
#include <vector>

namespace batch {
namespace {

// A folder and the bare names of its models. SummarizeModel takes the two apart, so a single file
// is split into its containing folder and its name.
struct ModelsOfPath {
    QString folder;
    QStringList names;
};

// A folder stands for its *.3dz files, a file for itself.
file_access::FileResult<ModelsOfPath> ModelsOf(const QString& path) {
    // A folder that lists no model files yields an empty name list, so it adds no line rather than
    // an error. A listing error is passed back unchanged.
    if (file_access::IsFolder(path)) {
        auto listed = model_measure::ListModelFiles(path);
        if (auto* error = std::get_if<file_access::FileError>(&listed)) return std::move(*error);
        return ModelsOfPath{path, std::get<QStringList>(listed)};
    }
    // Existence is checked only here: a folder is known to exist once IsFolder holds.
    if (!file_access::Exists(path)) return NoSuchPath(path);
    // For "a/b/x.3dz" the name is "x.3dz". A path with no '/' gives lastIndexOf -1, so mid(0)
    // keeps the whole path as the name.
    return ModelsOfPath{file_access::FolderOf(path), {path.mid(path.lastIndexOf(QLatin1Char('/')) + 1)}};
}

}  // namespace

int Measure(const QStringList& arguments) {
    CommandLine line(QStringLiteral("measure"),
                     QStringLiteral("Prints quenlow's folder summary of the models as CSV, header first: one line per "
                                    "model, a folder standing for its *.3dz files. A model that cannot be read keeps its "
                                    "line with the reason in the Problem column, is named on standard error, and makes "
                                    "the exit code 1."));
    line.AddArgument(QStringLiteral("PATH"), QStringLiteral("A 3DZ model, or a folder of them."), QStringLiteral("PATH..."));
    // At least one PATH and no practical upper limit. A returned value means Parse has already
    // handled help or a bad command line, and it is the exit code.
    if (const std::optional<int> done = line.Parse(arguments, 1, std::numeric_limits<qsizetype>::max())) return *done;

    // Every path is found before a line is printed.
    std::vector<ModelsOfPath> paths;
    // The first path that fails stops the command with Refused before anything reaches standard
    // output, so no partial table is printed.
    for (const QString& path : line.Arguments()) {
        auto models = ModelsOf(path);
        if (!ValueOrReport(models)) return Refused;
        paths.push_back(std::move(std::get<ModelsOfPath>(models)));
    }
    std::vector<model_measure::ModelSummaryRow> rows;
    for (const ModelsOfPath& path : paths) {
        for (const QString& name : path.names) rows.push_back(model_measure::SummarizeModel(path.folder, name));
    }
    std::vector<const model_measure::ModelSummaryRow*> shown;
    bool damaged = false;
    // The pointers into rows stay valid because rows is not resized after this. An unreadable
    // model keeps its line, and its reason goes to standard error as well.
    for (const model_measure::ModelSummaryRow& row : rows) {
        shown.push_back(&row);
        if (!row.measures) {
            PrintError(QStringLiteral("%1: %2").arg(file_access::ShownName(file_access::NameOfBytes(row.file)),
                                                    QString::fromStdString(row.problem)));
            damaged = true;
        }
    }
    // A failed print refuses outright. Otherwise, any unreadable model still turns a complete
    // table into exit code 1.
    if (!PrintOut(model_measure::ModelSummaryCsv(shown))) return Refused;
    return damaged ? Refused : Success;
}

}  // namespace batch
