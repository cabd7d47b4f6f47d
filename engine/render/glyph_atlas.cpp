/*
 * Packs glyph pictures into one square texture, left to right in shelves. find() and findIndexed()
 * return a stored entry or get the glyph from the font and place it with add(), which advances the
 * pen that reset() puts back to the start. Entry pointers stay valid until reset() clears the map.
 */
#include "engine/render/glyph_atlas.h"

#include <cmath>

#include "engine/render/font.h"

namespace eng {

// reset() fills the texture: it starts empty.
GlyphAtlas::GlyphAtlas(int size) : size_(size), texture_(0, 0) {
    texture_.filter = TextureFilter::Point;
    texture_.wrap = TextureWrap::Clamp;
    reset();
}

void GlyphAtlas::reset() {
    entries_.clear();
    std::vector<std::uint8_t> blank(static_cast<std::size_t>(size_) * size_ * 4, 0);
    // White everywhere, so that only the alpha carries the glyphs.
    for (std::size_t i = 0; i < blank.size(); i += 4) blank[i] = blank[i + 1] = blank[i + 2] = 255;
    texture_.setPixels(size_, size_, std::move(blank));
    penX_ = penY_ = 1;
    shelfHeight_ = 0;
}

const GlyphAtlas::Entry* GlyphAtlas::find(Font& font, char32_t codepoint, float pixelSize) {
    // Sizes are rounded to whole pixels, so 15.6 and 16.2 share the entry for 16.
    Key key{&font, static_cast<int>(std::lround(pixelSize)), codepoint, false};
    auto it = entries_.find(key);
    if (it != entries_.end()) return &it->second;
    return add(key, font.glyph(codepoint, pixelSize));
}

const GlyphAtlas::Entry* GlyphAtlas::findIndexed(Font& font, unsigned glyphIndex, float pixelSize) {
    // The last field keeps glyph index 65 apart from character 65.
    Key key{&font, static_cast<int>(std::lround(pixelSize)), glyphIndex, true};
    auto it = entries_.find(key);
    if (it != entries_.end()) return &it->second;
    return add(key, font.glyphAt(glyphIndex, pixelSize));
}

const GlyphAtlas::Entry* GlyphAtlas::add(const Key& key, const Glyph& glyph) {
    // Too large even for an empty atlas, so reset() cannot help: at size 1024 a width of 1022 fits
    // and 1023 does not.
    if (glyph.width + 2 > size_ || glyph.height + 2 > size_) return nullptr;
    if (penX_ + glyph.width + 1 > size_) {
        penX_ = 1;
        // One texel stays free between shelves, as between neighbours.
        penY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    if (penY_ + glyph.height + 1 > size_) return nullptr;

    std::vector<std::uint8_t>& pixels = texture_.editPixels();
    for (int row = 0; row < glyph.height; ++row)
        for (int col = 0; col < glyph.width; ++col)
            pixels[(static_cast<std::size_t>(penY_ + row) * size_ + penX_ + col) * 4 + 3] =
                glyph.coverage[static_cast<std::size_t>(row) * glyph.width + col];

    Entry e;
    const float s = static_cast<float>(size_);
    e.u0 = static_cast<float>(penX_) / s;
    e.u1 = static_cast<float>(penX_ + glyph.width) / s;
    // Rows count from the top but v from the bottom: at size 1024, penY_ 1 and height 20, v0 is 1
    // - 21/1024.
    e.v0 = 1.0f - static_cast<float>(penY_ + glyph.height) / s;
    e.v1 = 1.0f - static_cast<float>(penY_) / s;
    e.width = glyph.width;
    e.height = glyph.height;
    e.bearingX = glyph.bearingX;
    e.bearingY = glyph.bearingY;
    penX_ += glyph.width + 1;
    shelfHeight_ = std::max(shelfHeight_, glyph.height);
    return &entries_.emplace(key, e).first->second;
}

}  // namespace eng
