/*
 * Turns UTF-8 text into positioned glyphs inside a rectangle, or just into a width. The text is
 * decoded, split into paragraphs at line breaks and cut into units: plain characters of the given
 * font, or syllables shaped with the Gurmukhi font. Units are gathered into lines, which are then
 * aligned and placed. Lines grow through append, so wrapping, alignment and glyph positions agree
 * on kerning and advances.
 */
#include "engine/render/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/font.h"
#include "engine/render/utf8.h"

namespace eng {

namespace {

// What a line is made of: one character of the main font, or one shaped syllable.
struct Unit {
    // For a shaped syllable, the character its cluster number points at; it goes out with each of
    // the syllable's glyphs.
    char32_t first = 0;
    std::vector<ShapedGlyph> shaped;  // empty for a plain character
    float shapedAdvance = 0;

    bool plain() const { return shaped.empty(); }
    bool isSpace() const { return plain() && first == ' '; }
};

struct Line {
    // Points into the caller's vector of units, which must not grow while the line is in use.
    std::vector<const Unit*> units;
    std::vector<float> offsets;  // pen x of each unit from the line start
    float width = 0;
};

// Kerning applies only between two plain characters: it is 0 at the start of a line and next to a
// shaped syllable.
float kerningBefore(Font& font, const Line& line, const Unit& unit, float size) {
    if (line.units.empty() || !line.units.back()->plain() || !unit.plain()) return 0;
    return font.kerning(line.units.back()->first, unit.first, size);
}

float ownAdvance(Font& font, const Unit& unit, float size) {
    return unit.plain() ? font.glyph(unit.first, size).advance : unit.shapedAdvance;
}

float advanceOf(Font& font, const Line& line, const Unit& unit, float size) {
    return kerningBefore(font, line, unit, size) + ownAdvance(font, unit, size);
}

void append(Font& font, Line& line, const Unit& unit, float size) {
    float step = advanceOf(font, line, unit, size);
    // Step less the unit's own advance is the kerning. With width 20, kerning -1 and advance 9,
    // the step is 8, the unit sits at 19 and the width becomes 28.
    line.offsets.push_back(line.width + (step - ownAdvance(font, unit, size)));
    line.units.push_back(&unit);
    line.width += step;
}

Line rebuilt(Font& font, const std::vector<Unit>& units, std::size_t from, std::size_t to,
             float size) {
    Line line;
    for (std::size_t i = from; i < to; ++i) append(font, line, units[i], size);
    return line;
}

// Shapes one run of Gurmukhi and cuts it into its syllables.
void appendShaped(const std::u32string& run, float size, std::vector<Unit>& units) {
    const std::vector<ShapedGlyph>& glyphs = Font::gurmukhi().shape(run, size);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        // Neighbouring glyphs with the same cluster number form one syllable: clusters 0, 0, 2
        // make a unit of two glyphs and a unit of one.
        if (i == 0 || glyphs[i].cluster != glyphs[i - 1].cluster) {
            // The index is held to the run's last character, so a larger cluster number cannot
            // read past the end.
            units.push_back({run[std::min<std::size_t>(glyphs[i].cluster, run.size() - 1)], {}, 0});
        }
        units.back().shaped.push_back(glyphs[i]);
        units.back().shapedAdvance += glyphs[i].advance;
    }
}

std::vector<Unit> unitsOf(const std::vector<char32_t>& chars, float size) {
    std::vector<Unit> units;
    std::u32string run;
    // Goes one step past the end, so that a shaped run that ends the text is still added.
    for (std::size_t i = 0; i <= chars.size(); ++i) {
        if (i < chars.size() && TextLayout::isShaped(chars[i])) {
            run += chars[i];
            continue;
        }
        if (!run.empty()) appendShaped(run, size, units);
        run.clear();
        if (i < chars.size()) units.push_back({chars[i], {}, 0});
    }
    return units;
}

// Breaks one paragraph (no '\n') into lines no wider than maxWidth where spaces allow.
void wrapParagraph(Font& font, const std::vector<Unit>& units, float size, float maxWidth,
                   std::vector<Line>& lines) {
    std::size_t start = 0;
    while (true) {
        Line line;
        std::size_t lastSpace = std::string_view::npos;
        std::size_t i = start;
        for (; i < units.size(); ++i) {
            if (units[i].isSpace()) lastSpace = i;
            float step = advanceOf(font, line, units[i], size);
            // Breaks only before a unit that is not a space, and only if the line has a space to
            // go back to. A word longer than the line therefore runs over the edge, and spaces may
            // hang past it. The 0.01 absorbs rounding in the summed widths.
            if (line.width + step > maxWidth + 0.01f && lastSpace != std::string_view::npos &&
                !units[i].isSpace()) {
                break;
            }
            append(font, line, units[i], size);
        }
        // An empty paragraph arrives here at once and gives one empty line, so blank lines keep
        // their height.
        if (i == units.size()) {
            lines.push_back(std::move(line));
            return;
        }
        // The line already holds the start of the word that did not fit, so it is built again up
        // to the space, which is dropped. With room for five equal characters, "ab cd ef" stops at
        // e, gives "ab cd" and goes on from index 6.
        lines.push_back(rebuilt(font, units, start, lastSpace, size));
        start = lastSpace + 1;
    }
}

void place(const Line& line, float left, float baseline, TextLayout::Result& result) {
    for (std::size_t i = 0; i < line.units.size(); ++i) {
        const Unit& unit = *line.units[i];
        float pen = left + line.offsets[i];
        if (unit.plain()) {
            result.glyphs.push_back({unit.first, pen, baseline});
            continue;
        }
        for (const ShapedGlyph& g : unit.shaped) {
            // The offsets shift this glyph alone and leave the pen as it is. The vertical one is
            // subtracted because y grows downwards here.
            result.glyphs.push_back({unit.first, pen + g.offsetX, baseline - g.offsetY,
                                     &Font::gurmukhi(), g.glyphIndex});
            pen += g.advance;
        }
    }
}

// The paragraphs of the text, each as its units; kept alive while lines point into them.
std::vector<std::vector<Unit>> paragraphsOf(std::string_view utf8, float size) {
    std::vector<std::vector<Unit>> paragraphs;
    std::vector<char32_t> paragraph;
    std::vector<char32_t> chars = Utf8::decode(utf8);
    // The step past the end closes the last paragraph: an empty text gives one paragraph, and
    // "a\n" gives two.
    for (std::size_t i = 0; i <= chars.size(); ++i) {
        if (i == chars.size() || chars[i] == '\n') {
            paragraphs.push_back(unitsOf(paragraph, size));
            paragraph.clear();
        } else if (chars[i] != '\r') {
            // Dropping '\r' makes "\r\n" a single line break.
            paragraph.push_back(chars[i]);
        }
    }
    return paragraphs;
}

}  // namespace

bool TextLayout::isShaped(char32_t cp) {
    // The Gurmukhi block, the danda and double danda, and the zero-width non-joiner and joiner. A
    // space is not among them, so it ends a shaped run and stays a place to wrap.
    return (cp >= 0x0A00 && cp <= 0x0A7F) || cp == 0x0964 || cp == 0x0965 || cp == 0x200C ||
           cp == 0x200D;
}

float TextLayout::measure(Font& font, std::string_view utf8, float pixelSize) {
    std::vector<char32_t> chars = Utf8::decode(utf8);
    if (std::none_of(chars.begin(), chars.end(), isShaped)) return font.measure(utf8, pixelSize);
    // Nothing wraps here: line breaks are removed and the rest is measured as one line.
    std::erase_if(chars, [](char32_t cp) { return cp == '\n' || cp == '\r'; });
    std::vector<Unit> units = unitsOf(chars, pixelSize);
    Line line;
    for (const Unit& unit : units) append(font, line, unit, pixelSize);
    return line.width;
}

TextLayout::Result TextLayout::layout(Font& font, std::string_view utf8, float pixelSize,
                                      const ScreenRect& rect, TextAlign align) {
    std::vector<std::vector<Unit>> paragraphs = paragraphsOf(utf8, pixelSize);
    std::vector<Line> lines;
    for (const std::vector<Unit>& units : paragraphs)
        wrapParagraph(font, units, pixelSize, rect.width, lines);

    Result result;
    const float lineHeight = font.lineHeight(pixelSize);
    result.lineCount = static_cast<int>(lines.size());
    result.height = lineHeight * static_cast<float>(lines.size());
    // Relies on the alignments being numbered row by row: 5 gives column 2 and row 1, the right of
    // the middle row.
    const int column = static_cast<int>(align) % 3;  // left, centre, right
    const int row = static_cast<int>(align) / 3;     // upper, middle, lower
    float top = rect.y;
    // Text taller than the rectangle starts above it: height 100 in 60 moves the top up by 20.
    if (row == 1) top += (rect.height - result.height) * 0.5f;
    if (row == 2) top += rect.height - result.height;
    float baseline = std::round(top + font.ascender(pixelSize));
    for (const Line& line : lines) {
        result.width = std::max(result.width, line.width);
        float left = rect.x;
        if (column == 1) left += (rect.width - line.width) * 0.5f;
        if (column == 2) left += rect.width - line.width;
        // Each line starts on a whole pixel. Of the baselines only the first is rounded; the
        // others add the line height as it is.
        left = std::round(left);
        place(line, left, baseline, result);
        baseline += lineHeight;
    }
    return result;
}

}  // namespace eng
