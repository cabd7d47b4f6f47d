#pragma once
#include "engine/math/vector2.h"
#include "engine/render/ui_painter.h"

namespace eng {

/// Where a widget lies on the screen once laid out.
struct UiFrame {
    /// The widget's rectangle in screen pixels (origin top left, y downwards).
    ScreenRect rect;
    /// Its pivot point in screen pixels.
    Vector2 pivot;
    /// Screen pixels per reference pixel along x and y: the canvas scale times the local scales.
    Vector2 unitScale{1, 1};

    /// The whole screen of a canvas with this scale factor.
    static UiFrame screen(float width, float height, float scaleFactor) {
        return {{0, 0, width, height}, {width / 2, height / 2}, {scaleFactor, scaleFactor}};
    }
};

}  // namespace eng
