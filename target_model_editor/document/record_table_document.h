#pragma once
// What the record table edits: the TModXYZ.dat files of one folder as rows, the
// bytes each file held when it was last read or saved, and the history of
// edits and imports, each a set of field changes. Saving patches every changed
// file in place.

#include "file_error.h"
#include "record_merge.h"
#include "record_table.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUndoStack>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace target_model {

class RecordTableDocument : public QObject {
    Q_OBJECT
public:
    explicit RecordTableDocument(QObject* parent = nullptr);

    [[nodiscard]] const QString& Folder() const { return folder_; }
    [[nodiscard]] const std::vector<RecordFileRow>& Rows() const { return rows_; }
    // What the row's file held when last read or saved: what a save compares the row with.
    [[nodiscard]] const std::optional<RecordBytes>& SavedBytes(std::size_t row) const { return savedBytes_[row]; }
    // Bytes 0 to 73 as the row's file held them when last read or saved: the
    // Base an export gives the row. Only for a row that holds a record.
    [[nodiscard]] FileHead BaseOf(std::size_t row) const { return FileHeadOf(savedHeaders_[row], *savedBytes_[row]); }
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

    struct ImportReport {
        std::size_t rows = 0;            // rows whose values changed
        std::size_t values = 0;          // values changed
        bool readAsWindows1252 = false;  // the file was not UTF-8
        QString baseNote;                // what a CSV without a Base means for its values
    };
    // A CSV file's changes as one step of the history; or why none is taken.
    // Rows with a Base change only what differs from it, put onto what the
    // table holds now; a value both changed to different values stops the
    // import.
    std::variant<ImportReport, QString> Import(const QString& path);

    // A file of the folder written by someone else (grelmont's window): a row
    // with no change shows what it holds now; a changed row keeps its values,
    // takes in what the other changed elsewhere, and its next save puts them
    // onto what the file holds.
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
    struct FieldChange {
        std::size_t row;
        const RecordUnit* unit;
        RecordBytes bytes;  // the row's bytes with the field's value; only the field's are put in place
    };
    using FieldChanges = std::vector<FieldChange>;
    void PushFieldChanges(FieldChanges before, FieldChanges after, const QString& text);
    void SetBytes(std::size_t row, const std::optional<RecordBytes>& bytes);
    void Rebase(std::size_t row);

    QString folder_;
    std::vector<RecordFileRow> rows_;
    std::vector<std::optional<RecordBytes>> savedBytes_;
    std::vector<Header> savedHeaders_;
    QUndoStack history_;
};

}  // namespace target_model
