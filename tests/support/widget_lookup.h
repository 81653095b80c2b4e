#pragma once
// Finds a window's controls by their object names, failing the test when one is missing.

#include "qstring_print.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QWidget>

template <typename T>
T* FindControl(const QWidget* window, const QString& name) {
    T* widget = window->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
}

inline QString LabelText(const QWidget* window, const QString& name) { return FindControl<QLabel>(window, name)->text(); }

// Data shown in a label is never read as markup.
inline void ExpectLabelsShowPlainText(const QWidget* window) {
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    }
}
