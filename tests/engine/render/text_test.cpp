/*
 * Checks the steps that turn a string into drawable text: decoding UTF-8 bytes to code points,
 * measuring them with a font, placing glyphs in lines inside a rectangle, and packing glyph images
 * into an atlas texture. Expected positions are computed from the font's own measurements instead
 * of fixed pixel widths, so the layout tests don't depend on exact glyph advances. None of the
 * tests opens a window.
 */
#include <gtest/gtest.h>

#include "engine/render/font.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/recording_ui_painter.h"
#include "engine/render/text_layout.h"
#include "engine/render/utf8.h"

namespace eng {
namespace {

TEST(Utf8, DecodesAndReplacesBrokenSequences) {
    struct Case {
        std::string text;
        std::vector<char32_t> expected;
    };
    // A three-byte form with a forbidden value gives one U+FFFD for the whole of it, while F8,
    // which can start no sequence, and each byte after it give one apiece. A hex escape swallows
    // every hex digit that follows, so the letters after escapes here are ones that end it, such
    // as t and z.
    const Case cases[] = {
        {"Go!", {'G', 'o', '!'}},
        {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},  // été
        {"\xE2\x82\xAC", {0x20AC}},                // euro sign
        {"\xF0\x9F\x8F\x8D", {0x1F3CD}},           // motorcycle
        {"a\x80z", {'a', 0xFFFD, 'z'}},            // stray continuation
        {"\xC0\xAF", {0xFFFD}},                    // overlong '/'
        {"\xED\xA0\x80", {0xFFFD}},                // surrogate
        {"ok\xE2\x82", {'o', 'k', 0xFFFD}},        // cut off at the end
        {"\xF8\x88\x80\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8::decode(c.text), c.expected) << c.text;
}

TEST(Font, TheSystemFontMeasuresTextHeadless) {
    Font& font = Font::system();
    ASSERT_TRUE(font.loaded()) << "DejaVu Sans is missing (package fonts-dejavu-core)";
    EXPECT_EQ(font.measure("", 20), 0);
    EXPECT_GT(font.measure("WWWW", 20), font.measure("iiii", 20));
    // The widths need not scale exactly, so 4 pixels of difference are allowed.
    EXPECT_NEAR(font.measure("Speed", 40), 2 * font.measure("Speed", 20), 4);
    EXPECT_GT(font.measure("\xC3\xA9", 20), 0);
    RecordingUiPainter painter;
    EXPECT_EQ(painter.measureText("Level 12", 32), font.measure("Level 12", 32));
}

TEST(TextLayout, WrapsAtSpacesAndBreaksAtNewLines) {
    Font& font = Font::system();
    const float size = 20;
    const float word = font.measure("checkpoint", size);
    // Room for one and a half words: the first fits, but two words and a space need more than
    // twice the word's width, so the second must wrap.
    ScreenRect narrow{0, 0, word * 1.5f, 200};
    auto wrapped =
        TextLayout::layout(font, "checkpoint checkpoint", size, narrow, TextAlign::UpperLeft);
    EXPECT_EQ(wrapped.lineCount, 2);
    EXPECT_LE(wrapped.width, narrow.width);
    auto broken = TextLayout::layout(font, "a\nb\nc", size, {0, 0, 500, 200}, TextAlign::UpperLeft);
    EXPECT_EQ(broken.lineCount, 3);
    // Five characters go in and three glyphs come out: a newline ends a line but leaves no glyph.
    EXPECT_EQ(broken.glyphs.size(), 3u);
    EXPECT_GT(broken.glyphs[2].y, broken.glyphs[0].y);
    // A word longer than the line stays whole on its own line.
    auto longWord =
        TextLayout::layout(font, "checkpoint", size, {0, 0, 10, 100}, TextAlign::UpperLeft);
    EXPECT_EQ(longWord.lineCount, 1);
}

TEST(TextLayout, AlignsInsideTheRectangle) {
    Font& font = Font::system();
    // Spans x from 100 to 500 and y from 50 to 150, the edges the checks below use.
    const ScreenRect rect{100, 50, 400, 100};
    const float width = font.measure("GO", 30);
    auto left = TextLayout::layout(font, "GO", 30, rect, TextAlign::UpperLeft);
    auto centre = TextLayout::layout(font, "GO", 30, rect, TextAlign::MiddleCenter);
    auto right = TextLayout::layout(font, "GO", 30, rect, TextAlign::LowerRight);
    EXPECT_EQ(left.glyphs[0].x, 100);
    EXPECT_NEAR(centre.glyphs[0].x, 100 + (400 - width) / 2, 1);
    EXPECT_NEAR(right.glyphs[0].x, 500 - width, 1);
    EXPECT_LT(left.glyphs[0].y, centre.glyphs[0].y);
    EXPECT_LT(centre.glyphs[0].y, right.glyphs[0].y);
    EXPECT_LE(right.glyphs[0].y, 150);
}

TEST(GlyphAtlas, PacksGlyphsOnceAndStartsAfreshWhenReset) {
    GlyphAtlas atlas(128);
    Font& font = Font::system();
    const GlyphAtlas::Entry* a = atlas.find(font, 'A', 24);
    const GlyphAtlas::Entry* again = atlas.find(font, 'A', 24);
    const GlyphAtlas::Entry* b = atlas.find(font, 'B', 24);
    // Both entries are read after the later lookups, so an entry's address has to stay valid while
    // other glyphs are added.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a, again);
    EXPECT_NE(a->u0, b->u0);
    EXPECT_EQ(atlas.glyphCount(), 2);
    // The glyph's coverage is in the alpha of its cell.
    int covered = 0;
    const Texture& t = atlas.texture();
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) covered += t.getPixel(x, y).a > 0.5f;
    EXPECT_GT(covered, 20);
    // Large glyphs fill a small atlas; it says so instead of overwriting.
    int added = 0;
    // A null result means no room was left. Each success adds 1, so a sum below 26 shows that at
    // least one letter was turned away.
    for (char32_t c = 'a'; c <= 'z'; ++c) added += atlas.find(font, c, 60) != nullptr;
    EXPECT_LT(added, 26);
    atlas.reset();
    EXPECT_EQ(atlas.glyphCount(), 0);
    EXPECT_NE(atlas.find(font, 'w', 60), nullptr);
}

}  // namespace
}  // namespace eng
