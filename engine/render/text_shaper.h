#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

struct hb_font_t;

namespace eng {

/// One glyph of shaped text: which glyph of the font, where it sits and how far the pen moves.
struct ShapedGlyph {
    unsigned glyphIndex = 0;
    /// Position in the shaped text of the first character the glyph stands for; glyphs with
    /// the same cluster make up one unbreakable syllable.
    unsigned cluster = 0;
    /// Pen advance and the glyph's shift from the pen (y up), pixels.
    float advance = 0;
    float offsetX = 0, offsetY = 0;
};

/// Shapes text with HarfBuzz: picks the glyphs of a script that joins, reorders and stacks its
/// letters (Gurmukhi), left to right. Results are kept, so the same label costs nothing the
/// next frame.
class TextShaper {
  public:
    explicit TextShaper(const std::string& fontFile);
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    bool loaded() const { return font_ != nullptr; }
    /// The glyphs of the text at a pixel size (rounded, 1..512), in visual order; empty when
    /// the font could not be read.
    const std::vector<ShapedGlyph>& shape(const std::u32string& text, float pixelSize);

  private:
    static constexpr std::size_t kMaxCached = 512;

    hb_font_t* font_ = nullptr;
    std::map<std::pair<int, std::u32string>, std::vector<ShapedGlyph>> cache_;
};

}  // namespace eng
