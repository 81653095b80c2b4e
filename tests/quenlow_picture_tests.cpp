/*
 * Checks the picture geometry on its own, then the ModelPicture widget inside a shown
 * ModelBrowserWindow. The geometry tests fit node bounds into a 300 by 200 pane, using one scale
 * for the three orthographic views and a separate fit for a turned view. They also map model axes
 * to pane points and back, pick the nearest point within a reach, and choose a scale bar length.
 * The widget tests project nodes with these same functions and the picture's own transforms, then
 * read pixel colours and click at those points, so widget and geometry must agree to the rounded
 * pixel.
 */
#include "model_browser_window.h"
#include "model_files.h"
#include "model_picture.h"
#include "picture_geometry.h"
#include "support/test_files.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QImage>
#include <QListView>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using namespace model_measure;

namespace {

// All fitting cases use this pane; their expected scales assume 252 pixels of room across and 152
// up once the margin is taken from both sides.
constexpr PaneSize Pane{300, 200};

std::array<AxisBounds, 3> Bounds(const std::vector<NodeRecord>& nodes) { return MeasureBounds(nodes); }

// Every node within the pane's margin, at one scale for the three views, and
// finite whatever the lengths are.
TEST(PictureGeometryTest, OneScaleFitsEveryViewAndNeverDividesByZero) {
    // Nodes as Y, Z, X records, the scale CommonScale must return, and a name that labels
    // failures.
    struct FitCase {
        const char* name;
        std::vector<NodeRecord> nodes;
        double scale;
    };
    // For "Y tallest", Y spans 76 while X and Z span 10, so up is the limit: 152 / 76 = 2. The
    // whole range spans 65535 on every axis, giving 152 / 65535. Tiny spans 1, where the raw fit
    // would be 152, and expects the cap MaxScale instead.
    const FitCase cases[] = {
        {"X longest", {{0, 0, 0}, {10, 20, 252}}, 1.0},         // 252 across in 300 - 48
        {"Y tallest", {{0, 0, 0}, {76, 10, 10}}, 2.0},          // 76... and also Z across 10: Y limits (200-48)/76
        {"one node", {{5, -3, 40}}, 1.0},                       // no length: scale 1
        {"a line along Z", {{0, 0, 0}, {0, 152, 0}}, 1.0},      // 152 up in the X-Z view: 152/152
        {"a plane without Y", {{7, 0, 0}, {7, 76, 126}}, 2.0},  // 126 across, 76 up: 152/76
        {"the whole range", {{-32768, -32768, -32768}, {32767, 32767, 32767}}, 152.0 / 65535},
        {"tiny", {{0, 0, 0}, {1, 1, 1}}, MaxScale},
    };
    for (const FitCase& c : cases) {
        const auto bounds = Bounds(c.nodes);
        const double scale = CommonScale(bounds, Pane);
        EXPECT_NEAR(scale, c.scale, 1e-9) << c.name;
        for (const OrthoView& view : OrthoViews) {
            const PaneTransform transform = FitView(bounds, view, scale, Pane);
            for (const NodeRecord& node : c.nodes) {
                const PanePoint point = Project(node, view, transform);
                EXPECT_GE(point.x, PaneMargin - 1e-6) << c.name;
                EXPECT_LE(point.x, Pane.width - PaneMargin + 1e-6) << c.name;
                EXPECT_GE(point.y, PaneMargin - 1e-6) << c.name;
                EXPECT_LE(point.y, Pane.height - PaneMargin + 1e-6) << c.name;
            }
        }
        // The turned frame is fitted once for every turn, and each projected node must stay inside
        // a circle of radius 100 minus the margin around the pane centre (150, 100), a bound that
        // does not depend on the angle.
        const TurnedFrame frame = FitTurned(bounds, Pane);
        // Yaw runs from 0 in steps of 0.7 to about one full turn, 2π ≈ 6.28, with the second angle
        // a quarter of the yaw.
        for (double yaw = 0; yaw < 6.3; yaw += 0.7) {
            for (const NodeRecord& node : c.nodes) {
                const PanePoint point = ProjectTurned(node, Turn{yaw, yaw / 4, 1}, frame);
                EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y)) << c.name;
                EXPECT_LE(std::hypot(point.x - 150, point.y - 100), 100 - PaneMargin + 1e-6) << c.name;
            }
        }
    }
}

TEST(PictureGeometryTest, ProjectionPutsAxesAcrossAndUp) {
    // Scale 2 with (100, 50) as the pane point of the origin: across is 100 + 2 × 40 = 180 for X,
    // up is 50 − 2 × 5 = 40 for Y, and view 2 puts Z across at 100 − 6 = 94.
    const PaneTransform transform{2, 100, 50};
    const NodeRecord node{5, -3, 40};  // Y, Z, X
    const PanePoint xy = Project(node, OrthoViews[0], transform);
    EXPECT_DOUBLE_EQ(xy.x, 180);
    EXPECT_DOUBLE_EQ(xy.y, 40);  // up is towards the top
    const PanePoint zy = Project(node, OrthoViews[2], transform);
    EXPECT_DOUBLE_EQ(zy.x, 94);
    // AcrossAt and UpAt invert the mapping: (180 − 100) / 2 = 40 and (50 − 40) / 2 = 5.
    EXPECT_DOUBLE_EQ(transform.AcrossAt(xy.x), 40);
    EXPECT_DOUBLE_EQ(transform.UpAt(xy.y), 5);
    const PaneTransform zoomed = transform.ZoomedAbout({180, 40}, 2);
    EXPECT_DOUBLE_EQ(zoomed.ToPane(40, 5).x, 180);  // the point under the pointer stays
    EXPECT_DOUBLE_EQ(zoomed.ToPane(40, 5).y, 40);
    EXPECT_DOUBLE_EQ(transform.ZoomedAbout({0, 0}, 1e6).scale, 2);  // past the limit: unchanged
    // With no turn and this frame, X = 40 comes across unchanged and Y = 5 goes up as −5.
    const PanePoint front = ProjectTurned(node, Turn{0, 0, 1}, TurnedFrame{{0, 0, 0}, 1, {0, 0}});
    EXPECT_DOUBLE_EQ(front.x, 40);
    EXPECT_DOUBLE_EQ(front.y, -5);
    const PanePoint side = ProjectTurned(node, Turn{std::numbers::pi / 2, 0, 1}, TurnedFrame{{0, 0, 0}, 1, {0, 0}});
    EXPECT_NEAR(side.x, -3, 1e-9);  // a quarter turn brings Z across
}

TEST(PictureGeometryTest, NearestPointWithinReach) {
    // Index 4 repeats index 2; the query at (10, 10) expects 2, so the earlier of two equal points
    // wins.
    const std::vector<PanePoint> points = {{0, 0}, {299, 199}, {10, 10}, {13, 10}, {10, 10}};
    struct HitCase {
        PanePoint at;
        std::optional<int> hit;
    };
    // Reach is inclusive: (−4, 3) lies exactly 5 from (0, 0) and hits, (−4, 3.1) is just over and
    // misses, and (303, 202) is 5 from (299, 199).
    const HitCase cases[] = {{{0, 0}, 0},     {{-4, 3}, 0},    {{-4, 3.1}, std::nullopt},
                             {{299, 199}, 1}, {{303, 202}, 1}, {{11, 10}, 2},
                             {{12, 10}, 3},   {{10, 10}, 2},   {{150, 100}, std::nullopt}};
    for (const HitCase& c : cases) EXPECT_EQ(NearestPoint(points, c.at, 5), c.hit) << c.at.x << "," << c.at.y;
    EXPECT_EQ(NearestPoint({}, {0, 0}, 5), std::nullopt);
}

TEST(PictureGeometryTest, ScaleBarIsARoundLengthThatFits) {
    // Each length is the largest expected round value whose bar, length × scale, fits in 80
    // pixels: at scale 1, a length of 50 takes 50 pixels where 100 would take 100; at scale 64, a
    // length of 1 takes 64.
    EXPECT_EQ(ScaleBarLength(1, 80), 50);
    EXPECT_EQ(ScaleBarLength(0.5, 80), 100);
    EXPECT_EQ(ScaleBarLength(0.002, 80), 20000);
    EXPECT_EQ(ScaleBarLength(64, 80), 1);
}

class QuenlowPictureTest : public testing::Test {
protected:
    // Writes one three-node model with one node at X = −32768, shows the window on page 1 so
    // grab() has a painted picture, and selects the only file row to read it.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        WriteBytes(folder_.filePath("three.3dz"),
                   samples::Build3dz(1, {{0, 0, 0}, {100, 50, 200}, {-100, -50, -32768}}, {"\x07"}));
        window_ = std::make_unique<ModelBrowserWindow>();
        window_->ShowFolder(folder_.path());
        window_->findChild<QTabWidget*>("ModelPages")->setCurrentIndex(1);
        window_->show();
        picture_ = window_->findChild<ModelPicture*>("ModelPicture");
        auto* files = window_->findChild<QListWidget*>("File1");
        files->setCurrentRow(0);
    }

    // Widget pixel of a node in one view: projected with the picture's current transform for that
    // view, rounded, then offset by that pane's rectangle.
    QPoint NodePixel(int view, const NodeRecord& node) const {
        const PanePoint point = Project(node, OrthoViews[static_cast<std::size_t>(view)], picture_->ViewTransform(view));
        return picture_->PaneRect(view).topLeft() +
               QPoint(static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y)));
    }
    int SelectedRow(int list) const {
        const auto rows = window_->findChild<QListView*>(QStringLiteral("List%1").arg(list))->selectionModel()->selectedIndexes();
        return rows.isEmpty() ? -1 : rows.front().row();
    }

    QTemporaryDir folder_;
    std::unique_ptr<ModelBrowserWindow> window_;
    ModelPicture* picture_ = nullptr;
};

TEST_F(QuenlowPictureTest, NodesLandWhereTheGeometryPutsThemAndAClickSelectsTheRow) {
    const NodeRecord nodes[] = {{0, 0, 0}, {100, 50, 200}, {-100, -50, -32768}};
    QImage image = picture_->grab().toImage();
    for (int view = 0; view < 3; ++view) {
        for (const NodeRecord& node : nodes) {
            EXPECT_EQ(image.pixelColor(NodePixel(view, node)), ModelPicture::NodeColour) << view;
        }
    }
    // Clicks 2 pixels right of and 2 above node 1 in view 2, near enough to pick it; the rows in
    // all three lists and the dots in every view follow the pick.
    QTest::mouseClick(picture_, Qt::LeftButton, {}, NodePixel(2, nodes[1]) + QPoint(2, -2));
    for (int list = 1; list <= 3; ++list) EXPECT_EQ(SelectedRow(list), 1) << list;
    image = picture_->grab().toImage();
    for (int view = 0; view < 3; ++view) EXPECT_EQ(image.pixelColor(NodePixel(view, nodes[1])), ModelPicture::HighlightColour);

    QTest::mouseClick(picture_, Qt::LeftButton, {}, picture_->PaneRect(1).center() + QPoint(3, 40));  // no dot there
    EXPECT_EQ(SelectedRow(1), 1);
}

TEST_F(QuenlowPictureTest, DamagedFileOrNoNodesClearThePicture) {
    // A model without nodes and a file of 30 bytes of 0x7F: each must leave no node to hit, no
    // selection, and a picture that still renders.
    WriteBytes(folder_.filePath("none.3dz"), samples::Build3dz(1, {}, {"\x07"}));
    WriteBytes(folder_.filePath("zbroken.3dz"), std::string(30, '\x7F'));
    window_->ShowFolder(folder_.path());
    for (const char* name : {"none.3dz", "zbroken.3dz"}) {
        window_->ReadFile(name);
        EXPECT_EQ(picture_->NodeAt(picture_->PaneRect(0).center()), std::nullopt) << name;
        EXPECT_EQ(picture_->SelectedNode(), -1);
        EXPECT_FALSE(picture_->grab().isNull());
    }
    EXPECT_EQ(window_->findChild<QTabWidget*>("ModelPages")->currentIndex(), 1);  // the chosen page stays
}

}  // namespace
