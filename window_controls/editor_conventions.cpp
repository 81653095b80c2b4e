#include "editor_conventions.h"

#include <QAction>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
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
    const QKeySequence pressed(event->keyCombination());
    return UndoKeys().contains(pressed) || RedoKeys().contains(pressed);
}

void AddShortcut(QWidget* window, const QList<QKeySequence>& keys, const std::function<void()>& action) {
    auto* shortcut = new QAction(window);
    shortcut->setShortcuts(keys);
    shortcut->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QAction::triggered, window, action);
    window->addAction(shortcut);
}

void GiveShortcut(QPushButton* button, const QKeySequence& keys) {
    AddShortcut(button->window(), {keys}, [button] {
        if (button->isEnabled()) button->click();
    });
    button->setToolTip(QStringLiteral("%1 (%2)").arg(button->text().simplified(), keys.toString(QKeySequence::NativeText)));
}

void AddUndoShortcuts(QWidget* window, QUndoStack* stack) {
    AddShortcut(window, UndoKeys(), [stack] { stack->undo(); });
    AddShortcut(window, RedoKeys(), [stack] { stack->redo(); });
}

void AddCloseShortcut(QWidget* window) {
    AddShortcut(window, {QKeySequence(Qt::CTRL | Qt::Key_Q)}, [window] { window->close(); });
}

void LeaveUndoKeysToWindow(QWidget* box) { box->installEventFilter(new UndoKeysToWindow(box)); }

void ShowFileInTitle(QWidget* window, const QString& program, const QString& path, bool edits) {
    const QString marker = edits ? QStringLiteral("[*]") : QString();
    if (path.isEmpty()) return window->setWindowTitle(program + marker);
    window->setWindowTitle(QStringLiteral("%1%2 - %3").arg(QFileInfo(path).fileName(), marker, program));
}

DroppedPath OneLocalPath(const QMimeData* data) {
    const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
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
