#pragma once
// What users expect of any editor window, beyond what its buttons do: its
// actions in a menu bar with their shortcuts, undo and redo, Ctrl+Q to close,
// and a file dropped onto the window.

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QKeyEvent;
class QLabel;
class QMainWindow;
class QMenu;
class QMimeData;
class QPushButton;
class QUndoStack;
class QWidget;

namespace window_controls {

[[nodiscard]] QList<QKeySequence> UndoKeys();
[[nodiscard]] QList<QKeySequence> RedoKeys();
[[nodiscard]] bool IsUndoOrRedoKey(const QKeyEvent* event);

// A window action in one of its menus: a child of the window named `name`,
// whose shortcuts work anywhere in the window and show in the menu and in the
// action's tooltip.
QAction* AddMenuAction(QWidget* window, QMenu* menu, const char* name, const QString& text, const QList<QKeySequence>& keys,
                       const std::function<void()>& run);

// A menu action that clicks the button (at once, not animated) while it is
// enabled; the button's tooltip names the shortcut too. The caption stays.
QAction* AddButtonAction(QWidget* window, QMenu* menu, QPushButton* button, const char* name, const QString& text,
                         const QKeySequence& keys);

// Undo and Redo of the stack, as the stack makes them: named by the step they
// take ("Undo Armor 6 → 7"), greyed when there is none. `mayStep`, when given,
// is asked first and can hold the step back. And Quit (Ctrl+Q), which closes
// the window (closeEvent asks about unsaved changes).
void AddUndoActions(QWidget* window, QMenu* menu, QUndoStack* stack, const std::function<bool()>& mayStep = {});
void AddQuitAction(QWidget* window, QMenu* menu);

// The window's status line ("StatusLine"): a label across its status bar,
// word-wrapped so that a message with a long path shows whole, and three lines
// high from the start, so that no message ever moves a control above it.
QLabel* AddStatusLine(QMainWindow* window);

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
