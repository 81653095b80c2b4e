#pragma once
// Labels that show data show it as it is: a file named "<i>a &amp; b" or a type
// name with "<" in it is never read as markup.

#include <QLabel>
#include <QWidget>

namespace window_controls {

// Every label of the window, captions included, shows its text as plain text.
inline void ShowLabelsAsPlainText(QWidget* window) {
    for (QLabel* label : window->findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
}

}  // namespace window_controls
