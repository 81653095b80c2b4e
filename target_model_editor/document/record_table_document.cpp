#include "record_table_document.h"

#include "edit_command.h"
#include "step_command.h"
#include "target_model_files.h"

#include <QDir>

#include <QFileInfo>
#include <algorithm>

namespace target_model {

RecordTableDocument::RecordTableDocument(QObject* parent) : QObject(parent) {}

bool RecordTableDocument::IsFieldChanged(std::size_t row, const RecordField& field) const {
    const std::optional<RecordBytes>& bytes = rows_[row].bytes;
    const std::optional<RecordBytes>& saved = savedBytes_[row];
    return bytes && saved && FieldValue(*bytes, field) != FieldValue(*saved, field);
}

bool RecordTableDocument::IsModified() const {
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (IsRowChanged(row)) return true;
    }
    return false;
}

std::optional<file_access::FileError> RecordTableDocument::Open(const QString& folder,
                                                                const std::vector<std::string>& typeNames) {
    auto read = ReadRecordFolder(folder, typeNames);
    if (auto* error = std::get_if<file_access::FileError>(&read)) return std::move(*error);
    emit aboutToReset();
    folder_ = folder;
    rows_ = std::move(std::get<std::vector<RecordFileRow>>(read));
    savedBytes_.clear();
    for (const RecordFileRow& row : rows_) savedBytes_.push_back(row.bytes);
    history_.clear();
    emit reset();
    emit stateChanged();
    return std::nullopt;
}

void RecordTableDocument::SetBytes(std::size_t row, const std::optional<RecordBytes>& bytes) {
    rows_[row].bytes = bytes;
    emit rowChanged(static_cast<int>(row));
}

std::optional<std::string> RecordTableDocument::SetValue(std::size_t row, const RecordField& field, std::string_view text) {
    const std::optional<RecordBytes>& bytes = rows_[row].bytes;
    if (!bytes) return rows_[row].file + " could not be read: " + rows_[row].problem;
    std::variant<RecordBytes, std::string> typed = WithTypedValue(*bytes, field, text);
    if (auto* refusal = std::get_if<std::string>(&typed)) return std::move(*refusal);
    if (std::get<RecordBytes>(typed) == *bytes) return std::nullopt;
    history_.push(new document_base::EditCommand<std::optional<RecordBytes>>(
        bytes, std::get<RecordBytes>(typed), [this, row](const std::optional<RecordBytes>& value, bool) {
            SetBytes(row, value);
            emit stateChanged();
        }));
    return std::nullopt;
}

std::optional<QString> RecordTableDocument::Import(const QString& path) {
    auto read = ReadRecordsCsv(path, rows_);
    if (const auto* error = std::get_if<file_access::FileError>(&read)) return error->message;
    std::vector<RecordChange> changes = std::move(std::get<std::vector<RecordChange>>(read));
    if (changes.empty()) return std::nullopt;
    std::vector<RecordChange> before;
    before.reserve(changes.size());
    for (const RecordChange& change : changes) before.push_back({change.row, *rows_[change.row].bytes});
    const auto apply = [this](const std::vector<RecordChange>& values) {
        for (const RecordChange& value : values) SetBytes(value.row, value.bytes);
        emit stateChanged();
    };
    history_.push(new document_base::StepCommand([apply, changes](bool) { apply(changes); }, [apply, before] { apply(before); }));
    return std::nullopt;
}

void RecordTableDocument::RereadFile(const QString& path) {
    const QFileInfo file(path);
    if (folder_.isEmpty() || file.absoluteDir() != QDir(folder_)) return;
    const auto found = std::find_if(rows_.begin(), rows_.end(), [&file](const RecordFileRow& row) {
        return QString::fromStdString(row.file) == file.fileName();
    });
    if (found == rows_.end()) return;
    const auto row = static_cast<std::size_t>(found - rows_.begin());
    const bool changed = IsRowChanged(row);
    auto read = ReadRecordBytes(path);
    savedBytes_[row] = std::holds_alternative<RecordBytes>(read) ? std::optional(std::get<RecordBytes>(read)) : std::nullopt;
    if (changed) {
        emit rowChanged(static_cast<int>(row));  // its edits now stand against what the file holds
    } else {
        found->problem = savedBytes_[row] ? std::string() : std::get<file_access::FileError>(read).reason.toStdString();
        SetBytes(row, savedBytes_[row]);
    }
    emit stateChanged();
}

RecordTableDocument::SaveReport RecordTableDocument::SaveChanged() {
    SaveReport report;
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (!IsRowChanged(row)) continue;
        if (std::optional<file_access::FileError> error = PatchRecordFileRow(folder_, rows_[row])) {
            report.failures << error->message;
            continue;
        }
        savedBytes_[row] = rows_[row].bytes;
        report.saved << QDir(folder_).filePath(QString::fromStdString(rows_[row].file));
        emit rowChanged(static_cast<int>(row));
    }
    if (!report.saved.isEmpty()) emit saved(report.saved);
    emit stateChanged();
    return report;
}

}  // namespace target_model
