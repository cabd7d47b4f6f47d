#pragma once
#include <optional>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/ui/ui_frame.h"

namespace eng {

class Canvas;
class GameObject;
class Graphic;
class Selectable;

/// One graphic of the user interface as laid out for a frame.
struct UiElement {
    Graphic* graphic = nullptr;
    UiFrame frame;
    /// Product of the canvas groups' alphas above the graphic.
    float groupAlpha = 1;
    /// The graphic takes presses: it is a raycast target and every group above it blocks raycasts.
    bool raycastable = true;
    /// Counter-clockwise turn on screen in degrees, from the object's rotation about z.
    float angle = 0;
};

/// The active canvases of the running scenes laid out for one screen size: every enabled
/// graphic on an active object, back to front (canvases by sortingOrder, then scene order;
/// within a canvas, parents before children and later siblings over earlier ones), and every
/// enabled widget. The pointers are valid until the end of the frame.
class UiTree {
  public:
    /// Lays out the canvases for a screen of this size in pixels.
    static UiTree build(float screenWidth, float screenHeight);
    /// The frame of any object under a canvas (active or not), or nothing outside canvases.
    static std::optional<UiFrame> frameOf(const GameObject& object, float screenWidth,
                                          float screenHeight);

    const std::vector<UiElement>& elements() const { return elements_; }
    const std::vector<Selectable*>& widgets() const { return widgets_; }
    /// The top-most raycastable graphic under a point in screen pixels, or null.
    const UiElement* hit(Vector2 point) const;
    /// The widget that takes a press at a point: the nearest enabled widget on the hit graphic's
    /// object or its parents. Null when nothing is hit, or the hit graphic has no widget.
    Selectable* widgetAt(Vector2 point) const;

  private:
    struct Branch {
        UiFrame frame;
        float alpha = 1;
        bool blocksRaycasts = true;
    };
    void addCanvas(const Canvas& canvas, float screenWidth, float screenHeight);
    void addObject(const GameObject& object, const Branch& parent);

    std::vector<UiElement> elements_;
    std::vector<Selectable*> widgets_;
};

}  // namespace eng
