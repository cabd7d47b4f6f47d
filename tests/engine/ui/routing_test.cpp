/*
 * Checks which widget a pointer press reaches and what that widget makes of it, with two
 * overlapping buttons as the standing scene. The fixture-based tests feed pointer states straight
 * to the UI system and read the result from click counters and isHeld. A press picks the widget
 * and the release decides the click, so the order of the calls is part of what is tested. The last
 * test builds its own engine and lets the UI system follow the input system, so there a frame must
 * run before a new input shows.
 */
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/ui/canvas_group.h"
#include "tests/engine/ui/ui_test_fixture.h"

namespace {

using eng::PointerContact;
using eng::PointerState;
using eng::Vector2;

class RoutingTest : public tj::test::UiTest {
  protected:
    // The counters stand before the buttons because the buttons' listeners keep their addresses.
    int below = 0, above = 0;
    eng::GameObject& root = canvas();
    // Two buttons that overlap around (200, 200); the later sibling lies on top.
    eng::Button& lower = button(root, "Lower", {180, 200}, {100, 100}, &below);
    eng::Button& upper = button(root, "Upper", {220, 200}, {100, 100}, &above);
    // Lower spans x 130 to 230 and upper 170 to 270, both y 150 to 250. So x = 200 hits both, 140
    // only the lower and 260 only the upper one.
    const Vector2 overlap{200, 200};
};

TEST_F(RoutingTest, PressGoesToTheTopMostWidget) {
    tap(overlap);
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    tap({140, 200});  // only the lower button is there
    EXPECT_EQ(below, 1);
}

TEST_F(RoutingTest, HigherSortingOrderWinsOverSceneOrder) {
    int front = 0, back = 0;
    // Front is created first, so scene order alone would put Back on top; only the sorting order 5
    // against 1 can make Front win. The fixture's own canvas has order 0 and lies below both.
    eng::GameObject& frontCanvas = canvas("Front", 5);
    eng::GameObject& backCanvas = canvas("Back", 1);
    button(frontCanvas, "F", overlap, {50, 50}, &front);
    button(backCanvas, "B", overlap, {50, 50}, &back);
    tap(overlap);
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back + above + below, 0);
}

TEST_F(RoutingTest, PanelWithoutWidgetKeepsThePressFromWidgetsBelow) {
    // The image is created after the buttons, so it lies on top, and its 400x400 area covers both
    // of them. It takes the hit but has no widget to pass it to, hence the nullptr from widgetAt.
    image(root, "Panel", overlap, {400, 400});
    tap(overlap);
    EXPECT_EQ(above + below, 0);
    EXPECT_EQ(ui.widgetAt(screen(overlap)), nullptr);
}

TEST_F(RoutingTest, NonInteractableButtonIsHitButRunsNothing) {
    upper.interactable = false;
    tap(overlap);
    EXPECT_EQ(above, 0);
    EXPECT_EQ(below, 0) << "the disabled button still covers the one below";

    // The button's own flag goes back to true first, so that the group alone explains the second
    // refusal.
    upper.interactable = true;
    upper.gameObject().addComponent<eng::CanvasGroup>().interactable = false;
    tap(overlap);
    EXPECT_EQ(above + below, 0) << "a group that is not interactable disables its buttons";
}

TEST_F(RoutingTest, GroupThatDoesNotBlockRaycastsLetsThePressThrough) {
    // The group sits on a parent of the upper button, as on-screen controls are hidden.
    eng::GameObject& controls = engine.activeScene().createObject("Controls", &root);
    auto& group = controls.addComponent<eng::CanvasGroup>();
    upper.transform().setParent(&controls.transform(), false);
    group.blocksRaycasts = false;
    tap(overlap);
    EXPECT_EQ(above, 0);
    EXPECT_EQ(below, 1);
    // The same tap with the flag set again reaches the upper button, which shows that the flag let
    // the first one through and not a shift caused by the new parent.
    group.blocksRaycasts = true;
    tap(overlap);
    EXPECT_EQ(above, 1);
}

TEST_F(RoutingTest, ClickFiresOnReleaseOverThePressedWidgetOnly) {
    press(overlap);
    EXPECT_EQ(above, 0) << "nothing on the press itself";
    release(overlap);
    EXPECT_EQ(above, 1);

    press({140, 200});    // lower only
    release({260, 200});  // upper only
    // The sum is still the 1 from the first click: neither the pressed button nor the one under
    // the release gained anything.
    EXPECT_EQ(below + above, 1) << "pressed one, released on the other";

    // Leaving the button does not cancel the press. Coming back before the release still clicks,
    // so the count goes from 1 to 2.
    press(overlap);
    drag({600, 600});  // off it, and back
    drag(overlap);
    release(overlap);
    EXPECT_EQ(above, 2);

    press({600, 600});  // nothing there
    release(overlap);
    EXPECT_EQ(above, 2);
}

// isHeld needs both a press that began on the button and a pointer that is over it now, so it can
// turn false and true again within one press.
TEST_F(RoutingTest, HeldWhilePressedAndOverTheButton) {
    press(overlap);
    EXPECT_TRUE(upper.isHeld());
    EXPECT_FALSE(lower.isHeld());
    drag({600, 600});
    EXPECT_FALSE(upper.isHeld());
    drag(overlap);
    EXPECT_TRUE(upper.isHeld());
    release(overlap);
    EXPECT_FALSE(upper.isHeld());

    upper.interactable = false;
    press(overlap);
    EXPECT_FALSE(upper.isHeld());
}

TEST_F(RoutingTest, TouchesHoldPedalsApartAndACancelledTouchDoesNotClick) {
    auto contact = [&](int id, Vector2 at, bool down, bool held, bool up) {
        return PointerContact{id, screen(at), down, held, up};
    };
    const Vector2 onLower{140, 200}, onUpper{260, 200};
    // One call carries the contacts of one moment, so two fingers go in together. Separate calls
    // would read as one finger vanishing and another arriving.
    ui.setPointer(
        {{contact(1, onLower, true, true, false), contact(2, onUpper, true, true, false)}});
    EXPECT_TRUE(lower.isHeld());
    EXPECT_TRUE(upper.isHeld());

    // Finger 1 stays down without a new press, while finger 2 lifts over its button and so clicks
    // it.
    ui.setPointer(
        {{contact(1, onLower, false, true, false), contact(2, onUpper, false, false, true)}});
    EXPECT_TRUE(lower.isHeld());
    EXPECT_FALSE(upper.isHeld());
    EXPECT_EQ(above, 1);

    ui.setPointer(PointerState{});  // finger 1 vanished without a release
    EXPECT_FALSE(lower.isHeld());
    EXPECT_EQ(below, 0);
}

TEST_F(RoutingTest, ClickPathPressesOnlyActiveInteractableButtons) {
    eng::GameObject& panel = engine.activeScene().createObject("Panel", &root);
    // The move changes the button's path to /Canvas/Panel/Upper and lets the panel's active state
    // reach it.
    upper.transform().setParent(&panel.transform(), false);
    image(panel, "Picture", overlap, {10, 10});

    EXPECT_TRUE(ui.clickPath("/Canvas/Panel/Upper"));
    EXPECT_EQ(above, 1);
    // The refusals are tried one cause at a time: the flag is restored before the panel is
    // switched off, and the panel before the button component is disabled.
    upper.interactable = false;
    EXPECT_FALSE(ui.clickPath("/Canvas/Panel/Upper"));
    upper.interactable = true;
    panel.setActive(false);
    EXPECT_FALSE(ui.clickPath("/Canvas/Panel/Upper"));
    panel.setActive(true);
    upper.setEnabled(false);
    EXPECT_FALSE(ui.clickPath("/Canvas/Panel/Upper"));
    // The picture exists and is active but has no Button; the next path names no object at all.
    EXPECT_FALSE(ui.clickPath("/Canvas/Panel/Picture"));
    EXPECT_FALSE(ui.clickPath("/Canvas/Nowhere"));
    EXPECT_EQ(above, 1);
}

}  // namespace

namespace {

TEST(UiInputTest, FollowsTheInputSystemsMouseAndTouchesEachFrame) {
    eng::Engine engine;
    auto& input = engine.system<eng::InputSystem>();
    auto& ui = engine.system<eng::UiSystem>();
    ui.setFollowsInput(true);
    eng::GameObject& root = eng::GameObject::create("Canvas");
    root.addComponent<eng::Canvas>();
    eng::GameObject& pedal = engine.activeScene().createObject("Pedal", &root);
    pedal.addComponent<eng::RectTransform>();  // 100x100 in the middle of the screen
    pedal.addComponent<eng::Image>();
    auto& button = pedal.addComponent<eng::Button>();
    int clicks = 0;
    button.onClick.addListener([&] { ++clicks; });

    input.setMousePosition({640, 360});
    input.setMouseButton(0, true);
    engine.runFrame(1.0f / 60);
    EXPECT_TRUE(button.isHeld());
    input.setMouseButton(0, false);
    engine.runFrame(1.0f / 60);
    EXPECT_EQ(clicks, 1);

    // This id does not fit in 32 bits, and its low 32 bits are zero, so the test also covers ids
    // wider than an int. The point is 10 pixels from the middle, well inside the pedal.
    input.touchBegan(1LL << 40, {650, 350});
    engine.runFrame(1.0f / 60);
    EXPECT_TRUE(button.isHeld());
    input.touchEnded(1LL << 40, {650, 350}, /*canceled=*/true);
    engine.runFrame(1.0f / 60);
    EXPECT_FALSE(button.isHeld());
    EXPECT_EQ(clicks, 1) << "a cancelled touch clicks nothing";
}

}  // namespace
