#include "record_document.h"

#include "edit_command.h"
#include "target_model_files.h"

namespace target_model {

RecordDocument::RecordDocument(QObject* parent) : QObject(parent) {}

bool RecordDocument::IsModified() const { return hasRecord_ && (row_ != savedRow_ || pendingFields_ > 0); }

void RecordDocument::SetPendingFields(int count) {
    pendingFields_ = count;
    emit stateChanged();
}

std::optional<file_access::FileError> RecordDocument::ReadTypeList(const QString& path) {
    auto read = ReadTypeListFile(path);
    if (auto* error = std::get_if<file_access::FileError>(&read)) return std::move(*error);
    typeNames_ = std::move(std::get<std::vector<std::string>>(read));
    namesRead_ = true;
    return std::nullopt;
}

std::optional<file_access::FileError> RecordDocument::Read(const QString& path) {
    auto read = ReadRecordFile(path);
    if (auto* error = std::get_if<file_access::FileError>(&read)) return std::move(*error);
    row_ = std::get<RecordRow>(read);
    savedRow_ = row_;
    hasRecord_ = true;
    path_ = path;
    history_.clear();
    emit stateChanged();
    return std::nullopt;
}

// Undo and redo put a row back; the first redo finds the window showing it already.
void RecordDocument::WriteBack(const RecordRow& row) {
    if (row == row_) return;
    history_.push(new document_base::EditCommand<RecordRow>(row_, row, [this](const RecordRow& value, bool alreadyShown) {
        row_ = value;
        emit rowChanged(alreadyShown);
        emit stateChanged();
    }));
}

std::variant<FileHead, SaveRefusal> RecordDocument::CheckSave(const BoxTexts& boxTexts) const {
    return BuildFileHead(row_, boxTexts);
}

std::optional<file_access::FileError> RecordDocument::Save(const QString& path) {
    const std::variant<FileHead, SaveRefusal> head = BuildFileHead(row_);
    if (const auto* refusal = std::get_if<SaveRefusal>(&head)) {
        const QString reason = QString::fromStdString(refusal->reason);
        return file_access::FileError{reason, reason};
    }
    if (std::optional<file_access::FileError> error = PatchRecordFile(path, std::get<FileHead>(head))) return error;
    savedRow_ = row_;
    path_ = path;
    emit saved(path);
    emit stateChanged();
    return std::nullopt;
}

}  // namespace target_model
