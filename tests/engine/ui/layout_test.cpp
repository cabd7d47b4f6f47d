/*
 * Checks the arithmetic that turns anchors, pivots, offsets and canvas scale into screen
 * rectangles. One test takes the scale factor alone; the others build widgets on a canvas and read
 * their rectangles through ui.frameOf. Offsets are in reference units with y up from the bottom,
 * while the results are in pixels with y down from the top, so most expected y values are a screen
 * height minus something. No frame has to run between a change and the reading.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/ui/ui_test_fixture.h"

namespace {

using eng::ScreenRect;
using eng::Vector2;

// A match of 0 follows the width, 1 follows the height, and values between blend the two ratios to
// the reference size of 1280 x 720.
struct ScaleCase {
    float width, height, match, expected;
};

TEST(CanvasTest, ScaleBlendsWidthAndHeightRatiosGeometrically) {
    // The scale is (width / 1280)^(1 - match) * (height / 720)^match. For 1280 x 2880 the ratios
    // are 1 and 4: match 0.5 gives 2, where a plain average would give 2.5, match 0 gives 1 and
    // match 1 gives 4.
    const ScaleCase cases[] = {
        {1280, 720, 0.5f, 1},
        {2560, 1440, 0.5f, 2},
        {640, 360, 0.5f, 0.5f},
        {1280, 2880, 0.5f, 2},
        {2560, 720, 0.5f, std::sqrt(2.0f)},
        {1280, 2880, 0.0f, 1},
        {1280, 2880, 1.0f, 4},
    };
    eng::Engine engine;
    auto& canvas = eng::GameObject::create("Canvas").addComponent<eng::Canvas>();
    for (const ScaleCase& c : cases) {
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(c.width, c.height), c.expected, 1e-5f)
            << c.width << "x" << c.height << " match " << c.match;
    }
}

// Input fields are in reference units and go straight into the RectTransform; the two rectangles
// are the pixels expected on each screen.
struct LayoutCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    ScreenRect at1280x720, at1280x2880;  // the tall screen scales by 2
};

class LayoutTest : public tj::test::UiTest {};

TEST_F(LayoutTest, RectFollowsAnchorsPivotAndScaledOffsetsOnTwoScreens) {
    // Take "bottom left": its top edge lies 20 + 50 units up, so y is 720 - 70 = 650, and on the
    // tall screen 2880 - 140 = 2740. Where the anchors are apart, the size is added to the span
    // between them: "stretched with margins" is 1280 - 20 = 1260 wide, and 1280 - 40 = 1240 at
    // scale 2.
    const LayoutCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {590, 335, 100, 50},
         {540, 1390, 200, 100}},
        {"bottom left",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {10, 650, 100, 50},
         {20, 2740, 200, 100}},
        {"top right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {100, 50},
         {1170, 20, 100, 50},
         {1060, 40, 200, 100}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {10, 20, 1260, 680},
         {20, 40, 1240, 2800}},
        {"top bar",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {0, 80},
         {0, 0, 1280, 80},
         {0, 0, 1280, 160}},
    };
    eng::GameObject& root = canvas();
    eng::GameObject& g = engine.activeScene().createObject("Widget", &root);
    auto& rect = g.addComponent<eng::RectTransform>();
    for (const LayoutCase& c : cases) {
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.anchoredPosition = c.position;
        rect.sizeDelta = c.size;
        // The same widget is measured on both screens, so a rectangle kept from the previous size
        // or case would show up as a mismatch.
        for (auto [height, expected] :
             {std::pair{720.0f, c.at1280x720}, {2880.0f, c.at1280x2880}}) {
            ui.setScreenSize(1280, height);
            const ScreenRect r = ui.frameOf(g)->rect;
            EXPECT_NEAR(r.x, expected.x, 1e-3f) << c.what << " at height " << height;
            EXPECT_NEAR(r.y, expected.y, 1e-3f) << c.what << " at height " << height;
            EXPECT_NEAR(r.width, expected.width, 1e-3f) << c.what << " at height " << height;
            EXPECT_NEAR(r.height, expected.height, 1e-3f) << c.what << " at height " << height;
        }
    }
}

TEST_F(LayoutTest, ChildrenLayOutInsideTheirParentAndItsScale) {
    eng::GameObject& root = canvas();
    // A gauge bar 400 wide whose left edge is its pivot, shrunk to a quarter by its scale.
    eng::GameObject& bar = box(root, "Bar", {300, 100}, {400, 40});
    // Moving the pivot to the left edge makes x = 300 the bar's left side and the point its scale
    // shrinks towards. Its width is then 400 * 0.25 = 100 while the left side stays put.
    bar.getComponent<eng::RectTransform>()->pivot = {0, 0.5f};
    bar.transform().setLocalScale({0.25f, 1, 1});
    // A stretched child with a 10-unit margin, and an object without a rectangle of its own.
    eng::GameObject& fill = engine.activeScene().createObject("Fill", &bar);
    auto& fillRect = fill.addComponent<eng::RectTransform>();
    fillRect.anchorMin = {0, 0};
    fillRect.anchorMax = {1, 1};
    fillRect.sizeDelta = {-20, -20};
    eng::GameObject& plain = engine.activeScene().createObject("Plain", &bar);

    const ScreenRect barRect = ui.frameOf(bar)->rect;
    EXPECT_FLOAT_EQ(barRect.x, 300);
    EXPECT_FLOAT_EQ(barRect.width, 100);
    EXPECT_FLOAT_EQ(barRect.y, 720 - 120);
    const ScreenRect fillOnScreen = ui.frameOf(fill)->rect;
    // The margin shrinks with the parent: 10 units become 2.5 pixels across, so the child starts
    // at 302.5 and is 95 wide. Downwards the scale is 1 and the margin stays 10.
    EXPECT_FLOAT_EQ(fillOnScreen.x, 300 + 10 * 0.25f);
    EXPECT_FLOAT_EQ(fillOnScreen.width, 100 - 20 * 0.25f);
    EXPECT_FLOAT_EQ(fillOnScreen.y, 720 - 120 + 10);
    EXPECT_FLOAT_EQ(fillOnScreen.height, 20);
    const ScreenRect plainRect = ui.frameOf(plain)->rect;
    // An object without a RectTransform takes over its parent's rectangle.
    EXPECT_FLOAT_EQ(plainRect.x, barRect.x);
    EXPECT_FLOAT_EQ(plainRect.width, barRect.width);

    // With no canvas above it an object has no frame, so callers must check before dereferencing.
    EXPECT_FALSE(ui.frameOf(eng::GameObject::create("Outside")).has_value());
}

TEST_F(LayoutTest, TransformLocalPositionMovesTheRectangle) {
    eng::GameObject& root = canvas();
    eng::GameObject& arrow = box(root, "Arrow", {100, 100}, {20, 20});
    arrow.transform().setLocalPosition({30, -40, 0});
    ui.setScreenSize(2560, 1440);
    const ScreenRect r = ui.frameOf(arrow)->rect;
    // The local position adds to the anchored one in reference units: 100 + 30 = 130 and 100 - 40
    // = 60. Half the size is 10 and the scale 2, so the left edge is at 240 and the top at 1440 -
    // 140 = 1300.
    EXPECT_FLOAT_EQ(r.x, (130 - 10) * 2);
    EXPECT_FLOAT_EQ(r.y, 1440 - (60 + 10) * 2);
}

}  // namespace
