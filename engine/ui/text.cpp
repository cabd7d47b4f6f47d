#include "engine/ui/text.h"

#include <algorithm>
#include <string_view>

#include "engine/core/component_registry.h"
#include "engine/serialize/fields.h"
#include "engine/ui/ui_frame.h"

namespace eng {

namespace {
constexpr float kFitMargin = 0.94f;
}  // namespace

TJ_REGISTER_COMPONENT(Text);

void Text::paint(UiPainter& painter, const UiFrame& frame, const Color& finalColor,
                 float /*angleDegrees*/) const {
    if (text.empty()) return;
    const float size = fittedSize(painter, frame);
    if (outlineWidth <= 0) {
        painter.text(frame.rect, text, size, finalColor, alignment);
        return;
    }
    // The outline fades with the text: by the share of its own alpha that tints and groups
    // left the text.
    Color ring = outlineColor;
    ring.a *= color.a > 0 ? finalColor.a / color.a : 1;
    painter.outlinedText(frame.rect, text, size, finalColor, alignment,
                         {ring, outlineWidth * frame.unitScale.y});
}

float Text::fittedSize(UiPainter& painter, const UiFrame& frame) const {
    const float size = fontSize * frame.unitScale.y;
    if (minFontSize <= 0 || frame.rect.width <= 0) return size;
    float widest = 0;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        widest = std::max(
            widest, painter.measureText(std::string_view(text).substr(start, end - start), size));
        start = end + 1;
    }
    // A little room to spare: the layout wraps a line that only just fits the measure.
    const float room = frame.rect.width * kFitMargin;
    if (widest <= room) return size;
    const float smallest = std::min(minFontSize, fontSize) * frame.unitScale.y;
    return std::max(smallest, size * room / widest);
}

void Text::reflect(FieldVisitor& v) {
    Graphic::reflect(v);
    TJ_FIELD(v, text);
    TJ_FIELD(v, fontSize);
    TJ_FIELD(v, alignment);
    TJ_FIELD(v, outlineColor);
    TJ_FIELD(v, outlineWidth);
    TJ_FIELD(v, minFontSize);
}

}  // namespace eng
