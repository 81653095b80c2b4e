#pragma once
// What the target-model editor edits: the record row of one TModXYZ.dat file,
// the copy last read or saved and the bytes the file then held, the typed
// values the window holds that are not in the row, the type list, and the
// history of write-backs, each a change of the fields it changed.

#include "file_error.h"
#include "record_layout.h"
#include "record_table.h"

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
    // The bytes the file held when the record was read or last saved: what a
    // save to it compares the record with.
    [[nodiscard]] const RecordBytes& Base() const { return base_; }
    [[nodiscard]] bool NamesRead() const { return namesRead_; }
    [[nodiscard]] const std::vector<std::string>& TypeNames() const { return typeNames_; }
    [[nodiscard]] QUndoStack& History() { return history_; }

    // Unsaved: the row differs from the copy last read or saved, or typed values are not in it.
    [[nodiscard]] bool IsModified() const;
    [[nodiscard]] bool RowIsSaved() const { return row_ == savedRow_; }
    // The row as last read, saved or taken in.
    [[nodiscard]] const RecordRow& SavedRow() const { return savedRow_; }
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
    // Patches the row into the file. Into the file the record came from, only
    // what changed since it was read or saved goes, onto what the file holds
    // now, and what others changed there comes into the row; another file
    // takes the whole record. The copy saved becomes the row.
    std::optional<file_access::FileError> Save(const QString& path);
    // Another editor saved the file: with nothing unsaved, the record becomes
    // what the file holds; with changes, it keeps them, takes in what the
    // other changed elsewhere, and its next save puts them onto the file.
    void TakeIn(const QString& path);

signals:
    // The row changed through the history; `shown` when the window shows it already (a write-back's own step).
    void rowChanged(bool shown);
    // What a file held came into the row or the copy saved; `before` is the row as it was.
    void takenIn(const target_model::RecordRow& before);
    // Anything the unsaved marker depends on may have changed.
    void stateChanged();
    void saved(const QString& path);

private:
    void TakeBytes(const RecordBytes& bytes);
    void Rebase();

    RecordRow row_;
    RecordRow savedRow_;
    RecordBytes base_{};
    bool hasRecord_ = false;
    int pendingFields_ = 0;
    QString path_;
    bool namesRead_ = false;
    std::vector<std::string> typeNames_;
    QUndoStack history_;
};

}  // namespace target_model
