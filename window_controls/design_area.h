#pragma once
// A window's inner area, laid out in twips at the size of its design, which is
// also the smallest it can be. As the window grows, each control it follows
// keeps its distances to the edges it is anchored to: it grows, moves, or stays.

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <vector>

namespace window_controls {

class DesignArea : public QWidget {
    Q_OBJECT
public:
    enum Anchor { Stays = 0, GrowsRight = 1, GrowsDown = 2, MovesRight = 4, MovesDown = 8 };

    DesignArea(int widthTwips, int heightTwips, QWidget* parent);

    // The control's place now is its place at the design size.
    void Follow(QWidget* control, int anchors);
    // How much larger than the design the area is now.
    [[nodiscard]] QSize Growth() const { return size() - design_; }
    [[nodiscard]] QSize sizeHint() const override { return design_; }

signals:
    void resized();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Followed {
        QPointer<QWidget> control;
        QRect place;
        int anchors;
    };
    QSize design_;
    std::vector<Followed> followed_;
};

}  // namespace window_controls
