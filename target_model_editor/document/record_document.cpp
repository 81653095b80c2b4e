#include "record_document.h"

#include "edit_command.h"
#include "file_names.h"
#include "record_merge.h"
#include "target_model_files.h"

#include <QStringList>

namespace target_model {
namespace {

// A field's cells: what one field of a write-back step sets.
struct FieldCells {
    const RecordField* field;
    std::vector<std::string> cells;
};
using FieldSet = std::vector<FieldCells>;

std::vector<std::string> CellsOf(const RecordRow& row, const RecordField& field) {
    const auto* const first = row.begin() + field.column;
    return {first, first + FieldByteCount(field)};
}

QString FromText(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// "Armor 6 → 7", or "Armor 6 → 7, Width 1 → 2", or "5 fields".
QString StepText(const RecordRow& before, const RecordRow& after, const FieldSet& changed) {
    if (changed.size() > 3) return QStringLiteral("%1 fields").arg(changed.size());
    QStringList parts;
    for (const FieldCells& change : changed) {
        parts << QStringLiteral("%1 %2 → %3")
                     .arg(QLatin1String(change.field->name), FromText(FieldDisplayText(before, *change.field)),
                          FromText(FieldDisplayText(after, *change.field)));
    }
    return parts.join(QStringLiteral(", "));
}

}  // namespace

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
    auto read = ReadRecordBytes(path);
    if (auto* error = std::get_if<file_access::FileError>(&read)) return std::move(*error);
    TakeBytes(std::get<RecordBytes>(read));
    hasRecord_ = true;
    path_ = path;
    history_.clear();
    emit stateChanged();
    return std::nullopt;
}

void RecordDocument::TakeBytes(const RecordBytes& bytes) {
    for (std::size_t c = 0; c < bytes.size(); ++c) row_[c] = std::to_string(bytes[c]);
    savedRow_ = row_;
    base_ = bytes;
}

// A step holds the cells of the fields it changed, and puts back those alone:
// what came into the other fields since stays.
void RecordDocument::WriteBack(const RecordRow& row) {
    FieldSet before;
    FieldSet after;
    for (const RecordField& field : RecordFields()) {
        std::vector<std::string> old = CellsOf(row_, field);
        std::vector<std::string> now = CellsOf(row, field);
        if (old == now) continue;
        before.push_back({&field, std::move(old)});
        after.push_back({&field, std::move(now)});
    }
    if (after.empty()) return;
    const QString text = StepText(row_, row, after);
    history_.push(new document_base::EditCommand<FieldSet>(
        std::move(before), std::move(after),
        [this](const FieldSet& fields, bool alreadyShown) {
            for (const FieldCells& field : fields)
                std::copy(field.cells.begin(), field.cells.end(), row_.begin() + field.field->column);
            emit rowChanged(alreadyShown);
            // Back where the file was read or saved: it shows what the file holds now.
            if (row_ == savedRow_) Rebase();
            emit stateChanged();
        },
        text));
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
    const RecordBytes bytes = RecordBytesOf(std::get<FileHead>(head));
    const bool fileRead = hasRecord_ && file_access::SameFile(path, path_);
    const PatchReport report =
        PatchRecordFiles({{path, fileRead ? std::optional(base_) : std::nullopt, bytes, {}, {}}}, PatchMode::EachFile);
    if (!report.failures.isEmpty()) return file_access::FileError{report.failures.front(), report.failures.front()};

    // What others changed in the file comes into the row; the rest of it stays as typed.
    const RecordBytes written = RecordBytesOf(report.patched.front().after);
    const RecordRow before = row_;
    for (std::size_t c = 0; c < written.size(); ++c) {
        if (written[c] != bytes[c]) row_[c] = std::to_string(written[c]);
    }
    savedRow_ = row_;
    base_ = written;
    path_ = path;
    if (row_ != before) emit takenIn(before);
    emit saved(path);
    emit stateChanged();
    return std::nullopt;
}

void RecordDocument::TakeIn(const QString& path) {
    if (!hasRecord_ || !file_access::SameFile(path, path_)) return;
    Rebase();
    emit stateChanged();
}

// With nothing unsaved the row becomes what the file holds. With changes, the
// values others changed and the record did not come in, and the file becomes
// the base; where both changed a value, or the row holds a cell that is no
// byte, everything stays, and the next save says what differs.
void RecordDocument::Rebase() {
    auto read = ReadRecordBytes(path_);
    if (!std::holds_alternative<RecordBytes>(read)) return;
    const RecordBytes& disk = std::get<RecordBytes>(read);
    const RecordRow before = row_;
    const RecordRow savedBefore = savedRow_;
    if (row_ == savedRow_) {
        TakeBytes(disk);
    } else {
        const std::variant<FileHead, SaveRefusal> head = BuildFileHead(row_);
        if (!std::holds_alternative<FileHead>(head)) return;
        const RecordBytes ours = RecordBytesOf(std::get<FileHead>(head));
        const RecordMerge merge = MergeRecord(base_, ours, disk);
        if (!merge.conflicts.empty()) return;
        // The row's own changes now stand against what the file holds.
        for (std::size_t c = 0; c < disk.size(); ++c) {
            if (merge.merged[c] != ours[c]) row_[c] = std::to_string(merge.merged[c]);
            savedRow_[c] = std::to_string(disk[c]);
        }
        base_ = disk;
    }
    if (row_ != before || savedRow_ != savedBefore) emit takenIn(before);
}

}  // namespace target_model
