/*
 * Renders widgets into painters that record their draw calls and checks what arrives: fill, order,
 * colour, size, angle and outlines. Tests build widgets under a root canvas, call ui.render() and
 * read the recorded calls. Calls pile up from one render to the next, so a test that renders again
 * clears them first. The default painter has the reference size, where one unit is one pixel, and
 * two tests use a larger one to make scaling visible.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/recording_ui_painter.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_fixture.h"

namespace {

using eng::Color;
using eng::FillMethod;
using tj::test::RecordingPainter;

class DrawingTest : public tj::test::UiTest {
  protected:
    RecordingPainter painter{1280, 720};
    eng::GameObject& root = canvas();

    void SetUp() override { ui.setPainter(&painter); }
    // The painter belongs to this class and is destroyed before the base fixture's members, so the
    // UI has to let go of the pointer first.
    void TearDown() override { ui.setPainter(nullptr); }
    // For tests that expect a single draw call. With none recorded, at(0) throws and fails the
    // test instead of reading past the end. The reference is good until the calls are next
    // changed.
    const RecordingPainter::Call& only() {
        EXPECT_EQ(painter.calls.size(), 1u);
        return painter.calls.at(0);
    }
};

TEST_F(DrawingTest, FillMethodAndClampedAmountReachThePainter) {
    struct Case {
        FillMethod method;
        float amount, drawn;
    };
    // An amount of 1.7 is cut to 1. With no fill method the amount is ignored and the image is
    // drawn whole, so 0.3 also arrives as 1.
    const Case cases[] = {{FillMethod::Horizontal, 0.25f, 0.25f},
                          {FillMethod::Radial360, 0.6f, 0.6f},
                          {FillMethod::Vertical, 1.7f, 1},
                          {FillMethod::None, 0.3f, 1}};
    eng::Image& bar = image(root, "Bar", {200, 200}, {100, 20});
    for (const Case& c : cases) {
        painter.calls.clear();
        bar.fillMethod = c.method;
        bar.fillAmount = c.amount;
        ui.render();
        EXPECT_EQ(only().fill, c.method);
        EXPECT_FLOAT_EQ(only().fillAmount, c.drawn);
    }
}

TEST_F(DrawingTest, BackToFrontAcrossSiblingsAndCanvasOrder) {
    // Order 3 puts this canvas in front of the root one, so its image must be drawn last although
    // it is created first.
    eng::GameObject& top = canvas("Top", 3);
    image(top, "OnTop", {0, 0}, {1, 1});
    eng::GameObject& panel = image(root, "Panel", {0, 0}, {1, 1}).gameObject();
    image(panel, "InPanel", {0, 0}, {1, 1});
    image(root, "After", {0, 0}, {1, 1});
    // Tell them apart by their red channel.
    float red = 0.1f;
    // The paths stand in the expected drawing order: a parent, its child, the parent's next
    // sibling, then the higher canvas. Reds of 0.1 to 0.4 follow that order, so call i must carry
    // 0.1 * (i + 1).
    for (const char* path :
         {"/Canvas/Panel", "/Canvas/Panel/InPanel", "/Canvas/After", "/Top/OnTop"}) {
        eng::GameObject::find(path)->getComponent<eng::Image>()->color = {red, 0, 0, 1};
        red += 0.1f;
    }
    ui.render();
    ASSERT_EQ(painter.calls.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(painter.calls[i].color.r, 0.1f * (i + 1));
}

TEST_F(DrawingTest, ButtonTintAndGroupAlphaMultiplyTheColour) {
    eng::Button& b = button(root, "Button", {200, 200}, {100, 50});
    b.getComponent<eng::Image>()->color = {1, 0.5f, 1, 1};
    b.gameObject().addComponent<eng::CanvasGroup>().alpha = 0.5f;
    b.interactable = false;
    ui.render();
    // Image colour and state tint multiply channel by channel, and the group's 0.5 then scales
    // alpha alone. Green starts at 0.5 so that a tint replacing the colour would show.
    const Color expected = Color{1, 0.5f, 1, 1} * b.disabledColor;
    EXPECT_FLOAT_EQ(only().color.g, expected.g);
    EXPECT_FLOAT_EQ(only().color.a, expected.a * 0.5f);

    b.interactable = true;
    press({200, 200});
    painter.calls.clear();
    ui.render();
    EXPECT_FLOAT_EQ(only().color.r, b.pressedColor.r);

    b.getComponent<eng::CanvasGroup>()->alpha = 0;
    painter.calls.clear();
    ui.render();
    EXPECT_TRUE(painter.calls.empty()) << "a faded-out group draws nothing";
}

TEST_F(DrawingTest, TextSizeScalesWithTheCanvasAndNeedlesTurn) {
    // 1920 x 1080 is 1.5 times the reference size in both directions, so a font size of 20 arrives
    // as 30 pixels. The needle's angle is not scaled.
    RecordingPainter large{1920, 1080};
    ui.setPainter(&large);
    auto& label = box(root, "Speed", {200, 200}, {100, 40}).addComponent<eng::Text>();
    label.text = "120 km/h";
    label.fontSize = 20;
    eng::Image& needle = image(root, "Needle", {400, 200}, {80, 6});
    needle.transform().setEulerAngles({0, 0, -30});
    ui.render();
    ASSERT_EQ(large.calls.size(), 2u);
    EXPECT_TRUE(large.calls[0].isText);
    EXPECT_EQ(large.calls[0].text, "120 km/h");
    EXPECT_FLOAT_EQ(large.calls[0].pixelSize, 30);
    EXPECT_NEAR(large.calls[1].angle, -30, 1e-3f);
}

TEST_F(DrawingTest, OutlinedTextReachesThePainterScaledAndFadedWithTheText) {
    eng::RecordingUiPainter recording{1920, 1080};
    ui.setPainter(&recording);
    auto& speed = box(root, "Speed", {200, 200}, {100, 40}).addComponent<eng::Text>();
    speed.text = "88";
    speed.color = Color::white();
    speed.outlineColor = {0, 0, 0, 0.8f};
    speed.outlineWidth = 2;
    speed.gameObject().addComponent<eng::CanvasGroup>().alpha = 0.5f;
    auto& plain = box(root, "Gear", {200, 100}, {100, 40}).addComponent<eng::Text>();
    plain.text = "N";
    ui.render();
    ASSERT_EQ(recording.calls().size(), 2u);
    const eng::RecordingUiPainter::Call& outlined = recording.calls()[0];
    // The width of 2 grows by the canvas scale of 1.5. The group fades outline and text alike: 0.8
    // becomes 0.4 and 1 becomes 0.5.
    EXPECT_FLOAT_EQ(outlined.outline.width, 3) << "reference pixels times the canvas scale";
    EXPECT_FLOAT_EQ(outlined.outline.color.a, 0.8f * 0.5f);
    EXPECT_FLOAT_EQ(outlined.color.a, 0.5f);
    EXPECT_EQ(recording.calls()[1].outline.width, 0) << "no outline unless asked";
}

TEST_F(DrawingTest, APainterWithoutOutlinesRingsTheTextWithShiftedCopies) {
    const eng::ScreenRect rect{100, 50, 200, 40};
    const Color ring{0, 0, 0, 1};
    // Calls the painter directly, past the layout. It must give at least eight shifted copies in
    // the ring colour and then the text.
    painter.outlinedText(rect, "GO", 20, Color::white(), eng::TextAlign::MiddleCenter, {ring, 3});
    ASSERT_GE(painter.calls.size(), 9u);
    // Adding 1 to i leaves out the last call, the text itself, and avoids subtracting from an
    // unsigned size. A copy may lie in any direction as long as it is 3 away.
    for (std::size_t i = 0; i + 1 < painter.calls.size(); ++i) {
        const RecordingPainter::Call& copy = painter.calls[i];
        EXPECT_EQ(copy.color, ring);
        EXPECT_NEAR(std::hypot(copy.rect.x - rect.x, copy.rect.y - rect.y), 3, 1e-4f);
    }
    const RecordingPainter::Call& last = painter.calls.back();
    EXPECT_EQ(last.color, Color::white()) << "the text itself comes last, on top";
    EXPECT_EQ(last.rect.x, rect.x);
    EXPECT_EQ(last.rect.y, rect.y);
}

TEST_F(DrawingTest, ALineTooWideShrinksDownToTheSmallestSizeAllowed) {
    // The recording painter measures a character as wide as the pixel size.
    struct Case {
        const char* text;
        float minFontSize;
        float drawnSize;
    };
    auto& label = box(root, "Caption", {200, 200}, {100, 40}).addComponent<eng::Text>();
    label.fontSize = 20;
    // The box is 100 wide. Four characters at size 20 take 80 and fit; ten would take 200, and at
    // 9.4 they take 94. Twenty would still take 160 at the smallest size of 8, so they stay there
    // and run over. A minimum of 0 turns shrinking off. With several lines the longest decides, so
    // the last case matches the ten-character one.
    for (Case c :
         {Case{"ABCD", 8, 20}, Case{"ABCDEFGHIJ", 8, 9.4f}, Case{"ABCDEFGHIJKLMNOPQRST", 8, 8},
          Case{"ABCDEFGHIJ", 0, 20}, Case{"AB\nABCDEFGHIJ", 8, 9.4f}}) {
        painter.calls.clear();
        label.text = c.text;
        label.minFontSize = c.minFontSize;
        ui.render();
        EXPECT_FLOAT_EQ(only().pixelSize, c.drawnSize) << c.text << " " << c.minFontSize;
    }
}

TEST_F(DrawingTest, TextIsMeasuredThroughThePainter) {
    EXPECT_FLOAT_EQ(ui.measureText("abc", 10), 30);
    // Without a painter the UI falls back on a width of its own, which must still be positive. "é"
    // takes two bytes in UTF-8, so counting bytes would make it wider than "e".
    ui.setPainter(nullptr);
    EXPECT_GT(ui.measureText("ab", 10), 0);
    EXPECT_FLOAT_EQ(ui.measureText("é", 10), ui.measureText("e", 10)) << "counts characters";
}

}  // namespace
