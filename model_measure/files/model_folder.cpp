/*
 * Reaches the folder's models in two ways. ReadModelFile reads a whole file, keeps its bytes and
 * parses them with ReadModel, turning a damaged model into a file error that names it.
 * SummarizeModel reads only the header and as much more as ModelTablesEnd asks for, then hands
 * those bytes and a length to MeasureModel; any failure becomes the row's problem text rather than
 * an error.
 */
#include "model_folder.h"

#include "file_kinds.h"
#include "file_names.h"
#include "whole_files.h"

namespace model_measure {

file_access::FileResult<QStringList> ListModelFiles(const QString& folder) {
    return file_access::ListFiles(folder,
                                  [](QStringView name) { return file_access::KindOfName(name) == file_access::FileKind::Model; });
}

namespace {

// The full message puts the name before the reason and ends with a full stop; the reason is also
// passed on its own.
file_access::FileError Damaged(const QString& name, const ModelError& damaged) {
    const QString reason = QString::fromStdString(damaged.message);
    return {QStringLiteral("%1: %2.").arg(name, reason), reason};
}

}  // namespace

file_access::FileResult<ModelFile> ReadModelFile(const QString& folder, const QString& name) {
    auto read = file_access::ReadBytes(file_access::PathIn(folder, name), -1, file_access::ShownName(name));
    if (auto* error = std::get_if<file_access::FileError>(&read)) return std::move(*error);
    const QByteArray& bytes = std::get<QByteArray>(read);
    // The model is parsed from the copy in file.bytes, the same bytes its elements are later shown
    // from.
    ModelFile file{{}, std::string(file_access::View(bytes))};
    std::variant<ModelSummary, ModelError> model = ReadModel(file.bytes);
    if (const auto* damaged = std::get_if<ModelError>(&model)) return Damaged(name, *damaged);
    file.model = std::move(std::get<ModelSummary>(model));
    return file;
}

// Only the header and the tables are read, and the file's length: the
// element bytes are not needed to measure a model, and a summary reads many.
ModelSummaryRow SummarizeModel(const QString& folder, const QString& name) {
    ModelSummaryRow row;
    row.file = file_access::BytesOfName(name).toStdString();
    QFile file;
    QByteArray head;
    std::int64_t length = 0;  // what the tables are checked against
    const std::variant<file_access::OpenedFile, QString> opened =
        file_access::OpenFile(file, file_access::PathIn(folder, name), QIODevice::ReadOnly | QIODevice::Unbuffered);
    const QString* unopened = std::get_if<QString>(&opened);
    if (!unopened) {
        row.size = file.size();
        head = file.read(22);
        // Clamped to the file's size: a header whose counts reach past the end of a 500-byte file
        // asks for only 500 bytes.
        const std::int64_t tablesEnd = std::min<std::int64_t>(ModelTablesEnd(file_access::View(head)), row.size);
        if (tablesEnd > head.size()) {
            // Straight into place: the tables are most of a large model.
            const qint64 had = head.size();
            head.resize(tablesEnd);
            const qint64 read = file.read(head.data() + had, tablesEnd - had);
            // QFile::read returns -1 on failure, so the buffer keeps at least the bytes it already
            // had and is trimmed to what arrived.
            head.resize(had + std::max<qint64>(read, 0));
        }
        // For a 10-byte file, tablesEnd is 10 and head holds all 10 bytes, so length is 10 and the
        // table reader reports a file too short for its header.
        length = head.size() < tablesEnd ? head.size() : row.size;  // a file cut short since it was measured
    }
    // file.error() also catches a read that failed after the open succeeded.
    if (unopened || file.error() != QFileDevice::NoError) {
        const QString what = unopened ? QStringLiteral("opened") : QStringLiteral("read");
        row.problem = QStringLiteral("it could not be %1: %2").arg(what, unopened ? *unopened : file.errorString()).toStdString();
        return row;
    }
    std::variant<ModelMeasures, ModelError> measured = MeasureModel(file_access::View(head), length);
    if (const auto* damaged = std::get_if<ModelError>(&measured)) {
        row.problem = damaged->message + ".";
    } else {
        row.measures = std::get<ModelMeasures>(measured);
    }
    return row;
}

}  // namespace model_measure
