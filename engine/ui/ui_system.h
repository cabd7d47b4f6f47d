#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/ui_painter.h"
#include "engine/ui/pointer_state.h"
#include "engine/ui/ui_frame.h"

namespace eng {

class Button;
class Dropdown;
class GameObject;
class Selectable;
class UiTree;

/// Routes the pointers to the widgets of the active canvases and draws the canvases.
///
/// Presses: each pointer that goes down lands on the top-most raycast target graphic under it
/// (higher canvas sortingOrder first, then later siblings over earlier ones) and goes to the
/// nearest enabled widget on that graphic's object or its parents. Graphics under a canvas group
/// that does not block raycasts are skipped, so the press reaches whatever lies below them. A
/// widget that is not interactable is still hit and keeps the press from the widgets below, but
/// does nothing: its listeners do not run. A graphic without a widget (a panel) also keeps the
/// press. A click happens when the pointer goes up over the widget it went down on.
///
/// Drawing: after the 3D scene, canvases are drawn back to front through a painter. Either a
/// painter is installed with setPainter and the system's render hook draws with it, or the
/// window's renderer calls draw() from its interface pass (then install no painter, or the
/// interface would be drawn twice). Headless there is neither and nothing is drawn.
class UiSystem : public EngineSystem {
  public:
    /// The painter that draws the canvases and measures text; null for none (headless).
    void setPainter(UiPainter* painter) { painter_ = painter; }
    UiPainter* painter() const { return painter_; }
    /// Screen size in pixels used while there is no painter (default 1280x720).
    void setScreenSize(float width, float height);
    float screenWidth() const;
    float screenHeight() const;

    /// Takes the pointers of this frame and routes them at once: presses, drags, releases and
    /// clicks (and their listeners) happen inside this call. Call it once per frame with every
    /// contact; flags that mark a change ("pressed this frame") must not be repeated.
    void setPointer(const PointerState& state);
    /// When on, every frame starts by routing the input system's mouse and touches
    /// (PointerState::fromInput); the window turns this on. Off by default, so that tests and
    /// headless runs feed setPointer themselves.
    void setFollowsInput(bool follow) { followsInput_ = follow; }
    void beginFrame() override;

    /// Presses a button as a click on it would: true when the object is active and carries an
    /// enabled, interactable button, whose listeners then run.
    bool click(GameObject& object);
    /// click() on the active object at a path such as "/Canvas/Pause/Resume".
    bool clickPath(std::string_view path);

    /// Where an object under a canvas lies on the screen now; nothing outside canvases.
    std::optional<UiFrame> frameOf(const GameObject& object) const;
    /// The widget a press at a point (screen pixels) would reach, or null.
    Selectable* widgetAt(Vector2 point) const;
    /// Width in pixels of one line of text; headless an estimate of 0.55 of the size per
    /// character.
    float measureText(std::string_view utf8, float pixelSize) const;

    /// A pointer that went down on the widget is still down and over it.
    bool isHeld(const Selectable& widget) const;
    /// A pointer is over the widget: the mouse, or a finger that is down.
    bool isHovered(const Selectable& widget) const;

    /// The open list of a dropdown: only one at a time, drawn over every canvas.
    void openList(Dropdown& dropdown);
    void closeList();
    Dropdown* openList() const;
    /// The rectangle of option `index` in the open list, in screen pixels.
    std::optional<ScreenRect> listItemRect(int index) const;

    /// The widget that keyboard and controller navigation has chosen; it is drawn with a ring
    /// of the colour round it while it is usable. Null for none.
    void setFocus(Selectable* widget, Color ringColor);
    Selectable* focus() const;

    /// Draws every active canvas back to front, then the open list. Without an installed
    /// painter, later presses are routed for this painter's screen size.
    void draw(UiPainter& painter);
    /// Draws with the installed painter, if any.
    void render() override;
    void sceneUnloading(Scene&) override;

  private:
    struct Track {
        int id = PointerContact::kMouseId;
        bool held = false;
        Ref<Selectable> pressed;
        Ref<Selectable> over;
        int listItem = -1;
    };
    UiTree tree() const;
    Track& trackFor(int id);
    void dropMissingTracks(const PointerState& state);
    /// Returns whether a listener may have changed the interface.
    bool route(const PointerContact& contact, const UiTree& tree);
    void press(Track& track, Vector2 position, Selectable* under);
    bool release(Track& track, Vector2 position, Selectable* under);
    int listItemAt(Vector2 point) const;
    void drawList(UiPainter& painter) const;
    void drawFocusRing(UiPainter& painter) const;

    UiPainter* painter_ = nullptr;
    float width_ = 1280;
    float height_ = 720;
    bool followsInput_ = false;
    std::vector<Track> tracks_;
    Ref<Dropdown> openList_;
    Ref<Selectable> focus_;
    Color focusColor_;
};

}  // namespace eng
