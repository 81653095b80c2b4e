#pragma once
// What the target-model editor edits: the record row of one TModXYZ.dat file,
// the copy last read or saved, the typed values the window holds that are not
// in the row, the type list, and the history of write-backs.

#include "file_error.h"
#include "record_layout.h"

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace target_model {

class RecordDocument : public QObject {
    Q_OBJECT
public:
    explicit RecordDocument(QObject* parent = nullptr);

    [[nodiscard]] const RecordRow& Row() const { return row_; }
    [[nodiscard]] bool HasRecord() const { return hasRecord_; }
    [[nodiscard]] const QString& Path() const { return path_; }  // the file read, or last saved to
    [[nodiscard]] bool NamesRead() const { return namesRead_; }
    [[nodiscard]] const std::vector<std::string>& TypeNames() const { return typeNames_; }
    [[nodiscard]] QUndoStack& History() { return history_; }

    // Unsaved: the row differs from the copy last read or saved, or typed values are not in it.
    [[nodiscard]] bool IsModified() const;
    [[nodiscard]] bool RowIsSaved() const { return row_ == savedRow_; }
    [[nodiscard]] int PendingFields() const { return pendingFields_; }
    // How many of the window's fields hold text that Enter has not put into the row.
    void SetPendingFields(int count);

    // Reads the type list; a failure leaves the names as they were.
    std::optional<file_access::FileError> ReadTypeList(const QString& path);
    // Reads a record, which starts a fresh history; a failure leaves everything as it was.
    std::optional<file_access::FileError> Read(const QString& path);
    // Puts a written-back row into the record as one step of the history, if it changes it.
    void WriteBack(const RecordRow& row);
    // The row as the file's head, or why it cannot be stored, quoting the boxes' texts.
    [[nodiscard]] std::variant<FileHead, SaveRefusal> CheckSave(const BoxTexts& boxTexts) const;
    // Patches the row into the file; the copy saved becomes the row.
    std::optional<file_access::FileError> Save(const QString& path);

signals:
    // The row changed through the history; `shown` when the window shows it already (a write-back's own step).
    void rowChanged(bool shown);
    // Anything the unsaved marker depends on may have changed.
    void stateChanged();
    void saved(const QString& path);

private:
    RecordRow row_;
    RecordRow savedRow_;
    bool hasRecord_ = false;
    int pendingFields_ = 0;
    QString path_;
    bool namesRead_ = false;
    std::vector<std::string> typeNames_;
    QUndoStack history_;
};

}  // namespace target_model
