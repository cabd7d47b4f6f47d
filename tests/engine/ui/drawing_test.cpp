#include <gtest/gtest.h>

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
    void TearDown() override { ui.setPainter(nullptr); }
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
    eng::GameObject& top = canvas("Top", 3);
    image(top, "OnTop", {0, 0}, {1, 1});
    eng::GameObject& panel = image(root, "Panel", {0, 0}, {1, 1}).gameObject();
    image(panel, "InPanel", {0, 0}, {1, 1});
    image(root, "After", {0, 0}, {1, 1});
    // Tell them apart by their red channel.
    float red = 0.1f;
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

TEST_F(DrawingTest, TextIsMeasuredThroughThePainter) {
    EXPECT_FLOAT_EQ(ui.measureText("abc", 10), 30);
    ui.setPainter(nullptr);
    EXPECT_GT(ui.measureText("ab", 10), 0);
    EXPECT_FLOAT_EQ(ui.measureText("é", 10), ui.measureText("e", 10)) << "counts characters";
}

}  // namespace
