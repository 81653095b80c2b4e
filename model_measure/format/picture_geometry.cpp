/*
 * Maps model coordinates to pane pixels. A PaneTransform is a scale plus an origin, with up
 * running against pane y. CommonScale picks one scale that fits every orthographic view, FitView
 * centres the bounds in a pane at that scale, and zoom and pan return new transforms. A turned
 * view rotates about the bounds' centre by yaw and pitch and is fitted by its diagonal.
 * NearestPoint finds a clicked point, and ScaleBarLength rounds a bar to 1, 2 or 5 times a power
 * of ten.
 */
#include "picture_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace model_measure {
namespace {

const AxisBounds& BoundsOf(const std::array<AxisBounds, 3>& bounds, Axis axis) { return bounds[static_cast<std::size_t>(axis)]; }

// Computed in double, so the sum cannot overflow; a min of -5 and a max of 8 give 1.5.
double Middle(const AxisBounds& axis) { return (static_cast<double>(axis.min) + axis.max) / 2; }

// The scale at which `length` units fill `room` pixels; none for a length of 0.
std::optional<double> ScaleToFill(double length, double room) {
    if (length <= 0) return std::nullopt;
    // Room is held at one pixel or more; 200 units in 400 pixels give a scale of 2.
    return std::max(room, 1.0) / length;
}

bool WithinLimits(const PaneTransform& transform) { return transform.scale >= MinScale && transform.scale <= MaxScale; }

}  // namespace

double Coordinate(const NodeRecord& node, Axis axis) {
    switch (axis) {
    case Axis::Y: return node.Y;
    case Axis::Z: return node.Z;
    case Axis::X: return node.X;
    }
    return 0;
}

PanePoint PaneTransform::ToPane(double across, double up) const { return {originX + across * scale, originY - up * scale}; }

double PaneTransform::AcrossAt(double x) const { return (x - originX) / scale; }

double PaneTransform::UpAt(double y) const { return (originY - y) / scale; }

// The fixed point keeps its place. At scale 2 and origin 100, pane x 50 is across -25; zooming by
// 2 moves the origin to 150, and 150 + -25 * 4 is 50 again. A zoom past the limits returns the
// transform unchanged rather than clamping it.
PaneTransform PaneTransform::ZoomedAbout(PanePoint fixed, double factor) const {
    const PaneTransform zoomed{scale * factor, fixed.x + (originX - fixed.x) * factor, fixed.y + (originY - fixed.y) * factor};
    return WithinLimits(zoomed) ? zoomed : *this;
}

PaneTransform PaneTransform::Panned(double dx, double dy) const { return {scale, originX + dx, originY + dy}; }

double CommonScale(const std::array<AxisBounds, 3>& bounds, PaneSize pane) {
    double scale = std::numeric_limits<double>::infinity();
    for (const OrthoView& view : OrthoViews) {
        for (const auto& [axis, room] : {std::pair{view.across, pane.width}, std::pair{view.up, pane.height}}) {
            if (const std::optional<double> fill = ScaleToFill(BoundsOf(bounds, axis).length, room - 2 * PaneMargin)) {
                scale = std::min(scale, *fill);
            }
        }
    }
    // Every zero-length axis is skipped; if all of them are, the scale is 1.
    return std::isfinite(scale) ? std::min(scale, MaxScale) : 1.0;
}

PaneTransform FitView(const std::array<AxisBounds, 3>& bounds, OrthoView view, double scale, PaneSize pane) {
    const double across = Middle(BoundsOf(bounds, view.across));
    const double up = Middle(BoundsOf(bounds, view.up));
    // The origins put the middle of the bounds at the pane's centre.
    return {scale, pane.width / 2 - across * scale, pane.height / 2 + up * scale};
}

PanePoint Project(const NodeRecord& node, OrthoView view, const PaneTransform& transform) {
    return transform.ToPane(Coordinate(node, view.across), Coordinate(node, view.up));
}

TurnedFrame FitTurned(const std::array<AxisBounds, 3>& bounds, PaneSize pane) {
    TurnedFrame frame;
    double squares = 0;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        frame.centre[axis] = Middle(bounds[axis]);
        squares += static_cast<double>(bounds[axis].length) * bounds[axis].length;
    }
    // At any angle the nodes lie within half the bounds' diagonal of the centre.
    const std::optional<double> fill = ScaleToFill(std::sqrt(squares), std::min(pane.width, pane.height) - 2 * PaneMargin);
    // The whole diagonal is fitted to the pane's smaller side, so a model turned any way stays
    // inside the margins; a zero diagonal gives a scale of 1.
    frame.scale = fill.value_or(1.0);
    frame.paneCentre = {pane.width / 2, pane.height / 2};
    return frame;
}

PanePoint ProjectTurned(double y, double z, double x, const Turn& turn, const TurnedFrame& frame) {
    // centre holds Y, Z and X at indexes 0, 1 and 2, as the bounds do; with yaw and pitch both 0,
    // X runs across and Y runs up.
    const double dx = x - frame.centre[2];
    const double dy = y - frame.centre[0];
    const double dz = z - frame.centre[1];
    // Turn about the up axis, then tilt about the across axis.
    const double across = dx * std::cos(turn.yaw) + dz * std::sin(turn.yaw);
    const double depth = -dx * std::sin(turn.yaw) + dz * std::cos(turn.yaw);
    const double up = dy * std::cos(turn.pitch) + depth * std::sin(turn.pitch);
    const double scale = frame.scale * turn.zoom;
    return {frame.paneCentre.x + across * scale, frame.paneCentre.y - up * scale};
}

PanePoint ProjectTurned(const NodeRecord& node, const Turn& turn, const TurnedFrame& frame) {
    return ProjectTurned(node.Y, node.Z, node.X, turn, frame);
}

std::optional<int> NearestPoint(const std::vector<PanePoint>& points, PanePoint at, double reach) {
    std::optional<int> nearest;
    double best = reach * reach;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double dx = points[i].x - at.x;
        const double dy = points[i].y - at.y;
        const double distance = dx * dx + dy * dy;
        // Squared distances avoid a square root. The first point within reach wins a tie, and a
        // point exactly at reach counts; an empty list gives none.
        if (distance <= best && (!nearest || distance < best)) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

double ScaleBarLength(double scale, double pixels) {
    // For scale 2 and 300 pixels, the bar spans 150 units. The power is 100, and 500 and 200 are
    // too long, so the bar is 100 units.
    const double units = pixels / scale;
    if (units <= 1) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(units)));
    for (double step : {5.0, 2.0, 1.0}) {
        if (step * power <= units) return step * power;
    }
    return power;
}

}  // namespace model_measure
