/*
 * Turns a string into positioned glyphs with a HarfBuzz font opened once in the constructor. A
 * call to shape() looks in the cache under the rounded size and the text, and shapes only on a
 * miss. With no font or no text it stores and returns an empty list.
 */
#include "engine/render/text_shaper.h"

#include <hb.h>

#include <algorithm>
#include <cmath>

namespace eng {

TextShaper::TextShaper(const std::string& fontFile) {
    hb_blob_t* blob = hb_blob_create_from_file(fontFile.c_str());
    if (hb_blob_get_length(blob) > 0) {
        hb_face_t* face = hb_face_create(blob, 0);
        font_ = hb_font_create(face);
        hb_face_destroy(face);
    }
    // The face holds its own reference to the blob, and the font to the face, so the local
    // references can go.
    hb_blob_destroy(blob);
}

TextShaper::~TextShaper() {
    if (font_) hb_font_destroy(font_);
}

const std::vector<ShapedGlyph>& TextShaper::shape(const std::u32string& text, float pixelSize) {
    const int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, 512);
    auto key = std::make_pair(size, text);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    // Clearing ends every reference handed out earlier, so a caller must finish with a result
    // before asking for another.
    if (cache_.size() >= kMaxCached) cache_.clear();

    std::vector<ShapedGlyph> glyphs;
    if (font_ && !text.empty()) {
        // 26.6 fixed point, as FreeType draws the glyphs.
        hb_font_set_scale(font_, size * 64, size * 64);
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()),
                            static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font_, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned i = 0; i < count; ++i) {
            // Back from 26.6 to pixels: an advance of 640 becomes 10.
            glyphs.push_back({info[i].codepoint, info[i].cluster,
                              static_cast<float>(position[i].x_advance) / 64.0f,
                              static_cast<float>(position[i].x_offset) / 64.0f,
                              static_cast<float>(position[i].y_offset) / 64.0f});
        }
        hb_buffer_destroy(buffer);
    }
    return cache_.emplace(std::move(key), std::move(glyphs)).first->second;
}

}  // namespace eng
