/*
 * Draws the key hint through a painter that records texts, then judges what a player would see
 * from the recorded colour, size and rectangle. One test builds its own canvas, panel and text
 * with short times and follows the alpha through showing, fading and hiding. The other takes the
 * hint of the test track and lays its recorded texts out again to compare their line counts.
 */
#include "game/bike/key_hint.h"

#include <gtest/gtest.h>

#include "engine/render/font.h"
#include "engine/render/recording_ui_painter.h"
#include "engine/render/text_layout.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/game/bike/bike_extras_fixture.h"
#include "tests/support/ride_test.h"

namespace {

class KeyHintTest : public tj::test::BikeExtrasTest {
  protected:
    void SetUp() override {
        BikeExtrasTest::SetUp();
        auto& canvas = eng::GameObject::create("Canvas");
        canvas.addComponent<eng::Canvas>();
        panel = &eng::GameObject::create("KeyHint");
        panel->transform().setParent(&canvas.transform());
        panel->addComponent<eng::RectTransform>();
        hint = &panel->addComponent<KeyHint>();
        // Whole until 2 s, then fading for 1 s, so the hint is gone at 3 s. The waits in the test
        // are worked out from these two values.
        hint->showSeconds = 2;
        hint->fadeSeconds = 1;
        auto& line = eng::GameObject::create("Keys");
        line.transform().setParent(&panel->transform());
        line.addComponent<eng::Text>().text = "Space  hand brake";
        ui().setPainter(&painter);
    }
    // The painter is a member of this fixture and is destroyed before the engine in the base
    // class, so the UI system must let go of it first.
    void TearDown() override { ui().setPainter(nullptr); }
    eng::UiSystem& ui() { return engine.system<eng::UiSystem>(); }

    /// The hint's alpha as drawn in the next frame; -1 when it is not drawn.
    float drawnAlpha() {
        // Without this, texts of earlier frames would still be found after the hint has hidden.
        // Each call also runs a frame, so reading the alpha moves time on.
        painter.clear();
        frame();
        auto drawn = painter.textsContaining("hand brake");
        return drawn.empty() ? -1 : drawn.front()->color.a;
    }

    eng::RecordingUiPainter painter;
    eng::GameObject* panel = nullptr;
    KeyHint* hint = nullptr;
};

TEST_F(KeyHintTest, ShowsAtTheStartOfTheRideThenFadesAndHides) {
    EXPECT_FLOAT_EQ(drawnAlpha(), 1) << "on screen from the first frame";
    run(1.8f);
    EXPECT_FLOAT_EQ(drawnAlpha(), 1) << "still whole just before its time";
    // 1.8 s and 0.65 s plus the three frames run by drawnAlpha come to about 2.5 s: half a second
    // into the fade, alpha 0.5.
    run(0.65f);
    EXPECT_NEAR(drawnAlpha(), 0.5f, 0.02f) << "half faded half way through the fade";
    run(0.5f);
    EXPECT_EQ(drawnAlpha(), -1);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(RideTest, TheTestTracksKeyHintShowsEachKeyBesideWhatItDoes) {
    eng::RecordingUiPainter painter;
    auto& ui = engine.system<eng::UiSystem>();
    ui.setPainter(&painter);
    run(kFrame);
    ui.setPainter(nullptr);
    auto lines = [&](std::string_view part) {
        auto found = painter.textsContaining(part);
        // The part must pick out exactly one text. The -1 for none or several also fails the
        // minimum of 9 below, so two failed searches can't pass as equal.
        if (found.size() != 1) return -1;
        return eng::TextLayout::layout(eng::Font::system(), found[0]->text, found[0]->pixelSize,
                                       found[0]->rect, found[0]->align)
            .lineCount;
    };
    const int keys = lines("Space");
    EXPECT_GE(keys, 9);
    EXPECT_EQ(lines("hand brake"), keys) << "an action that wraps leaves its keys behind";
}

}  // namespace
