#pragma once
// Input a user gives a whole window: a drop of files, and the keys of its
// shortcuts (which reach only the active window).

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QList>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWidget>

// A drop goes to the widget that took the drag's entry, as on a desktop.
inline void DropUrls(QWidget* window, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint centre = window->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
}

inline void ActivateForShortcuts(QWidget* window) {
    window->show();
    QApplication::setActiveWindow(window);
}

// A shortcut pressed where the focus is, as the keyboard sends it.
inline void PressKeys(QWidget* focus, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    focus->setFocus();
    QTest::keyClick(focus, key, modifiers);
}
