/*
 * Checks the reading of colours from hex text and the arithmetic on them. fromHex returns an
 * optional, so the tests first make sure that a value came back and then compare its four
 * channels.
 */
#include "engine/math/color.h"

#include <gtest/gtest.h>

#include <string>

using eng::Color;

TEST(Color, FromHexReadsSixAndEightDigitForms) {
    // Two hex digits make one channel, divided by 255: 33 is 51 / 255 = 0.2 and 80 is 128 / 255.
    // Six digits leave alpha at 1.
    struct {
        const char* text;
        Color expected;
    } cases[] = {{"#FF0000", Color::red()},
                 {"#00ff00", Color::green()},
                 {"#0000FF80", Color(0, 0, 1, 128 / 255.0f)},
                 {"#FFFFFF00", Color(1, 1, 1, 0)},
                 {"#336699", Color(0.2f, 0.4f, 0.6f, 1)}};
    for (const auto& c : cases) {
        const auto color = Color::fromHex(c.text);
        ASSERT_TRUE(color.has_value()) << c.text;
        EXPECT_FLOAT_EQ(color->r, c.expected.r) << c.text;
        EXPECT_FLOAT_EQ(color->g, c.expected.g) << c.text;
        EXPECT_FLOAT_EQ(color->b, c.expected.b) << c.text;
        EXPECT_FLOAT_EQ(color->a, c.expected.a) << c.text;
    }
}

TEST(Color, FromHexRejectsMalformedText) {
    // The last entry has the right length of 7 but a zero byte inside. The length is passed
    // because the text would otherwise end at that byte, and the literal is split because \\0456
    // would be read as an octal escape.
    const std::string bad[] = {"",
                               "#",
                               "FF0000",
                               "#FF000",
                               "#FF00000",
                               "#GG0000",
                               "#FF0000FF00",
                               "#12 456",
                               std::string("#12\0"
                                           "456",
                                           7)};
    for (const std::string& text : bad) {
        EXPECT_FALSE(Color::fromHex(text).has_value()) << text;
    }
}

TEST(Color, LerpClampsAndMultiplyTints) {
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2), Color::white());
    EXPECT_EQ(Color::Lerp(Color::clear(), Color::red(), -1), Color::clear());
    EXPECT_EQ(Color(1, 0.5f, 0.5f, 1) * Color(0.5f, 1, 0.5f, 0.5f), Color(0.5f, 0.5f, 0.25f, 0.5f));
    // A plain number scales alpha as well, unlike the grey made by Lerp above, which keeps alpha
    // at 1.
    EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color::gray(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::yellow(), Color(1, 1, 0, 1));
}
