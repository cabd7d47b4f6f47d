#pragma once
#include <cstdint>
#include <map>
#include <tuple>

#include "engine/render/texture.h"

namespace eng {

class Font;
struct Glyph;

/// Glyph pictures packed into one texture (white, with the glyph's coverage as alpha), shelf
/// by shelf, so that a whole text draws from one texture.
class GlyphAtlas {
  public:
    struct Entry {
        /// Corners in texture coordinates, v = 0 at the texture's bottom row.
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        int width = 0, height = 0;
        int bearingX = 0, bearingY = 0;
    };

    explicit GlyphAtlas(int size = 1024);

    /// The glyph's place, adding it if needed; nullptr when the atlas is full (reset() and
    /// try again).
    const Entry* find(Font& font, char32_t codepoint, float pixelSize);
    /// The same for a glyph by its index in the font (shaped text).
    const Entry* findIndexed(Font& font, unsigned glyphIndex, float pixelSize);
    /// Empties the atlas.
    void reset();
    const Texture& texture() const { return texture_; }
    int glyphCount() const { return static_cast<int>(entries_.size()); }

  private:
    // The font, the pixel size, the character or glyph index, and whether it is an index.
    using Key = std::tuple<const Font*, int, std::uint32_t, bool>;
    const Entry* add(const Key& key, const Glyph& glyph);

    int size_;
    Texture texture_;
    int penX_ = 1, penY_ = 1, shelfHeight_ = 0;
    std::map<Key, Entry> entries_;
};

}  // namespace eng
