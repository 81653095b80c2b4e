/*
 * Sizes the area to its design in pixels, which is the smallest it may be. On each resize it
 * places every followed control from its design-size geometry plus the area's growth.
 */
#include "design_area.h"

#include "twips.h"

namespace window_controls {

DesignArea::DesignArea(int widthTwips, int heightTwips, QWidget* parent)
    : QWidget(parent), design_(common::TwipsToPixels(widthTwips), common::TwipsToPixels(heightTwips)) {
    setMinimumSize(design_);
    resize(design_);
}

void DesignArea::Follow(QWidget* control, int anchors) { followed_.push_back({control, control->geometry(), anchors}); }

void DesignArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize growth = Growth();
    for (const Followed& each : followed_) {
        // A control deleted since Follow is null here and is skipped.
        if (!each.control) continue;
        // Working from the recorded place, not the current geometry, keeps repeated resizes from
        // adding up.
        QRect place = each.place;
        if (each.anchors & GrowsRight) place.setWidth(place.width() + growth.width());
        if (each.anchors & GrowsDown) place.setHeight(place.height() + growth.height());
        if (each.anchors & MovesRight) place.translate(growth.width(), 0);
        if (each.anchors & MovesDown) place.translate(0, growth.height());
        each.control->setGeometry(place);
    }
    emit resized();
}

}  // namespace window_controls
