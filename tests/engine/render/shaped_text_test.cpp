/*
 * Checks how text becomes placed glyphs, in Latin and in Gurmukhi, whose letters join and change
 * places. Shaping is tested on the font directly, then through TextLayout, which has to mix both
 * scripts on one line, measure them alike and break lines at spaces. The last test looks at the
 * glyph atlas, which stores shaped glyphs by index and plain ones by character.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/font.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/text_layout.h"

namespace eng {
namespace {

// Shared by shaping, layout, measuring and the atlas, since their results can only be compared at
// one size.
constexpr float kSize = 40;

// The numbers are glyph indices of the Gurmukhi font in drawing order, not characters, and there
// may be fewer or more of them than characters.
std::vector<unsigned> glyphIndices(const std::u32string& text) {
    std::vector<unsigned> out;
    for (const ShapedGlyph& g : Font::gurmukhi().shape(text, kSize)) out.push_back(g.glyphIndex);
    return out;
}

TEST(ShapedText, GurmukhiJoinsAndReordersItsLetters) {
    ASSERT_TRUE(Font::gurmukhi().loaded()) << "no Gurmukhi font (package fonts-lohit-guru)";
    // PA, virama, RA: the RA goes under the PA, so three characters make fewer glyphs.
    EXPECT_LT(glyphIndices(U"\u0A2A\u0A4D\u0A30").size(), 3u);
    // KA with the vowel sign I: the sign is written before the letter it follows.
    const std::vector<unsigned> ka = glyphIndices(U"\u0A15");
    const std::vector<unsigned> ki = glyphIndices(U"\u0A15\u0A3F");
    ASSERT_EQ(ka.size(), 1u);
    ASSERT_EQ(ki.size(), 2u);
    EXPECT_EQ(ki[1], ka[0]);
    EXPECT_NE(ki[0], ka[0]);
}

TEST(ShapedText, LatinStaysCharacterByCharacter) {
    Font& font = Font::system();
    auto layout = TextLayout::layout(font, "RETRY", kSize, {0, 0, 500, 100}, TextAlign::UpperLeft);
    ASSERT_EQ(layout.glyphs.size(), 5u);
    // Repeats the layout's sum by hand: kerning with the letter before is added first, then the
    // glyph is placed, then its advance moves the pen. The first letter has no kerning.
    float pen = 0;
    const std::u32string expected = U"RETRY";
    for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
        EXPECT_EQ(layout.glyphs[i].codepoint, expected[i]);
        // A null shapedFont marks a glyph that is looked up by character rather than by index.
        EXPECT_EQ(layout.glyphs[i].shapedFont, nullptr);
        if (i > 0) pen += font.kerning(expected[i - 1], expected[i], kSize);
        EXPECT_FLOAT_EQ(layout.glyphs[i].x, pen);
        pen += font.glyph(expected[i], kSize).advance;
    }
    EXPECT_FLOAT_EQ(layout.width, font.measure("RETRY", kSize));
}

TEST(ShapedText, MixedTextTakesEachScriptFromItsFont) {
    Font& font = Font::system();
    const char* mixed = "LEVEL \u0A2A\u0A71\u0A27\u0A30 3";  // LEVEL ਪੱਧਰ 3
    auto layout = TextLayout::layout(font, mixed, kSize, {0, 0, 900, 100}, TextAlign::UpperLeft);
    auto latin = TextLayout::layout(font, "LEVEL ", kSize, {0, 0, 900, 100}, TextAlign::UpperLeft);
    // The Gurmukhi word further on must not shift the Latin letters before it.
    for (std::size_t i = 0; i < latin.glyphs.size(); ++i)
        EXPECT_FLOAT_EQ(layout.glyphs[i].x, latin.glyphs[i].x);
    const auto shaped =
        std::count_if(layout.glyphs.begin(), layout.glyphs.end(),
                      [](const auto& g) { return g.shapedFont == &Font::gurmukhi(); });
    // The word has four characters, but the font decides how many glyphs they become, so only a
    // lower bound is checked.
    EXPECT_GE(shaped, 3);
    EXPECT_EQ(layout.glyphs.back().codepoint, U'3');
    EXPECT_GT(layout.glyphs.back().x, latin.width);
    EXPECT_FLOAT_EQ(TextLayout::measure(font, mixed, kSize), layout.width);
}

TEST(ShapedText, GurmukhiWrapsAtSpacesOnly) {
    Font& font = Font::system();
    const char* sentence = "\u0A24\u0A41\u0A38\u0A40\u0A02 \u0A39\u0A30 \u0A2A\u0A71\u0A27\u0A30";
    const float width = TextLayout::measure(font, sentence, kSize);
    // At 60% of its full width the sentence of three words no longer fits on one line but does fit
    // on two.
    auto narrow =
        TextLayout::layout(font, sentence, kSize, {0, 0, width * 0.6f, 300}, TextAlign::UpperLeft);
    EXPECT_EQ(narrow.lineCount, 2);
    auto single = TextLayout::layout(font, "\u0A24\u0A41\u0A38\u0A40\u0A02", kSize, {0, 0, 1, 300},
                                     TextAlign::UpperLeft);
    EXPECT_EQ(single.lineCount, 1);  // one word too wide stays whole
}

TEST(ShapedText, TheAtlasKeepsGlyphIndicesApartFromCharacters) {
    GlyphAtlas atlas(256);
    Font& gurmukhi = Font::gurmukhi();
    const unsigned ka = glyphIndices(U"\u0A15").at(0);
    const GlyphAtlas::Entry* byIndex = atlas.findIndexed(gurmukhi, ka, kSize);
    // The same number is used again, this time as a character code. If both kinds shared one key,
    // this lookup would return the glyph stored just before.
    const GlyphAtlas::Entry* byCharacter = atlas.find(gurmukhi, ka, kSize);
    ASSERT_TRUE(byIndex && byCharacter);
    EXPECT_NE(byIndex, byCharacter);
    // The first entry is read after the second was added, so adding a glyph must leave earlier
    // entries where they are.
    EXPECT_GT(byIndex->width, 0);
    EXPECT_EQ(atlas.glyphCount(), 2);
}

}  // namespace
}  // namespace eng
