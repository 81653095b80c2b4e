/*
 * Holds the editable string list and sends every edit through the undo history: each public edit
 * pushes an EditCommand or StepCommand whose redo and undo call SetState, InsertAt, RemoveBlock or
 * MoveBlock. Those emit signals before and after the change, bump version_ and keep dataSize_ in
 * step, and StepDone names the affected rows. fileContents_ keeps, per path, the list last read
 * from or saved to it, which ListIsSaved compares with the current list.
 */
#include "string_document.h"

#include "edit_command.h"
#include "step_command.h"
#include "string_files.h"

#include <algorithm>
#include <memory>

namespace string_editor {
namespace {

// Rows sorted, as runs of neighbours: {first, last} each.
std::vector<std::pair<int, int>> Blocks(std::vector<int> rows) {
    // {7, 5, 6, 9} gives {5, 7} and {9, 9}.
    std::sort(rows.begin(), rows.end());
    std::vector<std::pair<int, int>> blocks;
    for (int row : rows) {
        if (!blocks.empty() && blocks.back().second + 1 == row) {
            blocks.back().second = row;
        } else {
            blocks.emplace_back(row, row);
        }
    }
    return blocks;
}

// "row 5", "rows 5 to 7", counted from 1.
QString RowsText(int first, int count) {
    return count == 1 ? QStringLiteral("row %1").arg(first + 1)
                      : QStringLiteral("rows %1 to %2").arg(first + 1).arg(first + count);
}

QList<int> Rows(int first, int count) {
    QList<int> rows;
    for (int row = first; row < first + count; ++row) rows << row;
    return rows;
}

}  // namespace

StringDocument::StringDocument(QObject* parent) : QObject(parent) {}

// Asked after every change of the window's state, it compares the whole list only once per change of it.
bool StringDocument::ListIsSaved() const {
    // Every change bumps version_, so a matching savedAt_ means the cached answer still holds.
    if (savedAt_ == version_) return listSaved_;
    const auto file = fileContents_.find(savedPath_);
    // With no contents recorded for savedPath_, only an empty list counts as saved.
    listSaved_ = file == fileContents_.end() ? strings_.empty() : strings_ == file->second;
    savedAt_ = version_;
    return listSaved_;
}

void StringDocument::SetPendingEditText(bool pending) {
    pendingEditText_ = pending;
    emit stateChanged();
}

// A read error leaves the document untouched; on success the file's list is recorded as that
// path's saved contents before being shown, and the history is cleared so undo cannot reach the
// previous list.
file_access::FileResult<StringDocument::ReadFacts> StringDocument::Read(const QString& path) {
    auto read = ReadStringListFile(path);
    if (auto* error = std::get_if<file_access::FileError>(&read)) return std::move(*error);
    auto& file = std::get<StringListFile>(read);
    const bool lfOnly = file.lfLineEndsOnly;
    fileContents_[path] = file.strings;
    SetState({std::move(file.strings), path, path, file.stringFileForm});
    history_.clear();
    emit stateChanged();
    return ReadFacts{lfOnly};
}

// Undo and redo put a string back; the first redo of "Edit" finds the window showing it already.
void StringDocument::StoreString(int row, std::string text) {
    PushString(row, std::move(text), QStringLiteral("Edit %1").arg(RowsText(row, 1)), true);
}

void StringDocument::TakeString(int row, std::string text, const QString& step) { PushString(row, std::move(text), step, false); }

void StringDocument::PushString(int row, std::string text, const QString& step, bool shownAlready) {
    const std::string& before = strings_[static_cast<std::size_t>(row)];
    // An unchanged string pushes no step; row must be a valid index, as nothing here checks it.
    if (text == before) return;
    history_.push(new document_base::EditCommand<std::string>(
        before, std::move(text),
        [this, row, shownAlready](const std::string& value, bool firstRedo) {
            std::string& string = strings_[static_cast<std::size_t>(row)];
            ++version_;
            // dataSize_ moves by the difference in length: a 10-byte string replaced by 14 bytes
            // adds 4.
            dataSize_ = dataSize_ - string.size() + value.size();
            string = value;
            // The second argument is true only on the first redo of a StoreString.
            emit stringChanged(row, firstRedo && shownAlready);
            emit stateChanged();
        },
        step));
}

void StringDocument::InsertRows(int at, StringList strings, const QString& text) {
    const int count = static_cast<int>(strings.size());
    // With no text, two strings at index 4 are named "Insert rows 5 to 6".
    const QString step = text.isEmpty() ? QStringLiteral("Insert %1").arg(RowsText(at, count)) : text;
    history_.push(new document_base::StepCommand(
        [this, at, strings = std::move(strings)](bool firstRedo) {
            InsertAt(at, strings);
            StepDone(Rows(at, static_cast<int>(strings.size())), firstRedo);
        },
        [this, at, count] {
            RemoveBlock(at, count);
            // After undo the row now at the insert position is reported, or none if the insert was
            // at the end.
            StepDone(at < RowCount() ? QList<int>{at} : QList<int>{}, false);
        },
        step));
}

void StringDocument::RemoveRows(std::vector<int> rows) {
    const std::vector<std::pair<int, int>> blocks = Blocks(std::move(rows));
    if (blocks.empty()) return;
    std::size_t count = 0;
    for (const auto& [first, last] : blocks) count += static_cast<std::size_t>(last - first + 1);
    const QString step = count == 1 ? QStringLiteral("Delete %1").arg(RowsText(blocks.front().first, 1))
                                    : QStringLiteral("Delete %1 rows").arg(count);
    std::vector<StringList> removed;
    removed.reserve(blocks.size());
    for (const auto& [first, last] : blocks) {
        // Each block's strings are copied now, while the list still holds them, for undo to put
        // back.
        removed.emplace_back(strings_.begin() + first, strings_.begin() + last + 1);
    }
    history_.push(new document_base::StepCommand(
        [this, blocks](bool firstRedo) {
            // Blocks go last to first so earlier indices stay valid: removing {2, 3} first would
            // shift row 6 to 4.
            for (std::size_t i = blocks.size(); i-- > 0;) RemoveBlock(blocks[i].first, blocks[i].second - blocks[i].first + 1);
            // Reports the first removed index clamped to the new last row, or none when the list
            // is empty.
            const int next = std::min(blocks.front().first, RowCount() - 1);
            StepDone(next >= 0 ? QList<int>{next} : QList<int>{}, firstRedo);
        },
        [this, blocks, removed] {
            QList<int> restored;
            for (std::size_t i = 0; i < blocks.size(); ++i) {
                // Reinserting in ascending order puts each block at its old index, since every
                // block before it is already back.
                InsertAt(blocks[i].first, removed[i]);
                restored << Rows(blocks[i].first, static_cast<int>(removed[i].size()));
            }
            StepDone(restored, false);
        },
        step));
}

void StringDocument::MoveRows(std::vector<int> rows, int by) {
    const std::vector<std::pair<int, int>> blocks = Blocks(std::move(rows));
    if (blocks.empty()) return;
    const auto move = [this](const std::vector<std::pair<int, int>>& moving, int step) {
        QList<int> moved;
        for (const auto& [first, last] : moving) {
            MoveBlock(first, last, step);
            moved << Rows(first + step, last - first + 1);
        }
        return moved;
    };
    std::vector<std::pair<int, int>> back;
    back.reserve(blocks.size());
    // back holds where each block lands, so undo moves those rows by -by: rows {3, 4} moved by -1
    // come back from {2, 3}.
    for (const auto& [first, last] : blocks) back.emplace_back(first + by, last + by);
    // One block names its rows, as in "Move rows 4 to 5 down"; several give "Move rows up" or
    // "Move rows down".
    const QString step =
        QStringLiteral("Move %1 %2")
            .arg(blocks.size() == 1 ? RowsText(blocks.front().first, blocks.front().second - blocks.front().first + 1)
                                    : QStringLiteral("rows"),
                 by < 0 ? QStringLiteral("up") : QStringLiteral("down"));
    history_.push(
        new document_base::StepCommand([this, move, blocks, by](bool firstRedo) { StepDone(move(blocks, by), firstRedo); },
                                       [this, move, back, by] { StepDone(move(back, -by), false); }, step));
}

void StringDocument::ReplaceStrings(StringList strings, const QString& text) {
    history_.push(new document_base::EditCommand<StringList>(
        strings_, std::move(strings),
        [this](const StringList& value, bool alreadyShown) {
            emit aboutToReplaceList();
            strings_ = value;
            ++version_;
            dataSize_ = StrDataSize(strings_);
            emit listReplaced();
            // The command's flag is passed on as whether the window already shows the list.
            StepDone({}, alreadyShown);
        },
        text));
}

// The file changes with the list. Undo and redo each swap the list shown
// with the one put aside, so that a save made on either side stays with it.
void StringDocument::StartNewList() {
    // The aside state starts default-constructed; the first redo shows it and puts the current
    // list with its paths aside, and each later undo or redo exchanges the two.
    auto asideState = std::make_shared<ListState>();
    const auto swap = [this, asideState] {
        ListState shown{strings_, path_, savedPath_, inStringFileForm_};
        SetState(*asideState);
        *asideState = std::move(shown);
    };
    history_.push(new document_base::StepCommand(
        [this, swap](bool firstRedo) {
            swap();
            StepDone({}, firstRedo);
        },
        [this, swap] {
            swap();
            StepDone({}, false);
        },
        QStringLiteral("New list")));
}

// fileContents_ is left alone, so swapping back to a list restores its saved path and with it its
// saved status.
void StringDocument::SetState(const ListState& state) {
    emit aboutToReplaceList();
    strings_ = state.strings;
    path_ = state.path;
    savedPath_ = state.savedPath;
    inStringFileForm_ = state.inStringFileForm;
    ++version_;
    dataSize_ = StrDataSize(strings_);
    emit listReplaced();
}

void StringDocument::InsertAt(int at, const StringList& strings) {
    emit aboutToInsertRows(at, static_cast<int>(strings.size()));
    strings_.insert(strings_.begin() + at, strings.begin(), strings.end());
    ++version_;
    for (const std::string& string : strings) dataSize_ += StringDataSize(string);
    emit rowsInserted();
}

void StringDocument::RemoveBlock(int first, int count) {
    emit aboutToRemoveRows(first, count);
    const auto begin = strings_.begin() + first;
    // Sizes are subtracted before the erase invalidates the iterators.
    for (auto it = begin; it != begin + count; ++it) dataSize_ -= StringDataSize(*it);
    strings_.erase(begin, begin + count);
    ++version_;
    emit rowsRemoved();
}

// A block one place up takes the row above it below itself; one place down, the row below above itself.
void StringDocument::MoveBlock(int first, int last, int by) {
    const auto begin = strings_.begin();
    ++version_;
    if (by < 0) {
        emit aboutToMoveRows(first, last, first - 1);
        // Moving up rotates [first - 1, last + 1): first 3 and last 4 turn rows 2, 3, 4 into 3, 4,
        // 2.
        std::rotate(begin + first - 1, begin + first, begin + last + 1);
    } else {
        emit aboutToMoveRows(first, last, last + 2);
        // Moving down rotates [first, last + 2): first 3 and last 4 turn rows 3, 4, 5 into 5, 3,
        // 4.
        std::rotate(begin + first, begin + last + 1, begin + last + 2);
    }
    emit rowsMoved();
}

void StringDocument::StepDone(const QList<int>& rows, bool shown) {
    emit rowsChangedByHistory(rows, shown);
    emit stateChanged();
}

file_access::FileResult<std::size_t> StringDocument::SaveStringFile(const QString& path) {
    auto written = string_editor::SaveStringFile(path, strings_);
    if (std::holds_alternative<file_access::FileError>(written)) return written;
    fileContents_[path] = strings_;
    savedPath_ = path;
    // The version bump makes ListIsSaved compare again against the newly recorded contents.
    ++version_;
    path_ = path;
    inStringFileForm_ = true;
    emit saved(path);
    emit stateChanged();
    return written;
}

// A string holding a CR comes back from the text form split: such a list stays unsaved.
file_access::FileResult<std::size_t> StringDocument::SaveTextFile(const QString& path) {
    auto written = string_editor::SaveTextFile(path, strings_);
    if (std::holds_alternative<file_access::FileError>(written)) return written;
    // Records what reading the text file back would give rather than the list itself, and unlike
    // SaveStringFile leaves path_ and the string file form flag as they were.
    fileContents_[path] = ParseTextForm(BuildTextForm(strings_));
    savedPath_ = path;
    ++version_;
    emit saved(path);
    emit stateChanged();
    return written;
}

}  // namespace string_editor
