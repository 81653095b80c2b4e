#pragma once
// A label that reports clicks and double-clicks, for captions that act as buttons.

#include <QLabel>
#include <QMouseEvent>

namespace window_controls {

class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
        QLabel::mouseReleaseEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) emit doubleClicked();
        QLabel::mouseDoubleClickEvent(event);
    }
};

}  // namespace window_controls
