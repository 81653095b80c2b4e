#pragma once
// What the record table edits: the TModXYZ.dat files of one folder as rows, the
// bytes each file held when it was last read or saved, and the history of
// edits and imports. Saving patches every changed file in place.

#include "file_error.h"
#include "record_table.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUndoStack>
#include <optional>
#include <string>
#include <vector>

namespace target_model {

class RecordTableDocument : public QObject {
    Q_OBJECT
public:
    explicit RecordTableDocument(QObject* parent = nullptr);

    [[nodiscard]] const QString& Folder() const { return folder_; }
    [[nodiscard]] const std::vector<RecordFileRow>& Rows() const { return rows_; }
    [[nodiscard]] QUndoStack& History() { return history_; }
    [[nodiscard]] const QUndoStack& History() const { return history_; }

    // Changed: the bytes differ from what the file held when last read or saved.
    [[nodiscard]] bool IsRowChanged(std::size_t row) const { return rows_[row].bytes != savedBytes_[row]; }
    [[nodiscard]] bool IsFieldChanged(std::size_t row, const RecordField& field) const;
    [[nodiscard]] bool IsModified() const;

    // Reads the folder's files, which starts a fresh history; a folder that
    // cannot be listed leaves everything as it was.
    std::optional<file_access::FileError> Open(const QString& folder, const std::vector<std::string>& typeNames);
    // A typed value for a field of a row, as one step of the history; or why it is not taken.
    std::optional<std::string> SetValue(std::size_t row, const RecordField& field, std::string_view text);
    // A CSV file's changes as one step of the history; or why none is taken.
    std::optional<QString> Import(const QString& path);

    // A file of the folder written by someone else (grelmont's window): the
    // table knows what it holds now, and shows it unless the row has changes.
    void RereadFile(const QString& path);

    struct SaveReport {
        QStringList saved;     // the files patched
        QStringList failures;  // what stopped the others, one message a file
    };
    // Patches every changed file in place; a file that fails stays as it was, and changed.
    SaveReport SaveChanged();

signals:
    void aboutToReset();
    void reset();
    void rowChanged(int row);
    // Anything the unsaved marker depends on may have changed.
    void stateChanged();
    void saved(const QStringList& paths);

private:
    void SetBytes(std::size_t row, const std::optional<RecordBytes>& bytes);

    QString folder_;
    std::vector<RecordFileRow> rows_;
    std::vector<std::optional<RecordBytes>> savedBytes_;
    QUndoStack history_;
};

}  // namespace target_model
