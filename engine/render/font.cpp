/*
 * Draws glyphs with FreeType and caches them in two maps, one keyed by size and code point, the
 * other by size and glyph index. Both share one face, whose current size is state that selectSize
 * must set before a glyph is loaded or a metric read. Without a face, glyphs come out blank with
 * metrics made up from the size. Shaping is left to a TextShaper created on first use.
 */
#include "engine/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/platform/log.h"
#include "engine/render/utf8.h"

namespace eng {

Font::Font(const std::string& file) : file_(file) {
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        Log::error("Cannot start FreeType; text will not be drawn");
        return;
    }
    if (FT_New_Face(library_, file.c_str(), 0, &face_) != 0) {
        face_ = nullptr;
        Log::error("Cannot read the font " + file + "; text will not be drawn");
    }
}

Font::~Font() {
    // The face goes first: closing the library also destroys its faces, so the reverse order would
    // free this one twice.
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

Font& Font::system() {
    static Font font(kSystemFontFile);
    return font;
}

Font& Font::gurmukhi() {
    static Font font([] {
        for (const char* file : kGurmukhiFontFiles)
            if (std::filesystem::exists(file)) return std::string(file);
        // With neither file there, the first name is still used, so the constructor logs an error
        // that names it.
        return std::string(kGurmukhiFontFiles[0]);
    }());
    return font;
}

int Font::selectSize(float pixelSize) {
    // Rounding keeps the cache keys whole: 14.6 and 15.2 share size 15.
    int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, 512);
    if (face_ && size != currentSize_) {
        FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(size));
        currentSize_ = size;
    }
    return size;
}

const Glyph& Font::glyph(char32_t codepoint, float pixelSize) {
    int size = selectSize(pixelSize);
    auto key = std::make_pair(size, codepoint);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    // Index 0 is the font's box for a character it lacks.
    unsigned index = face_ ? FT_Get_Char_Index(face_, codepoint) : 0;
    // A map never moves its entries, so references handed out earlier stay valid as the cache
    // grows.
    return glyphs_.emplace(key, loaded(index, size)).first->second;
}

const Glyph& Font::glyphAt(unsigned glyphIndex, float pixelSize) {
    int size = selectSize(pixelSize);
    auto key = std::make_pair(size, glyphIndex);
    auto it = indexedGlyphs_.find(key);
    if (it != indexedGlyphs_.end()) return it->second;
    return indexedGlyphs_.emplace(key, loaded(glyphIndex, size)).first->second;
}

Glyph Font::loaded(unsigned glyphIndex, int size) {
    Glyph g;
    if (face_ && FT_Load_Glyph(face_, glyphIndex, FT_LOAD_RENDER) == 0) {
        FT_GlyphSlot slot = face_->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        g.width = static_cast<int>(bitmap.width);
        g.height = static_cast<int>(bitmap.rows);
        g.bearingX = slot->bitmap_left;
        g.bearingY = slot->bitmap_top;
        // FreeType counts advances in 64ths of a pixel: 640 is 10 pixels.
        g.advance = static_cast<float>(slot->advance.x) / 64.0f;
        g.coverage.resize(static_cast<std::size_t>(g.width) * g.height);
        for (int row = 0; row < g.height; ++row) {
            // Rows in the source lie pitch bytes apart, which can exceed the width, so each is
            // copied separately into the packed coverage.
            const unsigned char* src = bitmap.buffer + row * bitmap.pitch;
            std::copy(src, src + g.width, g.coverage.begin() + row * g.width);
        }
    } else {
        // Also reached when a glyph fails to load; the blank result is cached like any other. Size
        // 20 advances 10 pixels.
        g.advance = std::round(size * 0.5f);
    }
    return g;
}

const std::vector<ShapedGlyph>& Font::shape(const std::u32string& text, float pixelSize) {
    if (!shaper_) shaper_ = std::make_unique<TextShaper>(file_);
    return shaper_->shape(text, pixelSize);
}

float Font::kerning(char32_t left, char32_t right, float pixelSize) {
    if (!face_ || !FT_HAS_KERNING(face_)) return 0;
    selectSize(pixelSize);
    FT_Vector delta{};
    FT_Get_Kerning(face_, FT_Get_Char_Index(face_, left), FT_Get_Char_Index(face_, right),
                   FT_KERNING_DEFAULT, &delta);
    return static_cast<float>(delta.x) / 64.0f;
}

float Font::lineHeight(float pixelSize) {
    int size = selectSize(pixelSize);
    if (!face_) return std::round(size * 1.2f);
    return static_cast<float>(face_->size->metrics.height) / 64.0f;
}

float Font::ascender(float pixelSize) {
    int size = selectSize(pixelSize);
    if (!face_) return std::round(size * 0.8f);
    return static_cast<float>(face_->size->metrics.ascender) / 64.0f;
}

float Font::measure(std::string_view utf8, float pixelSize) {
    float width = 0;
    char32_t previous = 0;
    for (char32_t cp : Utf8::decode(utf8)) {
        // Skipped without touching previous, so the characters on either side of a break are
        // kerned as neighbours.
        if (cp == '\n' || cp == '\r') continue;
        if (previous) width += kerning(previous, cp, pixelSize);
        width += glyph(cp, pixelSize).advance;
        previous = cp;
    }
    return width;
}

}  // namespace eng
