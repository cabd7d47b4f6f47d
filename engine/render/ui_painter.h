#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace eng {

class Texture;

/// A rectangle in screen pixels, origin at the top left, y downwards.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(float px, float py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// How an image is filled: whole, cut horizontally (left to right) or radially (clockwise from
/// the top) at `amount` 0..1.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

struct ScreenOffset {
    float x = 0, y = 0;
};

/// A ring of colour round every glyph of a text, so that the text reads on light and dark
/// backgrounds alike.
struct TextOutline {
    Color color = Color::black();
    /// Thickness, screen pixels; 0 or less draws no outline.
    float width = 0;

    /// Screen offsets of the copies that draw the outline: evenly round a circle of the
    /// outline's width, more of them for a wider outline so that no gap shows between them.
    std::vector<ScreenOffset> offsets() const;
};

/// Draws the user interface. The window's renderer implements it with OpenGL; headless, a
/// recording painter keeps the calls so tests can see what would be drawn. Calls come in
/// back-to-front order after the 3D scene of the frame.
class UiPainter {
  public:
    virtual ~UiPainter() = default;
    /// Screen size in pixels.
    virtual float screenWidth() const = 0;
    virtual float screenHeight() const = 0;
    /// A rectangle of colour, or of a texture tinted by the colour (texture may be null).
    virtual void image(const ScreenRect& rect, const Color& color, const Texture* texture,
                       FillMethod fill, float fillAmount) = 0;
    /// UTF-8 text in the system's DejaVu Sans at a pixel size, laid out inside the rectangle.
    virtual void text(const ScreenRect& rect, std::string_view utf8, float pixelSize,
                      const Color& color, TextAlign align) = 0;
    /// Text as text() draws it, over an outline of its glyphs. A painter without outlines
    /// draws copies of the text shifted round it in the outline's colour, then the text.
    virtual void outlinedText(const ScreenRect& rect, std::string_view utf8, float pixelSize,
                              const Color& color, TextAlign align, const TextOutline& outline);
    /// Width in pixels that text would take on one line (for layout).
    virtual float measureText(std::string_view utf8, float pixelSize) = 0;
    /// An image turned by angleDegrees counter-clockwise on screen about a pivot point in
    /// screen pixels (a gauge needle). A painter that cannot turn images draws it unturned.
    virtual void rotatedImage(const ScreenRect& rect, float /*angleDegrees*/, float /*pivotX*/,
                              float /*pivotY*/, const Color& color, const Texture* texture,
                              FillMethod fill, float fillAmount) {
        image(rect, color, texture, fill, fillAmount);
    }
};

}  // namespace eng
