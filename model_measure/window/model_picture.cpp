/*
 * Draws the current model's nodes as dots in four panes. Three are fixed views along the axes,
 * sharing one scale and each with its own PaneTransform; the fourth can be turned and zoomed.
 * SetNodes measures the bounds, fits the views and projects every node into pane coordinates in
 * projected_, indexed by pane. Reproject repeats the projection after any pan, zoom or turn.
 * Everything except the selection is drawn into the cached base_ image, rebuilt only when it is
 * marked stale or the size changes; the selection rings are painted over it on each paint. Mouse
 * hits become node numbers through NodeAt and are emitted as nodeClicked.
 */
#include "model_picture.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace model_measure {
namespace {

// The axis names are indexed by Axis value, in the order Y, Z, X.
constexpr std::array<const char*, 3> AxisNames = {"Y", "Z", "X"};
// A press moves at least 3 pixels, by Manhattan distance, before it becomes a drag; smaller
// movements still count as a click.
constexpr double DragStartPixels = 3;
// The turn is in radians per pixel, so a 100-pixel drag turns the view by 1 radian.
constexpr double TurnPerPixel = 0.01;
// One wheel notch has an angleDelta of 120, and 1.0015^120 is about 1.197.
constexpr double ZoomPerWheelStep = 1.0015;  // per eighth of a degree: 1.2 a notch

const QColor PaneBackground(252, 252, 250);
const QColor BoundsColour(120, 120, 120);
const QColor LabelColour(60, 60, 60);
const QColor OriginColour(0, 140, 70);

QString AxisName(Axis axis) { return QString::fromLatin1(AxisNames[static_cast<std::size_t>(axis)]); }

QPointF ToQt(PanePoint point) { return {point.x, point.y}; }

// Only what falls in the pane is drawn: a zoomed view puts far nodes at
// coordinates too large for the painter's fixed-point arithmetic.
void DrawDots(QPainter& painter, const std::vector<PanePoint>& points, const QRectF& pane) {
    std::vector<QPointF> dots;
    dots.reserve(points.size());
    // Dots are kept up to 2 pixels outside the pane, so dots drawn with the 3-pixel pen at the
    // edge show their inner half.
    const QRectF reach = pane.adjusted(-2, -2, 2, 2);
    for (const PanePoint& point : points) {
        if (reach.contains(ToQt(point))) dots.push_back(ToQt(point));
    }
    painter.setPen(QPen(ModelPicture::NodeColour, 3, Qt::SolidLine, Qt::SquareCap));
    painter.drawPoints(dots.data(), static_cast<int>(dots.size()));
}

void DrawNoNodes(QPainter& painter, const QRectF& pane) {
    painter.setPen(LabelColour);
    painter.drawText(pane, Qt::AlignCenter, QStringLiteral("No nodes"));
}

// The bounds of the view with its two lengths along the sides.
void DrawBounds(QPainter& painter, const PaneTransform& transform, const AxisBounds& across, const AxisBounds& up,
                const QRectF& pane) {
    // Sides beyond the pane are moved to just outside it, where the clip hides them.
    const QRectF limit = pane.adjusted(-40, -40, 40, 40);
    // The top-left corner takes up.max because y in the pane grows downward.
    const QPointF topLeft = ToQt(transform.ToPane(across.min, up.max));
    const QPointF bottomRight = ToQt(transform.ToPane(across.max, up.min));
    // Each corner is clamped to 40 pixels beyond the pane. For example, a left side at x = -5000
    // becomes x = -40.
    const QRectF box(
        QPointF(std::clamp(topLeft.x(), limit.left(), limit.right()), std::clamp(topLeft.y(), limit.top(), limit.bottom())),
        QPointF(std::clamp(bottomRight.x(), limit.left(), limit.right()),
                std::clamp(bottomRight.y(), limit.top(), limit.bottom())));
    painter.setPen(QPen(BoundsColour, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    painter.setPen(LabelColour);
    const QFontMetricsF metrics(painter.font());
    const QString acrossText = QString::number(across.length);
    // The across length is centred just below the bottom side.
    painter.drawText(QPointF(box.center().x() - metrics.horizontalAdvance(acrossText) / 2, box.bottom() + metrics.ascent() + 2),
                     acrossText);
    const QString upText = QString::number(up.length);
    painter.save();
    // The up length is drawn rotated -90 degrees, so it reads upward, centred beside the left
    // side.
    painter.translate(box.left() - 4, box.center().y() + metrics.horizontalAdvance(upText) / 2);
    painter.rotate(-90);
    painter.drawText(QPointF(0, 0), upText);
    painter.restore();
}

void DrawOrigin(QPainter& painter, const PaneTransform& transform, const QRectF& pane) {
    const QPointF origin = ToQt(transform.ToPane(0, 0));
    // The origin cross is drawn only when the origin falls inside the pane.
    if (!pane.contains(origin)) return;
    painter.setPen(QPen(OriginColour, 1));
    painter.drawLine(origin - QPointF(6, 0), origin + QPointF(6, 0));
    painter.drawLine(origin - QPointF(0, 6), origin + QPointF(0, 6));
    painter.drawText(origin + QPointF(3, -3), QStringLiteral("0"));
}

void DrawScaleBar(QPainter& painter, double scale, const QRectF& pane) {
    // The length comes from ScaleBarLength in model units. Multiplied by scale it gives the bar's
    // pixel length, drawn ending 10 pixels in from the bottom-right corner.
    const double length = ScaleBarLength(scale, 80);
    const double pixels = length * scale;
    const QPointF right(pane.right() - 10, pane.bottom() - 10);
    const QPointF left = right - QPointF(pixels, 0);
    painter.setPen(QPen(LabelColour, 1));
    painter.drawLine(left, right);
    painter.drawLine(left, left - QPointF(0, 4));
    painter.drawLine(right, right - QPointF(0, 4));
    const QString text = QStringLiteral("%1 units").arg(length);
    const QFontMetricsF metrics(painter.font());
    painter.drawText(QPointF(right.x() - metrics.horizontalAdvance(text), right.y() - 6), text);
}

void DrawCornerText(QPainter& painter, const QRectF& pane, const QString& text) {
    painter.setPen(LabelColour);
    painter.drawText(pane.adjusted(6, 4, -6, -4), Qt::AlignLeft | Qt::AlignTop, text);
}

}  // namespace

const QColor ModelPicture::NodeColour(30, 60, 150);
const QColor ModelPicture::HighlightColour(230, 0, 120);

ModelPicture::ModelPicture(QWidget* parent) : QWidget(parent) {
    setObjectName("ModelPicture");
    // base_ covers the whole widget on every paint, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ModelPicture::SetNodes(std::vector<NodeRecord> nodes) {
    nodes_ = std::move(nodes);
    bounds_ = MeasureBounds(nodes_);
    // A new model starts with no selection and with the turnable view turned back.
    selected_ = -1;
    turn_ = Turn{};
    // The views are fitted before projecting because Reproject uses transforms_ and turnedFrame_.
    FitOrthoViews();
    Reproject();
}

void ModelPicture::SetSelectedNode(int node) {
    // A node outside the current node list counts as -1. Only the overlay changes, so update() is
    // enough, without Reproject.
    const int selected = node >= 0 && node < static_cast<int>(nodes_.size()) ? node : -1;
    if (selected == selected_) return;
    selected_ = selected;
    update();
}

// This is half the widget size as a double; PaneRect uses integer halves. For example, a width of
// 701 gives 350.5 here but a 350-pixel rectangle there.
PaneSize ModelPicture::OnePaneSize() const { return {width() / 2.0, height() / 2.0}; }

// Panes 0 and 1 (the views with X across) on the left, one above the other, so
// that X lines up; pane 2 (Z across, Y up) beside pane 0, so that Y lines up.
QRect ModelPicture::PaneRect(int pane) const {
    const int w = width() / 2;
    const int h = height() / 2;
    switch (pane) {
    case 0: return {0, 0, w, h};
    case 1: return {0, h, w, h};
    case 2: return {w, 0, w, h};
    // Any pane number other than 0, 1 or 2 gets the bottom-right rectangle.
    default: return {w, h, w, h};
    }
}

int ModelPicture::PaneAt(QPoint point) const {
    for (int pane = 0; pane < 4; ++pane) {
        // With an odd size, the last pixel row or column is in no pane. For example, at a width of
        // 701 the panes cover x from 0 to 699, so x = 700 gives -1.
        if (PaneRect(pane).contains(point)) return pane;
    }
    return -1;
}

void ModelPicture::FitOrthoViews() {
    // The fitted size is kept so that resizeEvent can skip a resize to the same size.
    fittedSize_ = size();
    const PaneSize pane = OnePaneSize();
    // One scale serves all three views, so the same length looks the same in every pane.
    const double scale = CommonScale(bounds_, pane);
    for (std::size_t view = 0; view < 3; ++view) transforms_[view] = FitView(bounds_, OrthoViews[view], scale, pane);
    turnedFrame_ = FitTurned(bounds_, pane);
}

void ModelPicture::Reproject() {
    for (std::size_t view = 0; view < 3; ++view) {
        std::vector<PanePoint>& points = projected_[view];
        // Every projection vector is kept the size of nodes_, so a node number that is valid for
        // nodes_ indexes any pane.
        points.resize(nodes_.size());
        for (std::size_t i = 0; i < nodes_.size(); ++i) points[i] = Project(nodes_[i], OrthoViews[view], transforms_[view]);
    }
    std::vector<PanePoint>& turned = projected_[TurnedPane];
    turned.resize(nodes_.size());
    for (std::size_t i = 0; i < nodes_.size(); ++i) turned[i] = ProjectTurned(nodes_[i], turn_, turnedFrame_);
    // Marking base_ stale makes the next paint render it again.
    baseStale_ = true;
    update();
}

std::optional<int> ModelPicture::NodeAt(QPoint point) const {
    const int pane = PaneAt(point);
    if (pane < 0) return std::nullopt;
    // Projected points are pane-local, so the pointer is shifted by the pane's top-left corner
    // first.
    const QPoint local = point - PaneRect(pane).topLeft();
    return NearestPoint(projected_[static_cast<std::size_t>(pane)],
                        {static_cast<double>(local.x()), static_cast<double>(local.y())}, HitReach);
}

void ModelPicture::RenderBase() {
    // The image is in device pixels. With its pixel ratio set, painting into it still uses logical
    // coordinates.
    base_ = QImage(size() * devicePixelRatio(), QImage::Format_RGB32);
    base_.setDevicePixelRatio(devicePixelRatio());
    // This colour shows through the one-pixel strips that each pane rectangle leaves off at its
    // right and bottom, as lines between the panes.
    base_.fill(palette().color(QPalette::Mid));
    QPainter painter(&base_);
    painter.setFont(font());
    for (int view = 0; view < 3; ++view) PaintOrthoPane(painter, view);
    PaintTurnedPane(painter);
    baseStale_ = false;
}

void ModelPicture::PaintOrthoPane(QPainter& painter, int view) const {
    const QRect rect = PaneRect(view).adjusted(0, 0, -1, -1);  // a line between the panes
    painter.save();
    painter.setClipRect(rect);
    painter.fillRect(rect, PaneBackground);
    // After the translation, all drawing uses pane-local coordinates, the same ones as projected_.
    painter.translate(rect.topLeft());
    const QRectF pane(0, 0, rect.width(), rect.height());
    const OrthoView& axes = OrthoViews[static_cast<std::size_t>(view)];
    DrawCornerText(painter, pane, QStringLiteral("%1 across, %2 up").arg(AxisName(axes.across), AxisName(axes.up)));
    if (nodes_.empty()) {
        DrawNoNodes(painter, pane);
    } else {
        const PaneTransform& transform = transforms_[static_cast<std::size_t>(view)];
        DrawOrigin(painter, transform, pane);
        DrawBounds(painter, transform, bounds_[static_cast<std::size_t>(axes.across)], bounds_[static_cast<std::size_t>(axes.up)],
                   pane);
        DrawDots(painter, projected_[static_cast<std::size_t>(view)], pane);
        DrawScaleBar(painter, transform.scale, pane);
    }
    painter.restore();
}

void ModelPicture::PaintTurnedPane(QPainter& painter) const {
    const QRect rect = PaneRect(TurnedPane).adjusted(0, 0, -1, -1);
    painter.save();
    painter.setClipRect(rect);
    painter.fillRect(rect, PaneBackground);
    painter.translate(rect.topLeft());
    const QRectF pane(0, 0, rect.width(), rect.height());
    DrawCornerText(painter, pane, QStringLiteral("X, Y and Z: drag to turn, double-click to turn back"));
    if (nodes_.empty()) {
        DrawNoNodes(painter, pane);
    } else {
        DrawDots(painter, projected_[TurnedPane], pane);
        // Which way each axis runs, from a corner.
        const TurnedFrame axesFrame{{0, 0, 0}, 1, {34, pane.height() - 34}};
        const PanePoint start = ProjectTurned(0, 0, 0, turn_, axesFrame);
        const std::array<std::array<double, 3>, 3> tips = {{{24, 0, 0}, {0, 24, 0}, {0, 0, 24}}};  // Y, Z, X
        painter.setRenderHint(QPainter::Antialiasing);
        for (std::size_t axis = 0; axis < 3; ++axis) {
            // Dividing by turn_.zoom offsets the zoom held in turn_, so the arrows stay 24 pixels
            // long at any zoom.
            const PanePoint end = ProjectTurned(tips[axis][0] / turn_.zoom, tips[axis][1] / turn_.zoom,
                                                tips[axis][2] / turn_.zoom, turn_, axesFrame);
            painter.setPen(QPen(LabelColour, 1));
            painter.drawLine(ToQt(start), ToQt(end));
            painter.drawText(ToQt(end) + QPointF(2, 4), QString::fromLatin1(AxisNames[axis]));
        }
    }
    painter.restore();
}

void ModelPicture::PaintSelection(QPainter& painter) const {
    if (selected_ < 0) return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(HighlightColour, 2));
    painter.setBrush(HighlightColour);
    for (int pane = 0; pane < 4; ++pane) {
        const QRect rect = PaneRect(pane).adjusted(0, 0, -1, -1);
        painter.save();
        painter.setClipRect(rect);
        // selected_ is always -1 or a valid node, because SetSelectedNode checks the range and
        // SetNodes resets it.
        const PanePoint point = projected_[static_cast<std::size_t>(pane)][static_cast<std::size_t>(selected_)];
        const QPointF centre = ToQt(point) + QPointF(rect.topLeft());
        // The highlight is skipped when its centre is more than 10 pixels outside the pane; just
        // outside, the clip shows the part of the ring that falls inside.
        if (!QRectF(rect).adjusted(-10, -10, 10, 10).contains(centre)) {
            painter.restore();
            continue;
        }
        painter.drawEllipse(centre, 4, 4);
        // A filled dot with an unfilled ring around it; the brush is restored for the next pane.
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, 8, 8);
        painter.setBrush(HighlightColour);
        painter.restore();
    }
}

void ModelPicture::paintEvent(QPaintEvent* /*event*/) {
    // Besides the stale flag, a change in size or pixel ratio, such as moving the window to
    // another screen, makes a new base.
    if (baseStale_ || base_.size() != size() * devicePixelRatio()) RenderBase();
    QPainter painter(this);
    painter.drawImage(0, 0, base_);
    PaintSelection(painter);
}

// Qt may send a resize of the same size (a hidden widget's grab does): the
// views are fitted again only to a new size.
void ModelPicture::resizeEvent(QResizeEvent* /*event*/) {
    if (size() == fittedSize_) return;
    FitOrthoViews();
    Reproject();
}

bool ModelPicture::event(QEvent* event) {
    // Every event other than a tooltip goes to QWidget as usual.
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const std::optional<int> node = NodeAt(help->pos());
    if (!node) {
        // When no node is near, any tooltip already shown is hidden.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    const NodeRecord& record = nodes_[static_cast<std::size_t>(*node)];
    QToolTip::showText(help->globalPos(),
                       QStringLiteral("node %1: Y %2, Z %3, X %4").arg(*node).arg(record.Y).arg(record.Z).arg(record.X), this);
    return true;
}

void ModelPicture::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressedAt_ = event->position().toPoint();
    // lastDragAt_ is the point each move measures its step from.
    lastDragAt_ = *pressedAt_;
    // The pane under the press decides what the whole drag does, even when the pointer leaves it.
    dragPane_ = PaneAt(*pressedAt_);
    dragged_ = false;
}

// A drag pans the three views together, or turns the turnable one.
void ModelPicture::mouseMoveEvent(QMouseEvent* event) {
    if (!pressedAt_ || !(event->buttons() & Qt::LeftButton)) return;
    const QPoint at = event->position().toPoint();
    // Until the threshold is crossed, nothing moves. For example, a move of (2, 0) has a Manhattan
    // length of 2, below 3, so the press is still a click.
    if (!dragged_ && (at - *pressedAt_).manhattanLength() < DragStartPixels) return;
    dragged_ = true;
    // The step is measured from the last move, not from the press, so each move adds only its own
    // increment.
    const QPoint delta = at - lastDragAt_;
    lastDragAt_ = at;
    if (dragPane_ == TurnedPane) {
        turn_.yaw += delta.x() * TurnPerPixel;
        // Pitch is held between -π/2 and π/2 so the view cannot tip over; yaw is unbounded.
        turn_.pitch = std::clamp(turn_.pitch + delta.y() * TurnPerPixel, -std::numbers::pi / 2, std::numbers::pi / 2);
    } else if (dragPane_ >= 0) {
        // A drag in any fixed pane pans all three views by the same pixels, so with their shared
        // scale they stay lined up. A drag that started outside every pane pans nothing, but it is
        // still no click.
        for (PaneTransform& transform : transforms_) transform = transform.Panned(delta.x(), delta.y());
    }
    Reproject();
}

void ModelPicture::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressedAt_) return QWidget::mouseReleaseEvent(event);
    // The release ends the press. A press that became a drag selects nothing.
    const bool click = !dragged_;
    pressedAt_.reset();
    if (!click) return;
    // A click away from every node emits nothing.
    if (const std::optional<int> node = NodeAt(event->position().toPoint())) emit nodeClicked(*node);
}

void ModelPicture::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (PaneAt(event->position().toPoint()) == TurnedPane) {
        // A double-click turns the turnable view back, or refits the fixed views, which also
        // undoes their pans and zooms.
        turn_ = Turn{};
    } else {
        FitOrthoViews();
    }
    Reproject();
}

// The wheel zooms about the pointer: the three views together, or the turnable one.
void ModelPicture::wheelEvent(QWheelEvent* event) {
    const QPoint at = event->position().toPoint();
    const int pane = PaneAt(at);
    if (pane < 0 || event->angleDelta().y() == 0) return;
    // For example, +120 gives a factor of about 1.197, and -120 gives about 0.835.
    const double factor = std::pow(ZoomPerWheelStep, event->angleDelta().y());
    if (pane == TurnedPane) {
        // The zoom of the turnable view stays between 0.001 and 10000.
        turn_.zoom = std::clamp(turn_.zoom * factor, 1e-3, 1e4);
    } else {
        const QPoint local = at - PaneRect(pane).topLeft();
        for (PaneTransform& transform : transforms_) {
            // The pointer's pane-local point is used as the zoom centre in all three fixed views
            // alike.
            transform = transform.ZoomedAbout({static_cast<double>(local.x()), static_cast<double>(local.y())}, factor);
        }
    }
    Reproject();
    event->accept();
}

}  // namespace model_measure
