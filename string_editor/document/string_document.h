#pragma once
// What the string editor edits: the string list, the file it came from (or was
// last saved to as a string file), what the files it read or saved hold,
// whether the window holds edit text not stored in the list, and the history
// of changes. Views follow it through its signals, each change announced
// before and reported after.

#include "file_error.h"
#include "str_format.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace string_editor {

class StringDocument : public QObject {
    Q_OBJECT
public:
    explicit StringDocument(QObject* parent = nullptr);

    [[nodiscard]] const StringList& Strings() const { return strings_; }
    [[nodiscard]] int RowCount() const { return static_cast<int>(strings_.size()); }
    // The string file form's data size of the list: 4 a string plus its length
    // and its terminator; kept up to date with each change, not recounted.
    [[nodiscard]] std::size_t DataSize() const { return dataSize_; }
    [[nodiscard]] const QString& Path() const { return path_; }
    // The list came from a string file, or was last saved as one: its own form.
    [[nodiscard]] bool InStringFileForm() const { return inStringFileForm_; }
    [[nodiscard]] QUndoStack& History() { return history_; }
    [[nodiscard]] const QUndoStack& History() const { return history_; }

    // Unsaved: the list differs from what the file it was last read from or
    // saved to gives back (a list of no file from the empty list), or the edit
    // box holds text not stored in it.
    [[nodiscard]] bool IsModified() const { return !ListIsSaved() || pendingEditText_; }
    [[nodiscard]] bool ListIsSaved() const;
    // The file the list was last read from or saved to, in either form; none for a new list.
    [[nodiscard]] const QString& SavedPath() const { return savedPath_; }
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
    // A string from elsewhere (another table) into the row, one step named
    // `step`; the window shows it as it shows a string undo puts back.
    void TakeString(int row, std::string text, const QString& step);

    // Row changes, each one step of the history, named for the Undo and Redo
    // menu items ("Insert row 13"). Rows are counted from 0.
    void InsertRows(int at, StringList strings, const QString& text = {});
    // Any rows, each once, in any order.
    void RemoveRows(std::vector<int> rows);
    // The rows, each once, one place up (-1) or down (+1), keeping their order;
    // none may be the first (or last) row.
    void MoveRows(std::vector<int> rows, int by);
    // The list becomes the strings (an import, `text` naming it); the file and the saved copy stay.
    void ReplaceStrings(StringList strings, const QString& text);
    // An empty list of no file; undo brings the list before back, with its file.
    void StartNewList();
    // Each saves the whole list and gives the bytes written; the copy saved
    // becomes what the file gives back.
    file_access::FileResult<std::size_t> SaveStringFile(const QString& path);
    file_access::FileResult<std::size_t> SaveTextFile(const QString& path);

signals:
    void aboutToReplaceList();
    void listReplaced();
    void aboutToInsertRows(int first, int count);
    void rowsInserted();
    void aboutToRemoveRows(int first, int count);
    void rowsRemoved();
    // Rows first to last go before row `destination` (counted before the move).
    void aboutToMoveRows(int first, int last, int destination);
    void rowsMoved();
    // Undo or redo changed rows: the rows to show selected; `shown` on a step's first redo.
    void rowsChangedByHistory(const QList<int>& rows, bool shown);
    // The row's string changed through the history; `shown` when the window shows it already ("Edit"'s own step).
    void stringChanged(int row, bool shown);
    // Anything the unsaved marker depends on may have changed.
    void stateChanged();
    void saved(const QString& path);

private:
    // What a new list changes.
    struct ListState {
        StringList strings;
        QString path;
        QString savedPath;
        bool inStringFileForm = false;
    };
    void SetState(const ListState& state);
    void PushString(int row, std::string text, const QString& step, bool shownAlready);
    void InsertAt(int at, const StringList& strings);
    void RemoveBlock(int first, int count);
    void MoveBlock(int first, int last, int by);
    void StepDone(const QList<int>& rows, bool shown);

    StringList strings_;
    // What each file read or saved holds, as far as this document knows: what
    // reading it gives back. It stays outside the history, as the files do.
    std::map<QString, StringList> fileContents_;
    QString savedPath_;
    std::size_t dataSize_ = 0;
    QString path_;
    bool inStringFileForm_ = false;
    bool pendingEditText_ = false;
    // Changes of the list or of what its file holds, counted; and what ListIsSaved found at which count.
    std::uint64_t version_ = 0;
    mutable std::uint64_t savedAt_ = UINT64_MAX;
    mutable bool listSaved_ = true;
    QUndoStack history_;
};

}  // namespace string_editor
