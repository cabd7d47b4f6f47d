#pragma once
#include <string_view>
#include <vector>

#include "engine/render/ui_painter.h"

namespace eng {

class Font;

/// Places the characters of a text inside a rectangle: lines break at '\n' and, when a line
/// would be wider than the rectangle, at the last space before it (a single word that is too
/// long stays whole); lines are aligned as asked. Both painters use it, so headless layout is
/// the layout on screen. Runs of Gurmukhi are shaped (Font::gurmukhi) into syllables that are
/// never broken; everything else is drawn character by character with the given font.
class TextLayout {
  public:
    struct PlacedGlyph {
        /// The character; of a shaped glyph, the first character of its syllable.
        char32_t codepoint;
        /// Pen position on the baseline, screen pixels.
        float x, y;
        /// Set for a glyph of shaped text: the font it comes from and its index there.
        Font* shapedFont = nullptr;
        unsigned glyphIndex = 0;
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
    /// Width of the text on one line (line breaks ignored), pixels.
    static float measure(Font& font, std::string_view utf8, float pixelSize);
    /// True for the characters that are shaped: Gurmukhi, the danda and the joiners.
    static bool isShaped(char32_t codepoint);
};

}  // namespace eng
