#pragma once
// Places widgets by the twips of the window design.

#include "twips.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace window_controls {

inline void PlaceTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(common::TwipsToPixels(left), common::TwipsToPixels(top), common::TwipsToPixels(width),
                        common::TwipsToPixels(height));
}

// For captions (labels, check boxes, buttons): the design's place, widened where
// this machine's font needs more room, so that no caption is cut.
inline void PlaceCaptionTwips(QWidget* widget, int left, int top, int width, int height) {
    PlaceTwips(widget, left, top, width, height);
    QSize hint = widget->sizeHint();
    if (const auto* button = qobject_cast<QPushButton*>(widget)) {
        // A push button's size hint has a style minimum far wider than its caption.
        hint.setWidth(button->fontMetrics().horizontalAdvance(button->text()) + 8);
    }
    if (hint.width() > widget->width()) widget->resize(hint.width(), widget->height());
    if (hint.height() > widget->height()) widget->resize(widget->width(), hint.height());
}

// The design's captions were set in a narrow 8 point face; a 10-pixel font and
// a tight check-box gap keep them within the design's places.
inline void UseDesignFont(QWidget* window) {
    // A style sheet, as the desktop theme may set fonts per widget class.
    window->setStyleSheet(QStringLiteral("QWidget { font-size: 10px; } QCheckBox { spacing: 2px; }"));
}

// For labels that size themselves to their text: only the corner is given.
inline void MoveTwips(QWidget* widget, int left, int top) {
    widget->move(common::TwipsToPixels(left), common::TwipsToPixels(top));
}

// Sets the text of a label that sizes itself to its text.
inline void SetAutoText(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

// The same for a label whose text may run past the window's edge (a path, a
// name): its tooltip then holds the whole text.
inline void SetAutoTextWithTip(QLabel* label, const QString& text) {
    SetAutoText(label, text);
    const QWidget* area = label->parentWidget();
    const bool clipped = area && label->geometry().right() >= area->width();
    label->setToolTip(clipped ? text : QString());
}

}  // namespace window_controls
