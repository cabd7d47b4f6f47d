/*
 * Moves a focus among the buttons and dropdowns a click could reach, and presses them from keys or
 * a controller. Each update rebuilds the list of reachable widgets, drops a focus that is no
 * longer in it, reads the direction input, and then takes at most one action: back, press, Tab
 * step or directional move, in that order of precedence. Last, it hands the focus to the UI
 * system. Positions are in screen pixels with y downwards, so up is (0, -1).
 */
#include "engine/ui/focus_navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/serialize/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tree.h"

namespace eng {

TJ_REGISTER_COMPONENT(FocusNavigation);

namespace {

/// A stick pushed this far counts as a push; it must come back inside before it counts again.
constexpr float kStickPush = 0.5f;
/// Sideways distance weighs this much more than distance along the direction.
constexpr float kSidewaysWeight = 2;

UiSystem& ui() { return Engine::current().system<UiSystem>(); }

Vector2 centreOf(const Selectable& widget) {
    const std::optional<UiFrame> frame = ui().frameOf(widget.gameObject());
    if (!frame) return {};
    return {frame->rect.x + frame->rect.width / 2, frame->rect.y + frame->rect.height / 2};
}

float snapped(float value) {
    // Turns an axis into -1, 0 or 1: -0.7 becomes -1 and 0.3 becomes 0, so that pushes can be
    // compared exactly between frames.
    return std::abs(value) >= kStickPush ? std::copysign(1.0f, value) : 0;
}

}  // namespace

void FocusNavigation::reflect(FieldVisitor& v) {
    TJ_FIELD(v, backButtons);
    TJ_FIELD(v, focusColor);
}

// Only the UI system's focus is cleared; focused_ stays, so the next update after enabling shows
// it again if it is still reachable.
void FocusNavigation::onDisable() { ui().setFocus(nullptr, focusColor); }

bool FocusNavigation::reachable(const Selectable& widget) {
    if (!widget.isActiveAndEnabled() || !widget.isInteractable()) return false;
    const std::optional<UiFrame> frame = ui().frameOf(widget.gameObject());
    if (!frame) return false;
    const ScreenRect& r = frame->rect;
    // The hit test samples the centre alone: a widget covered there is left out even if its edges
    // show.
    return ui().widgetAt({r.x + r.width / 2, r.y + r.height / 2}) == &widget;
}

std::vector<Selectable*> FocusNavigation::reachableWidgets() {
    std::vector<Selectable*> widgets;
    const UiTree tree = UiTree::build(ui().screenWidth(), ui().screenHeight());
    for (Selectable* widget : tree.widgets()) {
        const bool focusable = dynamic_cast<Button*>(widget) || dynamic_cast<Dropdown*>(widget);
        if (focusable && reachable(*widget)) widgets.push_back(widget);
    }
    // Rows are told apart by exact centre height, so a widget one pixel higher comes first even
    // when it is further right. Widgets with equal centres keep their order in the tree.
    std::stable_sort(widgets.begin(), widgets.end(), [](const Selectable* a, const Selectable* b) {
        const Vector2 pa = centreOf(*a), pb = centreOf(*b);
        return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
    });
    return widgets;
}

Vector2 FocusNavigation::directionPressed() {
    const InputSystem& input = InputSystem::current();
    if (input.keyDown(Key::UpArrow) || input.controllerButtonDown(ControllerButton::DpadUp))
        return {0, -1};
    if (input.keyDown(Key::DownArrow) || input.controllerButtonDown(ControllerButton::DpadDown))
        return {0, 1};
    if (input.keyDown(Key::LeftArrow) || input.controllerButtonDown(ControllerButton::DpadLeft))
        return {-1, 0};
    if (input.keyDown(Key::RightArrow) || input.controllerButtonDown(ControllerButton::DpadRight))
        return {1, 0};
    // The stick, screen-wise (y down), once per push; the d-pad already counted above.
    const Vector2 stick = input.controllerDirection();
    const Vector2 now{snapped(stick.x), -snapped(stick.y)};
    const Vector2 before = heldDirection_;
    heldDirection_ = now;
    // A stick held still equals its previous value and gives nothing. If both axes cross the
    // threshold in one frame, sideways wins and the vertical push is used up.
    if (now.x != 0 && now.x != before.x) return {now.x, 0};
    if (now.y != 0 && now.y != before.y) return {0, now.y};
    return {};
}

void FocusNavigation::update() {
    const InputSystem& input = InputSystem::current();
    const std::vector<Selectable*> widgets = reachableWidgets();
    // Runs before any action, so the presses and moves below start from a widget that is still
    // reachable.
    if (focused_ && std::find(widgets.begin(), widgets.end(), focused_.get()) == widgets.end())
        focused_.reset();
    // Read ahead of the branches, so a stick push that coincides with Escape, Enter or Tab is used
    // up now instead of moving the focus a frame later.
    const Vector2 direction = directionPressed();
    if (input.keyDown(Key::Escape) || input.controllerButtonDown(ControllerButton::B)) {
        pressBack();
    } else if (input.keyDown(Key::Return) || input.keyDown(Key::Space)) {
        // Space also stands for a controller's A.
        pressFocused();
    } else if (input.keyDown(Key::Tab)) {
        const bool back = input.key(Key::LeftShift) || input.key(Key::RightShift);
        moveInOrder(widgets, back ? -1 : 1);
    } else if (direction.x != 0 || direction.y != 0) {
        moveToward(widgets, direction);
    }
    showFocus();
}

void FocusNavigation::pressFocused() {
    if (auto* button = dynamic_cast<Button*>(focused_.get())) {
        button->press();
    } else if (auto* dropdown = dynamic_cast<Dropdown*>(focused_.get())) {
        const int count = static_cast<int>(dropdown->options().size());
        // Steps the value without opening the list: with 3 options, 2 wraps to 0. With a single
        // option the value stays the same and setValue() ignores it.
        if (count > 0) dropdown->setValue((dropdown->value() + 1) % count);
    }
}

void FocusNavigation::moveInOrder(const std::vector<Selectable*>& widgets, int step) {
    if (widgets.empty()) return;
    const auto at = std::find(widgets.begin(), widgets.end(), focused_.get());
    const int count = static_cast<int>(widgets.size());
    int index = 0;
    if (at != widgets.end())
        index = (static_cast<int>(at - widgets.begin()) + step + count) % count;
    else if (step < 0)
        index = count - 1;
    focused_ = widgets[static_cast<std::size_t>(index)];
}

void FocusNavigation::moveToward(const std::vector<Selectable*>& widgets, Vector2 direction) {
    if (widgets.empty()) return;
    if (!focused_) {
        focused_ = widgets.front();
        return;
    }
    const Vector2 from = centreOf(*focused_);
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* candidate : widgets) {
        if (candidate == focused_.get()) continue;
        const Vector2 to = centreOf(*candidate);
        const float dx = to.x - from.x, dy = to.y - from.y;
        // The offset projected on the direction; zero or less means level with or behind the
        // focus, which rules the candidate out.
        const float along = dx * direction.x + dy * direction.y;
        if (along <= 0) continue;
        const float sideways = std::abs(dx * direction.y - dy * direction.x);
        // Moving right, a widget at (100, 0) scores 100 and one at (40, 40) scores 40 + 2 * 40 =
        // 120, so the aligned one wins though it is further away.
        const float score = along + kSidewaysWeight * sideways;
        // The strict comparison lets the earlier widget in reading order win a tie.
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    if (best) focused_ = best;
}

bool FocusNavigation::pressBack() {
    for (const Ref<Button>& button : backButtons)
        if (button && reachable(*button)) return button->press();
    return false;
}

void FocusNavigation::showFocus() { ui().setFocus(focused_.get(), focusColor); }

}  // namespace eng
