#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/text_shaper.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace eng {

/// One character's picture and metrics at one pixel size.
struct Glyph {
    int width = 0;
    int height = 0;
    /// From the pen position to the bitmap's left edge and up to its top edge, pixels.
    int bearingX = 0;
    int bearingY = 0;
    /// How far the pen moves on, pixels.
    float advance = 0;
    /// width * height coverage values, rows from the top.
    std::vector<std::uint8_t> coverage;
};

/// A TrueType font read with FreeType, with its glyphs cached by size. The interface uses the
/// system's DejaVu Sans; if it is missing, text measures as roughly half its size per
/// character and draws nothing, and one error is logged. Gurmukhi, which DejaVu lacks, is
/// shaped and drawn with Lohit Gurmukhi (or Noto Sans Gurmukhi).
class Font {
  public:
    explicit Font(const std::string& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// DejaVu Sans from /usr/share/fonts/truetype/dejavu, loaded on first use.
    static Font& system();
    static constexpr const char* kSystemFontFile =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    /// The font of Gurmukhi text: the first of kGurmukhiFontFiles that is there.
    static Font& gurmukhi();
    static constexpr const char* kGurmukhiFontFiles[] = {
        "/usr/share/fonts/truetype/lohit-punjabi/Lohit-Gurmukhi.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansGurmukhi-Regular.ttf"};

    bool loaded() const { return face_ != nullptr; }
    /// The glyph of a code point (a box for one the font lacks) at a pixel size (rounded,
    /// 1..512).
    const Glyph& glyph(char32_t codepoint, float pixelSize);
    /// A glyph by its index in the font, as shaping picks it.
    const Glyph& glyphAt(unsigned glyphIndex, float pixelSize);
    /// The text shaped with this font (see TextShaper).
    const std::vector<ShapedGlyph>& shape(const std::u32string& text, float pixelSize);
    /// Extra advance between two characters, pixels (negative brings them closer).
    float kerning(char32_t left, char32_t right, float pixelSize);
    /// Distance between baselines, and from the top of a line to its baseline, pixels.
    float lineHeight(float pixelSize);
    float ascender(float pixelSize);
    /// Width of the text on one line (line breaks ignored), pixels.
    float measure(std::string_view utf8, float pixelSize);

  private:
    int selectSize(float pixelSize);
    Glyph loaded(unsigned glyphIndex, int size);

    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    int currentSize_ = 0;
    std::string file_;
    std::map<std::pair<int, char32_t>, Glyph> glyphs_;
    std::map<std::pair<int, unsigned>, Glyph> indexedGlyphs_;
    std::unique_ptr<TextShaper> shaper_;
};

}  // namespace eng
