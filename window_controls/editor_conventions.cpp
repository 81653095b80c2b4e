/*
 * Sets up the parts every editor window shares: menu actions whose shortcuts work across the
 * window and show in tooltips, undo and redo actions made by a QUndoStack, Quit, a fixed-height
 * status line, the title, and a check of dropped files. The undo and redo key lists are defined
 * once. They are used both for the actions and for the filter that keeps text boxes from claiming
 * those keys.
 */
#include "editor_conventions.h"

#include <QAction>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QUndoStack>
#include <QUrl>
#include <QWidget>

namespace window_controls {
namespace {

// Turns down the text box's claim on the undo keys, so that the window's
// shortcuts get them.
class UndoKeysToWindow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A focused widget claims a key through ShortcutOverride. Ignoring that event for undo and
        // redo, and filtering it out, lets the key reach the window's shortcuts instead.
        if (event->type() == QEvent::ShortcutOverride && IsUndoOrRedoKey(static_cast<QKeyEvent*>(event))) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

QList<QKeySequence> UndoKeys() { return {QKeySequence(Qt::CTRL | Qt::Key_Z)}; }

QList<QKeySequence> RedoKeys() { return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}; }

bool IsUndoOrRedoKey(const QKeyEvent* event) {
    // Key and modifiers are matched together, so Ctrl+Shift+Z is a redo and not an undo.
    const QKeySequence pressed(event->keyCombination());
    return UndoKeys().contains(pressed) || RedoKeys().contains(pressed);
}

QAction* AddMenuAction(QWidget* window, QMenu* menu, const char* name, const QString& text, const QList<QKeySequence>& keys,
                       const std::function<void()>& run) {
    auto* action = new QAction(text, window);
    action->setObjectName(name);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // The & only marks a mnemonic, so "&Quit" with Ctrl+Q gets the tooltip "Quit (Ctrl+Q)",
    // written as the platform names it.
    const QString plain = QString(text).remove(QLatin1Char('&'));
    action->setToolTip(keys.isEmpty() ? plain
                                      : QStringLiteral("%1 (%2)").arg(plain, keys.front().toString(QKeySequence::NativeText)));
    // With the window as context, the connection ends when the window is destroyed.
    QObject::connect(action, &QAction::triggered, window, run);
    menu->addAction(action);
    return action;
}

QAction* AddButtonAction(QWidget* window, QMenu* menu, QPushButton* button, const char* name, const QString& text,
                         const QKeySequence& keys) {
    QAction* action = AddMenuAction(window, menu, name, text, {keys}, [button] {
        // A shortcut does nothing while the button is disabled.
        if (button->isEnabled()) button->click();
    });
    button->setToolTip(QStringLiteral("%1 (%2)").arg(button->text().simplified(), keys.toString(QKeySequence::NativeText)));
    return action;
}

void AddUndoActions(QWidget* window, QMenu* menu, QUndoStack* stack, const std::function<bool()>& mayStep) {
    const auto add = [&](QAction* action, const char* name, const QList<QKeySequence>& keys, void (QUndoStack::*step)()) {
        action->setObjectName(name);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        if (mayStep) {
            // The stack connects its action to the step itself; that link is cut so that the step
            // runs only when mayStep agrees.
            QObject::disconnect(action, &QAction::triggered, stack, step);
            QObject::connect(action, &QAction::triggered, window, [stack, step, mayStep] {
                if (mayStep()) (stack->*step)();
            });
        }
        menu->addAction(action);
    };
    add(stack->createUndoAction(window, QStringLiteral("&Undo")), "Undo", UndoKeys(), &QUndoStack::undo);
    add(stack->createRedoAction(window, QStringLiteral("&Redo")), "Redo", RedoKeys(), &QUndoStack::redo);
}

void AddQuitAction(QWidget* window, QMenu* menu) {
    AddMenuAction(window, menu, "Quit", QStringLiteral("&Quit"), {QKeySequence(Qt::CTRL | Qt::Key_Q)},
                  [window] { window->close(); });
}

QLabel* AddStatusLine(QMainWindow* window) {
    constexpr int Lines = 3;
    auto* line = new QLabel(window);
    line->setObjectName("StatusLine");
    line->setWordWrap(true);
    line->setTextFormat(Qt::PlainText);
    // With a line spacing of 16 pixels, the label is 3 * 16 + 2 = 50 pixels high.
    line->setFixedHeight(Lines * line->fontMetrics().lineSpacing() + 2);
    QStatusBar* bar = window->statusBar();
    bar->addWidget(line, 1);
    bar->setSizeGripEnabled(false);
    // The bar is fixed at its height with the label inside, so the bar never changes height
    // either.
    bar->setFixedHeight(bar->sizeHint().height());
    return line;
}

void LeaveUndoKeysToWindow(QWidget* box) { box->installEventFilter(new UndoKeysToWindow(box)); }

void ShowFileInTitle(QWidget* window, const QString& program, const QString& path, bool edits) {
    const QString marker = edits ? QStringLiteral("[*]") : QString();
    // Without a path the title is the program plus any marker; Qt shows the [*] placeholder as an
    // asterisk only while the window is modified.
    if (path.isEmpty()) return window->setWindowTitle(program + marker);
    window->setWindowTitle(QStringLiteral("%1%2 - %3").arg(QFileInfo(path).fileName(), marker, program));
}

DroppedPath OneLocalPath(const QMimeData* data) {
    const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
    // No data, and a drop without URLs, both give this same refusal.
    if (urls.isEmpty()) return {std::nullopt, QStringLiteral("Not read: drop one file or folder from this computer.")};
    if (urls.size() > 1) {
        return {std::nullopt, QStringLiteral("Not read: %1 items were dropped; drop one file at a time.").arg(urls.size())};
    }
    if (!urls.front().isLocalFile()) {
        return {std::nullopt, QStringLiteral("Not read: %1 is not a file on this computer.").arg(urls.front().toString())};
    }
    return {urls.front().toLocalFile(), {}};
}

}  // namespace window_controls
