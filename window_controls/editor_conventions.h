#pragma once
// What users expect of any editor window, beyond what its buttons do: keyboard
// shortcuts for the buttons, undo and redo keys, Ctrl+Q to close, and a file
// dropped onto the window.

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QKeyEvent;
class QMimeData;
class QPushButton;
class QUndoStack;
class QWidget;

namespace window_controls {

[[nodiscard]] QList<QKeySequence> UndoKeys();
[[nodiscard]] QList<QKeySequence> RedoKeys();
[[nodiscard]] bool IsUndoOrRedoKey(const QKeyEvent* event);

// The shortcut clicks the button (at once, not animated) wherever the focus is
// in its window; the button's tooltip names it. The caption is left alone.
void GiveShortcut(QPushButton* button, const QKeySequence& keys);

// A shortcut of the window that runs the action.
void AddShortcut(QWidget* window, const QList<QKeySequence>& keys, const std::function<void()>& action);

// Undo and redo of the stack from anywhere in the window, and Ctrl+Q closing it
// (closeEvent asks about unsaved changes).
void AddUndoShortcuts(QWidget* window, QUndoStack* stack);
void AddCloseShortcut(QWidget* window);

// A text box's own undo would take the undo keys first: they go to the window.
void LeaveUndoKeysToWindow(QWidget* box);

// The window's title: the program and the open file's name ("TMod003.dat[*] -
// grelmont 1.0.0"), or the program alone; `[*]` where the tool edits.
void ShowFileInTitle(QWidget* window, const QString& program, const QString& path, bool edits);

// The path of a drop of one local file or folder; otherwise a plain refusal.
struct DroppedPath {
    std::optional<QString> path;
    QString refusal;
};
[[nodiscard]] DroppedPath OneLocalPath(const QMimeData* data);

}  // namespace window_controls
