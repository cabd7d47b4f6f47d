#include "engine/render/text_layout.h"

#include <cmath>

#include "engine/render/font.h"
#include "engine/render/utf8.h"

namespace eng {

namespace {

struct Line {
    std::vector<char32_t> chars;
    std::vector<float> offsets;  // pen x of each character from the line start
    float width = 0;
};

float advanceOf(Font& font, const Line& line, char32_t cp, float size) {
    float kern = line.chars.empty() ? 0 : font.kerning(line.chars.back(), cp, size);
    return kern + font.glyph(cp, size).advance;
}

void append(Font& font, Line& line, char32_t cp, float size) {
    float step = advanceOf(font, line, cp, size);
    line.offsets.push_back(line.width + (step - font.glyph(cp, size).advance));
    line.chars.push_back(cp);
    line.width += step;
}

Line rebuilt(Font& font, const std::vector<char32_t>& chars, std::size_t from, std::size_t to,
             float size) {
    Line line;
    for (std::size_t i = from; i < to; ++i) append(font, line, chars[i], size);
    return line;
}

// Breaks one paragraph (no '\n') into lines no wider than maxWidth where spaces allow.
void wrapParagraph(Font& font, const std::vector<char32_t>& chars, float size, float maxWidth,
                   std::vector<Line>& lines) {
    std::size_t start = 0;
    while (true) {
        Line line;
        std::size_t lastSpace = std::string_view::npos;
        std::size_t i = start;
        for (; i < chars.size(); ++i) {
            if (chars[i] == ' ') lastSpace = i;
            float step = advanceOf(font, line, chars[i], size);
            if (line.width + step > maxWidth + 0.01f && lastSpace != std::string_view::npos &&
                chars[i] != ' ') {
                break;
            }
            append(font, line, chars[i], size);
        }
        if (i == chars.size()) {
            lines.push_back(std::move(line));
            return;
        }
        lines.push_back(rebuilt(font, chars, start, lastSpace, size));
        start = lastSpace + 1;
    }
}

}  // namespace

TextLayout::Result TextLayout::layout(Font& font, std::string_view utf8, float pixelSize,
                                      const ScreenRect& rect, TextAlign align) {
    std::vector<Line> lines;
    std::vector<char32_t> paragraph;
    std::vector<char32_t> chars = Utf8::decode(utf8);
    for (std::size_t i = 0; i <= chars.size(); ++i) {
        if (i == chars.size() || chars[i] == '\n') {
            wrapParagraph(font, paragraph, pixelSize, rect.width, lines);
            paragraph.clear();
        } else if (chars[i] != '\r') {
            paragraph.push_back(chars[i]);
        }
    }

    Result result;
    const float lineHeight = font.lineHeight(pixelSize);
    result.lineCount = static_cast<int>(lines.size());
    result.height = lineHeight * static_cast<float>(lines.size());
    const int column = static_cast<int>(align) % 3;  // left, centre, right
    const int row = static_cast<int>(align) / 3;     // upper, middle, lower
    float top = rect.y;
    if (row == 1) top += (rect.height - result.height) * 0.5f;
    if (row == 2) top += rect.height - result.height;
    float baseline = std::round(top + font.ascender(pixelSize));
    for (const Line& line : lines) {
        result.width = std::max(result.width, line.width);
        float left = rect.x;
        if (column == 1) left += (rect.width - line.width) * 0.5f;
        if (column == 2) left += rect.width - line.width;
        left = std::round(left);
        for (std::size_t i = 0; i < line.chars.size(); ++i)
            result.glyphs.push_back({line.chars[i], left + line.offsets[i], baseline});
        baseline += lineHeight;
    }
    return result;
}

}  // namespace eng
