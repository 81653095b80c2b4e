#pragma once
// Places widgets by the twips of the window design.

#include "twips.h"

#include <QWidget>

namespace window_controls {

inline void PlaceTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(common::TwipsToPixels(left), common::TwipsToPixels(top), common::TwipsToPixels(width),
                        common::TwipsToPixels(height));
}

// For labels that size themselves to their text: only the corner is given.
inline void MoveTwips(QWidget* widget, int left, int top) {
    widget->move(common::TwipsToPixels(left), common::TwipsToPixels(top));
}

}  // namespace window_controls
