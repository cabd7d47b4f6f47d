/*
 * Keeps the state that outlives a frame: one track per pointer, the open list and the focus.
 * setPointer() lays the interface out as a UiTree, matches each contact to its track by id, and
 * turns presses and releases into calls on widgets or a choice in the open list. draw() builds a
 * fresh tree, paints its elements with tint and group alpha applied, then adds the list and the
 * focus ring. Layout takes the screen size from the installed painter or, without one, from the
 * stored width and height.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tree.h"

namespace eng {

namespace {

constexpr Color kListItemColor{1, 1, 1, 1};
constexpr Color kListChosenColor{0.82f, 0.82f, 0.82f, 1};
constexpr Color kListTextColor{0.1f, 0.1f, 0.1f, 1};
constexpr float kListTextInset = 10;  // reference pixels
constexpr float kDefaultListTextSize = 14;
constexpr float kFocusRingWidth = 5;  // reference pixels

bool usable(const Selectable* widget) {
    return widget && widget->isActiveAndEnabled() && widget->isInteractable();
}

}  // namespace

void UiSystem::setScreenSize(float width, float height) {
    width_ = width;
    height_ = height;
}

float UiSystem::screenWidth() const { return painter_ ? painter_->screenWidth() : width_; }

float UiSystem::screenHeight() const { return painter_ ? painter_->screenHeight() : height_; }

UiTree UiSystem::tree() const { return UiTree::build(screenWidth(), screenHeight()); }

std::optional<UiFrame> UiSystem::frameOf(const GameObject& object) const {
    return UiTree::frameOf(object, screenWidth(), screenHeight());
}

Selectable* UiSystem::widgetAt(Vector2 point) const { return tree().widgetAt(point); }

float UiSystem::measureText(std::string_view utf8, float pixelSize) const {
    if (painter_) return painter_->measureText(utf8, pixelSize);
    // Count code points, not bytes: continuation bytes look like 10xxxxxx.
    const auto characters = std::count_if(utf8.begin(), utf8.end(), [](char c) {
        // A two-byte character such as C3 A9 counts once, because A9 masked with C0 gives 80. One
        // character at size 20 is then estimated at 11 pixels.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    return 0.55f * pixelSize * static_cast<float>(characters);
}

// --- Pointer routing ---

void UiSystem::setPointer(const PointerState& state) {
    dropMissingTracks(state);
    UiTree current = tree();
    // Listeners run by a press or a release may add, hide or move widgets, so the contacts that
    // follow are routed against a newly built tree.
    for (const PointerContact& contact : state.contacts)
        if (route(contact, current)) current = tree();
    // A finger that went up is gone; the mouse stays for hovering.
    std::erase_if(tracks_,
                  [](const Track& t) { return t.id != PointerContact::kMouseId && !t.held; });
}

void UiSystem::beginFrame() {
    if (!followsInput_) return;
    if (const InputSystem* input = Engine::current().findSystem<InputSystem>())
        setPointer(PointerState::fromInput(*input));
}

void UiSystem::dropMissingTracks(const PointerState& state) {
    // A pointer that vanishes without reporting a release loses its track, and with it the pressed
    // widget, so no click follows.
    std::erase_if(tracks_, [&](const Track& t) {
        return std::none_of(state.contacts.begin(), state.contacts.end(),
                            [&](const PointerContact& c) { return c.id == t.id; });
    });
}

// The reference points into tracks_, so it holds only until a track is added or erased.
UiSystem::Track& UiSystem::trackFor(int id) {
    for (Track& t : tracks_)
        if (t.id == id) return t;
    Track& track = tracks_.emplace_back();
    track.id = id;
    return track;
}

bool UiSystem::route(const PointerContact& contact, const UiTree& tree) {
    Track& track = trackFor(contact.id);
    // While a list is open no widget counts as under the pointer, so none behind it is hovered,
    // pressed or clicked.
    Selectable* under = openList() ? nullptr : tree.widgetAt(contact.position);
    bool acted = false;
    if (contact.pressedThisFrame) {
        press(track, contact.position, under);
        acted = true;
    } else if (contact.held && usable(track.pressed.get())) {
        track.pressed->pointerDrag(contact.position);
    }
    track.over = under;
    track.held = contact.held;
    // This is not an alternative to the press branch: a contact that went down and up within one
    // frame runs press() and then release(), and so still clicks.
    if (contact.releasedThisFrame) {
        acted = release(track, contact.position, under) || acted;
        track.held = false;
    }
    return acted;
}

void UiSystem::press(Track& track, Vector2 position, Selectable* under) {
    track.pressed.reset();
    track.listItem = -1;
    if (openList()) {
        // The open list covers the screen: a press outside its options only closes it.
        track.listItem = listItemAt(position);
        // The track is left without a pressed widget, so the release after this closing press does
        // not click what lies behind the list.
        if (track.listItem < 0) closeList();
        return;
    }
    // The widget is remembered even when it is not usable. Drags and the release check again,
    // since it may be enabled or disabled while the pointer is down.
    track.pressed = under;
    if (usable(under)) under->pointerDown(position);
}

bool UiSystem::release(Track& track, Vector2 position, Selectable* under) {
    bool acted = false;
    if (track.listItem >= 0) {
        Dropdown* list = openList();
        // An option is chosen only when the pointer goes up on the one it went down on; otherwise
        // the list stays open. Closing comes before setValue(), so a list opened in response to
        // the new value is not closed again.
        if (list && listItemAt(position) == track.listItem) {
            closeList();
            list->setValue(track.listItem);
            acted = true;
        }
    } else if (Selectable* pressed = track.pressed.get(); pressed == under && usable(pressed)) {
        // A press and a release that both miss every widget compare equal as null, and usable() is
        // what turns that case away.
        pressed->pointerClick();
        acted = true;
    }
    track.pressed.reset();
    track.listItem = -1;
    return acted;
}

bool UiSystem::isHeld(const Selectable& widget) const {
    return std::any_of(tracks_.begin(), tracks_.end(), [&](const Track& t) {
        // Sliding off the widget ends the held state while pressed is kept, so sliding back on
        // restores it.
        return t.held && t.pressed == &widget && t.over == &widget;
    });
}

bool UiSystem::isHovered(const Selectable& widget) const {
    return std::any_of(tracks_.begin(), tracks_.end(), [&](const Track& t) {
        return t.over == &widget && (t.held || t.id == PointerContact::kMouseId);
    });
}

bool UiSystem::click(GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    Button* button = object.getComponent<Button>();
    return button && button->press();
}

bool UiSystem::clickPath(std::string_view path) {
    GameObject* object = GameObject::find(path);
    return object && click(*object);
}

// --- The open list of a dropdown ---

void UiSystem::openList(Dropdown& dropdown) { openList_ = &dropdown; }

void UiSystem::closeList() { openList_.reset(); }

Dropdown* UiSystem::openList() const {
    Dropdown* list = openList_.get();
    // A dropdown that is disabled or inactive counts as having no open list, but openList_ is
    // kept, so the list shows again if the dropdown comes back before closeList().
    return list && list->isActiveAndEnabled() ? list : nullptr;
}

std::optional<ScreenRect> UiSystem::listItemRect(int index) const {
    Dropdown* list = openList();
    if (!list || index < 0 || index >= static_cast<int>(list->options().size()))
        return std::nullopt;
    const std::optional<UiFrame> frame = frameOf(list->gameObject());
    if (!frame) return std::nullopt;
    const ScreenRect& box = frame->rect;
    const float listHeight = box.height * static_cast<float>(list->options().size());
    // A box at y 600, 40 high, with 5 options on a screen 720 high would reach from 640 to 840.
    // There is room above, so the list starts at 400 and its last option ends at 600, where the
    // box begins.
    float top = box.y + box.height;
    // Open upwards when the list would leave the bottom of the screen and fits above.
    if (top + listHeight > screenHeight() && box.y - listHeight >= 0) top = box.y - listHeight;
    return ScreenRect{box.x, top + box.height * static_cast<float>(index), box.width, box.height};
}

int UiSystem::listItemAt(Vector2 point) const {
    const Dropdown* list = openList();
    if (!list) return -1;
    for (int i = 0; i < static_cast<int>(list->options().size()); ++i)
        if (listItemRect(i)->contains(point.x, point.y)) return i;
    return -1;
}

// --- Drawing ---

void UiSystem::render() {
    if (painter_) draw(*painter_);
}

void UiSystem::draw(UiPainter& painter) {
    // This has to come before tree(), which reads the stored size when no painter is installed.
    if (!painter_) setScreenSize(painter.screenWidth(), painter.screenHeight());
    const UiTree current = tree();
    // State colours are keyed by the graphic a widget shows. If two widgets show the same graphic,
    // the later one in the tree decides its tint.
    std::unordered_map<const Graphic*, Color> tints;
    for (const Selectable* widget : current.widgets())
        if (const Graphic* shown = widget->shownGraphic()) tints[shown] = widget->stateColor();
    for (const UiElement& element : current.elements()) {
        const auto tint = tints.find(element.graphic);
        Color color =
            element.graphic->color * (tint == tints.end() ? Color::white() : tint->second);
        color.a *= element.groupAlpha;
        // A fully transparent graphic is not painted, yet it stays in the tree and can still take
        // presses.
        if (color.a <= 0) continue;
        element.graphic->paint(painter, element.frame, color, element.angle);
    }
    // Painted after the elements so that the list covers every canvas, with the focus ring on top
    // of both.
    drawList(painter);
    drawFocusRing(painter);
}

void UiSystem::setFocus(Selectable* widget, Color ringColor) {
    focus_ = widget;
    focusColor_ = ringColor;
}

Selectable* UiSystem::focus() const {
    Selectable* widget = focus_.get();
    // focus_ is kept while the widget is unusable, so the ring returns once it can be used again.
    return usable(widget) ? widget : nullptr;
}

void UiSystem::drawFocusRing(UiPainter& painter) const {
    const Selectable* widget = focus();
    if (!widget) return;
    const std::optional<UiFrame> frame = frameOf(widget->gameObject());
    if (!frame) return;
    const float width = kFocusRingWidth * frame->unitScale.y;
    const ScreenRect& r = frame->rect;
    // The top and bottom strips include the corners and the side strips span only the rectangle's
    // height, so no two overlap and a translucent colour stays even. A widget 200 wide at scale 2
    // gets strips 10 thick and 220 across.
    const float left = r.x - width, top = r.y - width;
    const float across = r.width + 2 * width;
    for (const ScreenRect& side :
         {ScreenRect{left, top, across, width}, ScreenRect{left, r.y + r.height, across, width},
          ScreenRect{left, r.y, width, r.height}, ScreenRect{r.x + r.width, r.y, width, r.height}})
        painter.image(side, focusColor_, nullptr, FillMethod::None, 1);
}

void UiSystem::drawList(UiPainter& painter) const {
    const Dropdown* list = openList();
    if (!list) return;
    const std::optional<UiFrame> frame = frameOf(list->gameObject());
    const float unit = frame ? frame->unitScale.y : 1;
    const Text* caption = list->captionText.get();
    const float textSize = (caption ? caption->fontSize : kDefaultListTextSize) * unit;
    for (int i = 0; i < static_cast<int>(list->options().size()); ++i) {
        const ScreenRect item = *listItemRect(i);
        painter.image(item, i == list->value() ? kListChosenColor : kListItemColor, nullptr,
                      FillMethod::None, 1);
        const float inset = kListTextInset * unit;
        // The inset is taken from both sides: at scale 1 an item 200 wide leaves 180 for its
        // label.
        const ScreenRect label{item.x + inset, item.y, item.width - 2 * inset, item.height};
        painter.text(label, list->options()[i], textSize, kListTextColor, TextAlign::MiddleLeft);
    }
}

void UiSystem::sceneUnloading(Scene&) {
    // A pointer still down across the unload gets a new track with no pressed widget, so its
    // release clicks nothing in the next scene.
    tracks_.clear();
    focus_.reset();
    closeList();
}

}  // namespace eng
