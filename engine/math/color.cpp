/*
 * Blends colours and turns "#" hex text into one: fromHex checks the length, hexChannel converts
 * each pair of digits and hexDigit each character, and a bad digit at the bottom empties the whole
 * result.
 */
#include "engine/math/color.h"

#include "engine/math/math_helpers.h"

namespace eng {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// The byte written by two hex digits as 0..1, or empty.
std::optional<float> hexChannel(std::string_view twoDigits) {
    // Reads two characters unchecked; fromHex guarantees them by accepting only 6 or 8 digits.
    const int high = hexDigit(twoDigits[0]);
    const int low = hexDigit(twoDigits[1]);
    if (high < 0 || low < 0) return std::nullopt;
    // "80" gives 8 * 16 + 0 = 128, so about 0.502.
    return static_cast<float>(high * 16 + low) / 255.0f;
}

}  // namespace

Color Color::Lerp(Color from, Color to, float t) { return from + (to - from) * math::Clamp01(t); }

std::optional<Color> Color::fromHex(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    const std::string_view digits = text.substr(1);
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    // Alpha starts at 1 because six digits fill only the first three channels.
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 0; i * 2 < digits.size(); ++i) {
        const std::optional<float> value = hexChannel(digits.substr(i * 2, 2));
        if (!value) return std::nullopt;
        channels[i] = *value;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

}  // namespace eng
