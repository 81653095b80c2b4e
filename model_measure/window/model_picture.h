#pragma once
// The model picture: four panes, the nodes seen along each axis (X across and Y
// up, X across and Z up, Z across and Y up) at one scale, with their bounds,
// lengths, origin and a scale bar, and a view of all three axes that the user
// turns by dragging. The selected node is drawn highlighted in every pane. The
// geometry is picture_geometry's; this widget paints it and forwards events.

#include "picture_geometry.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

namespace model_measure {

class ModelPicture : public QWidget {
    Q_OBJECT
public:
    static constexpr int TurnedPane = 3;   // panes 0 to 2 are the OrthoViews
    static constexpr double HitReach = 5;  // pixels from a dot that still hit it
    static const QColor NodeColour;
    static const QColor HighlightColour;

    explicit ModelPicture(QWidget* parent = nullptr);

    // No nodes shows "No nodes" in every pane.
    void SetNodes(std::vector<NodeRecord> nodes);
    // -1 for none.
    void SetSelectedNode(int node);
    [[nodiscard]] int SelectedNode() const { return selected_; }

    [[nodiscard]] QRect PaneRect(int pane) const;
    [[nodiscard]] const PaneTransform& ViewTransform(int view) const { return transforms_[static_cast<std::size_t>(view)]; }
    // The node whose dot is nearest the point, within reach.
    [[nodiscard]] std::optional<int> NodeAt(QPoint point) const;

signals:
    void nodeClicked(int node);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    [[nodiscard]] int PaneAt(QPoint point) const;
    [[nodiscard]] PaneSize OnePaneSize() const;
    void FitOrthoViews();
    void Reproject();
    void RenderBase();
    void PaintOrthoPane(QPainter& painter, int view) const;
    void PaintTurnedPane(QPainter& painter) const;
    void PaintSelection(QPainter& painter) const;

    std::vector<NodeRecord> nodes_;
    std::array<AxisBounds, 3> bounds_{};
    std::array<PaneTransform, 3> transforms_{};
    TurnedFrame turnedFrame_;
    Turn turn_;
    std::array<std::vector<PanePoint>, 4> projected_;  // each node in each pane, pane coordinates
    QImage base_;                                      // everything but the selection, drawn again only when it changes
    bool baseStale_ = true;
    QSize fittedSize_;
    int selected_ = -1;

    std::optional<QPoint> pressedAt_;
    QPoint lastDragAt_;
    int dragPane_ = -1;
    bool dragged_ = false;
};

}  // namespace model_measure
