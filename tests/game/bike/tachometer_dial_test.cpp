/*
 * Draws frames of a tachometer dial into a recording painter and checks where the marks land and
 * how they look. The set-up puts a dial 200 units wide on a canvas; a test may change the dial's
 * fields, then runs a frame and reads the recorded calls. Ticks are told from discs by their
 * missing texture, and the recording is emptied before each of these frames so that older calls
 * are not counted.
 */
#include "game/bike/tachometer_dial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/recording_ui_painter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "tests/game/bike/bike_extras_fixture.h"

namespace {

using Call = eng::RecordingUiPainter::Call;

class TachometerDialTest : public tj::test::BikeExtrasTest {
  protected:
    void SetUp() override {
        BikeExtrasTest::SetUp();
        auto& canvas = eng::GameObject::create("Canvas");
        canvas.addComponent<eng::Canvas>();
        auto& face = eng::GameObject::create("Tachometer");
        face.transform().setParent(&canvas.transform());
        auto& rect = face.addComponent<eng::RectTransform>();
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.anchoredPosition = {130, 130};
        rect.sizeDelta = {200, 200};
        dial = &face.addComponent<TachometerDial>();
        engine.system<eng::UiSystem>().setPainter(&painter);
    }
    // The painter is a member of this class and is destroyed before the base fixture, so the UI
    // system has to let go of it first.
    void TearDown() override { engine.system<eng::UiSystem>().setPainter(nullptr); }

    /// The ticks drawn in a frame: the plain rectangles, turned about the dial's centre.
    std::vector<Call> ticks() {
        painter.clear();
        frame();
        std::vector<Call> found;
        for (const Call& c : painter.calls())
            if (c.kind == eng::RecordingUiPainter::Kind::Image && !c.texture) found.push_back(c);
        return found;
    }

    eng::RecordingUiPainter painter;  // 1280 x 720: the dial's centre is at (130, 590)
    TachometerDial* dial = nullptr;
};

TEST_F(TachometerDialTest, TicksAndNumbersSitWhereTheNeedlePointsForTheirEngineSpeed) {
    const std::vector<Call> drawn = ticks();
    ASSERT_EQ(drawn.size(), 11u) << "a tick every 500 rpm from 0 to 5000";
    // The needle lies at 175 degrees at rest and turns clockwise by 1 degree per 20 rpm.
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        // A step of 500 rpm turns 500 / 20 = 25 degrees, so tick 6, at 3000 rpm, lies at 175 - 150
        // = 25.
        EXPECT_NEAR(drawn[i].angle, 175 - 25.0f * static_cast<float>(i), 1e-3f) << i;
        EXPECT_FLOAT_EQ(drawn[i].pivotX, 130);
        EXPECT_FLOAT_EQ(drawn[i].pivotY, 590);
    }
    EXPECT_GT(drawn[2].rect.width, drawn[1].rect.width) << "whole thousands are long ticks";
    EXPECT_EQ(drawn[8].color, dial->tickColor);
    EXPECT_EQ(drawn[9].color, dial->redZoneColor) << "from 4500 rpm on";
    // "3" for 3000 rpm, 25 degrees above the right, inside the ticks and outlined.
    auto three = painter.textsContaining("3");
    ASSERT_EQ(three.size(), 1u);
    const float x = three[0]->rect.x + three[0]->rect.width / 2 - 130;
    // The painter's y runs downwards, so the difference is reversed to make a number above the
    // centre positive for atan2.
    const float y = 590 - (three[0]->rect.y + three[0]->rect.height / 2);
    EXPECT_NEAR(std::atan2(y, x) * 180 / 3.14159265f, 25, 0.5f);
    // The recorded rectangle is the tick before it is turned, so its left edge less 130 is the
    // distance from the centre to the tick's inner end.
    EXPECT_LT(std::hypot(x, y), drawn[6].rect.x - 130);
    EXPECT_GT(three[0]->outline.width, 0);
    // One hit each also shows that labels count thousands: with "1000" and "2000" written out, "0"
    // would be found more than once.
    for (const char* number : {"0", "1", "2", "4", "5"})
        EXPECT_EQ(painter.textsContaining(number).size(), 1u) << number;
}

TEST_F(TachometerDialTest, ASteplessScaleDrawsJustTheFace) {
    // A zero step would never get along the scale and a negative one would lead away from its end.
    dial->tickStep = 0;
    dial->labelStep = -1000;
    EXPECT_TRUE(ticks().empty());
    EXPECT_TRUE(painter.textsContaining("").empty());
    EXPECT_FALSE(painter.calls().empty()) << "the face itself";
}

TEST_F(TachometerDialTest, ARimRingsTheFaceWhenItHasAColour) {
    auto discs = [this] {
        painter.clear();
        frame();
        std::vector<Call> found;
        for (const Call& c : painter.calls())
            if (c.kind == eng::RecordingUiPainter::Kind::Image && c.texture) found.push_back(c);
        return found;
    };
    const std::size_t plain = discs().size();  // the face and the hub
    dial->rimColor = {1, 1, 1, 0.8f};
    dial->rimWidth = 0.1f;
    const std::vector<Call> ringed = discs();
    ASSERT_EQ(ringed.size(), plain + 1);
    EXPECT_FLOAT_EQ(ringed[0].rect.width, 200) << "the rim fills the whole dial";
    EXPECT_EQ(ringed[0].color, dial->rimColor);
    // A rim of 0.1 of the radius 100 takes 10 from each side: 200 - 20 = 180.
    EXPECT_FLOAT_EQ(ringed[1].rect.width, 180) << "the face sits inside the ring";
}

}  // namespace
