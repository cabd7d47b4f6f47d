#include "engine/render/ui_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

std::vector<ScreenOffset> TextOutline::offsets() const {
    if (width <= 0) return {};
    // Between two neighbouring copies the ring's edge dips inwards by width * (1 - cos(pi / n));
    // enough copies keep that dip under a quarter of a pixel.
    const float pi = std::numbers::pi_v<float>;
    const float dip = std::min(0.25f / width, 1.0f);
    const int count = std::max(8, static_cast<int>(std::ceil(pi / std::acos(1 - dip))));
    std::vector<ScreenOffset> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float angle = 2 * pi * static_cast<float>(i) / static_cast<float>(count);
        out.push_back({width * std::cos(angle), width * std::sin(angle)});
    }
    return out;
}

void UiPainter::outlinedText(const ScreenRect& rect, std::string_view utf8, float pixelSize,
                             const Color& color, TextAlign align, const TextOutline& outline) {
    if (outline.color.a > 0)
        for (ScreenOffset o : outline.offsets())
            text({rect.x + o.x, rect.y + o.y, rect.width, rect.height}, utf8, pixelSize,
                 outline.color, align);
    text(rect, utf8, pixelSize, color, align);
}

}  // namespace eng
