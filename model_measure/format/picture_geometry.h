#pragma once
// The geometry of the model picture, free of any widget: three orthographic
// views of the nodes at one common scale, a turnable view of all three axes,
// and the node nearest a point. Pane coordinates are pixels from the pane's top
// left corner, y growing downwards; model coordinates are the stored Y, Z, X.

#include "model_reader.h"

#include <array>
#include <optional>
#include <vector>

namespace model_measure {

enum class Axis { Y = 0, Z = 1, X = 2 };  // the order of the stored coordinates

[[nodiscard]] double Coordinate(const NodeRecord& node, Axis axis);

struct PanePoint {
    double x = 0;
    double y = 0;
};

struct PaneSize {
    double width = 0;
    double height = 0;
};

// One orthographic view: which axis runs across (rightwards) and which up.
struct OrthoView {
    Axis across;
    Axis up;
};

// X across and Y up; X across and Z up; Z across and Y up.
constexpr std::array<OrthoView, 3> OrthoViews = {{{Axis::X, Axis::Y}, {Axis::X, Axis::Z}, {Axis::Z, Axis::Y}}};

// Model to pane: x = originX + across * scale, y = originY - up * scale.
struct PaneTransform {
    double scale = 1;  // pixels per model unit, the same on both axes
    double originX = 0;
    double originY = 0;

    [[nodiscard]] PanePoint ToPane(double across, double up) const;
    [[nodiscard]] double AcrossAt(double x) const;
    [[nodiscard]] double UpAt(double y) const;
    // Scaled by `factor` about a pane point, which stays where it is; unchanged
    // where the scale would pass the limits below.
    [[nodiscard]] PaneTransform ZoomedAbout(PanePoint fixed, double factor) const;
    [[nodiscard]] PaneTransform Panned(double dx, double dy) const;
};

// Zoom stops at these scales; the widget draws only what falls in its pane.
constexpr double MinScale = 1e-4;
constexpr double MaxScale = 64;

// The pixels between a pane's edge and the fitted nodes.
constexpr double PaneMargin = 24;

// One scale for the three views, at which every view's bounds fit its pane
// (within the margin), at most MaxScale. A length of 0 (one node, nodes on a
// line or a plane) needs no room; with every length 0 the scale is 1.
[[nodiscard]] double CommonScale(const std::array<AxisBounds, 3>& bounds, PaneSize pane);

// The view at that scale with its bounds centred in the pane.
[[nodiscard]] PaneTransform FitView(const std::array<AxisBounds, 3>& bounds, OrthoView view, double scale, PaneSize pane);

[[nodiscard]] PanePoint Project(const NodeRecord& node, OrthoView view, const PaneTransform& transform);

// The turnable view: the model turned about its up axis (Y) by yaw and then
// tilted towards the viewer by pitch, both in radians, X across at yaw 0.
struct Turn {
    double yaw = 0.6;
    double pitch = 0.4;
    double zoom = 1;
};

struct TurnedFrame {
    std::array<double, 3> centre{};  // of the bounds, as Y, Z, X
    double scale = 1;                // so that the bounds fit the pane at every angle
    PanePoint paneCentre;
};

[[nodiscard]] TurnedFrame FitTurned(const std::array<AxisBounds, 3>& bounds, PaneSize pane);
[[nodiscard]] PanePoint ProjectTurned(double y, double z, double x, const Turn& turn, const TurnedFrame& frame);
[[nodiscard]] PanePoint ProjectTurned(const NodeRecord& node, const Turn& turn, const TurnedFrame& frame);

// The index of the point nearest `at`, if one lies within `reach` pixels; the
// first of equally near points.
[[nodiscard]] std::optional<int> NearestPoint(const std::vector<PanePoint>& points, PanePoint at, double reach);

// A length in model units of 1, 2 or 5 times a power of ten that takes about
// `pixels` (no more) at the scale; at least 1.
[[nodiscard]] double ScaleBarLength(double scale, double pixels);

}  // namespace model_measure
