/*
 * Tests how the slider and the dropdown turn pointer input and direct calls into a value, and when
 * they report it. Both fixtures collect the reported values in changes, so a test can check the
 * number of reports as well as the final value. Slider positions map linearly from the track to
 * the value range; the dropdown's list exists only between the click that opens it and the next
 * press.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_fixture.h"

namespace {

using eng::Vector2;

class SliderTest : public tj::test::UiTest {
  protected:
    eng::GameObject& root = canvas();
    // A track from x = 100 to 300 (reference pixels) at height 50.
    eng::GameObject& object = box(root, "Slider", {200, 50}, {200, 20});
    // Built inside the initialiser so that the reference can be bound at once. changes is declared
    // further down and does not exist yet while this runs, so nothing here may change the value
    // once the listener is added.
    eng::Slider& slider = [this]() -> eng::Slider& {
        object.addComponent<eng::Image>();
        auto& s = object.addComponent<eng::Slider>();
        s.maxValue = 10;
        s.onValueChanged.addListener([this](float v) { changes.push_back(v); });
        return s;
    }();
    std::vector<float> changes;
};

TEST_F(SliderTest, PressAndDragSetTheValueFromThePointer) {
    press({150, 50});
    // (150 - 100) / 200 of the range 0 to 10 is 2.5; x = 250 gives 7.5 in the same way.
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    drag({250, 80});  // off the track vertically still drags
    EXPECT_FLOAT_EQ(slider.value(), 7.5f);
    drag({900, 50});
    // Past the right end the value stops at the maximum. The release at the same point changes
    // nothing and so adds no report.
    EXPECT_FLOAT_EQ(slider.value(), 10);
    release({900, 50});
    drag({120, 50});  // no longer pressed
    EXPECT_FLOAT_EQ(slider.value(), 10);
    EXPECT_EQ(changes, (std::vector<float>{2.5f, 7.5f, 10}));
}

TEST_F(SliderTest, WholeNumbersRoundAndAnUnchangedValueCallsNoListener) {
    slider.wholeNumbers = true;
    press({155, 50});  // 2.75
    EXPECT_FLOAT_EQ(slider.value(), 3);
    drag({157, 50});  // 2.85, still 3
    // 3.2 rounds to the present 3 and is not reported; -4 is clamped to the minimum 0 and is.
    slider.setValue(3.2f);
    slider.setValue(-4);
    EXPECT_EQ(changes, (std::vector<float>{3, 0}));
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
    // The fill has no size of its own, so its width comes from its anchors alone: 0.4 of the 200
    // wide track is 80.
    eng::GameObject& fill = box(object, "Fill", {0, 0}, {0, 0});
    eng::GameObject& handle = box(object, "Handle", {0, 0}, {10, 10});
    slider.fillRect = fill.getComponent<eng::RectTransform>();
    slider.handleRect = handle.getComponent<eng::RectTransform>();
    slider.setValue(4);
    EXPECT_FLOAT_EQ(fill.getComponent<eng::RectTransform>()->anchorMax.x, 0.4f);
    EXPECT_FLOAT_EQ(handle.getComponent<eng::RectTransform>()->anchorMin.x, 0.4f);
    EXPECT_FLOAT_EQ(ui.frameOf(fill)->rect.width, 80);
}

class DropdownTest : public tj::test::UiTest {
  protected:
    eng::GameObject& root = canvas();
    int behind = 0;
    // Covers x 0 to 400 and y 100 to 500, so it lies behind the dropdown and would catch a press
    // that slips through.
    eng::Button& under = button(root, "Under", {200, 300}, {400, 400}, &behind);
    eng::GameObject& object = box(root, "Dropdown", {200, 400}, {160, 30});
    eng::Text& caption = [this]() -> eng::Text& {
        return box(object, "Label", {80, 15}, {160, 30}).addComponent<eng::Text>();
    }();
    eng::Dropdown& dropdown = [this]() -> eng::Dropdown& {
        object.addComponent<eng::Image>();
        auto& d = object.addComponent<eng::Dropdown>();
        // The caption is set before the options so that it shows the first one from the start. The
        // listener comes last, because changes is not constructed yet and adding options must not
        // reach it.
        d.captionText = &caption;
        d.addOptions({"English", "Deutsch", "Español"});
        d.onValueChanged.addListener([this](int v) { changes.push_back(v); });
        return d;
    }();
    std::vector<int> changes;

    // The list must be open, as the rectangle is used unchecked. It is turned back into reference
    // pixels because tap() flips y again.
    Vector2 centreOfItem(int index) {
        const eng::ScreenRect r = *ui.listItemRect(index);
        return {r.x + r.width / 2, 720 - (r.y + r.height / 2)};
    }
};

TEST_F(DropdownTest, ClickOpensTheListAndPickingAnOptionReportsIt) {
    EXPECT_EQ(caption.text, "English");
    tap({200, 400});
    ASSERT_TRUE(dropdown.isExpanded());
    // The box is centred at height 400 and is 30 high, so its lower edge is at 385.
    EXPECT_NEAR(ui.listItemRect(0)->y, 720 - 385, 1e-3f) << "the list opens below the box";
    tap(centreOfItem(2));
    EXPECT_FALSE(dropdown.isExpanded());
    EXPECT_EQ(dropdown.value(), 2);
    EXPECT_EQ(caption.text, "Español");
    EXPECT_EQ(changes, (std::vector<int>{2}));
    EXPECT_EQ(behind, 0) << "the list's press does not reach the button below";
}

TEST_F(DropdownTest, PressOutsideTheOpenListOnlyClosesIt) {
    tap({200, 400});
    // This press is used up by closing the list, and its release does not click the button either.
    // The same tap works once the list is gone.
    tap({200, 200});  // on the button below
    EXPECT_FALSE(dropdown.isExpanded());
    EXPECT_EQ(behind, 0);
    EXPECT_TRUE(changes.empty());
    tap({200, 200});
    EXPECT_EQ(behind, 1);
}

TEST_F(DropdownTest, SetValueIgnoresTheSameValueAndClampsOthers) {
    struct Case {
        int from, set, expected;
        std::vector<int> reported;
    };
    // The request is compared with the present value before it is clamped. That is why 1 to 1 is
    // silent, while -1 from 0 ends at 0 and is still reported.
    const Case cases[] = {
        {1, 1, 1, {}},    // unchanged
        {0, 2, 2, {2}},   // a plain change
        {0, 7, 2, {2}},   // past the end
        {1, -1, 0, {0}},  // a negative position
        {0, -1, 0, {0}},  // clamped back to the present value, still reported
    };
    for (const Case& c : cases) {
        // Sets the starting value silently; the list is then cleared so that each case sees only
        // its own reports.
        dropdown.setValueWithoutNotify(c.from);
        changes.clear();
        dropdown.setValue(c.set);
        EXPECT_EQ(dropdown.value(), c.expected) << c.from << " -> " << c.set;
        EXPECT_EQ(changes, c.reported) << c.from << " -> " << c.set;
    }
    dropdown.clearOptions();
    dropdown.setValue(2);
    EXPECT_EQ(dropdown.value(), 0) << "no options, nothing to choose";
    EXPECT_EQ(caption.text, "");
}

}  // namespace
