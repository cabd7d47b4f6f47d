#pragma once
#include <string_view>
#include <vector>

#include "engine/render/ui_painter.h"

namespace eng {

class Font;

/// Places the characters of a text inside a rectangle: lines break at '\n' and, when a line
/// would be wider than the rectangle, at the last space before it (a single word that is too
/// long stays whole); lines are aligned as asked. Both painters use it, so headless layout is
/// the layout on screen.
class TextLayout {
  public:
    struct PlacedGlyph {
        char32_t codepoint;
        /// Pen position on the baseline, screen pixels.
        float x, y;
    };
    struct Result {
        std::vector<PlacedGlyph> glyphs;
        /// Widest line and height of all lines, pixels.
        float width = 0;
        float height = 0;
        int lineCount = 0;
    };

    static Result layout(Font& font, std::string_view utf8, float pixelSize, const ScreenRect& rect,
                         TextAlign align);
};

}  // namespace eng
