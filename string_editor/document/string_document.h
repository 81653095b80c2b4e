#pragma once
// What the string editor edits: the string list, the file it came from (or was
// last saved to as a string file), the copy last read or saved, whether the
// window holds edit text not stored in the list, and the history of changes.
// Views follow it through its signals, each change announced before and
// reported after.

#include "file_error.h"
#include "str_format.h"

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <optional>
#include <string>

namespace string_editor {

class StringDocument : public QObject {
    Q_OBJECT
public:
    explicit StringDocument(QObject* parent = nullptr);

    [[nodiscard]] const StringList& Strings() const { return strings_; }
    [[nodiscard]] int RowCount() const { return static_cast<int>(strings_.size()); }
    [[nodiscard]] const QString& Path() const { return path_; }
    // The list came from a string file, or was last saved as one: its own form.
    [[nodiscard]] bool InStringFileForm() const { return inStringFileForm_; }
    [[nodiscard]] QUndoStack& History() { return history_; }

    // Unsaved: the list differs from the copy last read or saved (what the file
    // gives back), or the edit box holds text not stored in it.
    [[nodiscard]] bool IsModified() const { return !ListIsSaved() || pendingEditText_; }
    [[nodiscard]] bool ListIsSaved() const { return strings_ == savedStrings_; }
    [[nodiscard]] bool HasPendingEditText() const { return pendingEditText_; }
    void SetPendingEditText(bool pending);

    struct ReadFacts {
        bool lfLineEndsOnly = false;  // a text file whose lines end in LF only
    };
    // Reads a string or text file, which starts a fresh history; a failure
    // leaves everything as it was.
    file_access::FileResult<ReadFacts> Read(const QString& path);
    // "Edit": the row's string becomes the text, as one step of the history.
    void StoreString(int row, std::string text);
    // Each saves the whole list and gives the bytes written; the copy saved
    // becomes what the file gives back.
    file_access::FileResult<std::size_t> SaveStringFile(const QString& path);
    file_access::FileResult<std::size_t> SaveTextFile(const QString& path);

signals:
    void aboutToReplaceList();
    void listReplaced();
    // The row's string changed through the history; `shown` when the window shows it already ("Edit"'s own step).
    void stringChanged(int row, bool shown);
    // Anything the unsaved marker depends on may have changed.
    void stateChanged();
    void saved(const QString& path);

private:
    StringList strings_;
    StringList savedStrings_;
    QString path_;
    bool inStringFileForm_ = false;
    bool pendingEditText_ = false;
    QUndoStack history_;
};

}  // namespace string_editor
