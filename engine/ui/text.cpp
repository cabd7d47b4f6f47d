#include "engine/ui/text.h"

#include "engine/core/component_registry.h"
#include "engine/serialize/fields.h"
#include "engine/ui/ui_frame.h"

namespace eng {

TJ_REGISTER_COMPONENT(Text);

void Text::paint(UiPainter& painter, const UiFrame& frame, const Color& finalColor,
                 float /*angleDegrees*/) const {
    if (text.empty()) return;
    const float size = fontSize * frame.unitScale.y;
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

void Text::reflect(FieldVisitor& v) {
    Graphic::reflect(v);
    TJ_FIELD(v, text);
    TJ_FIELD(v, fontSize);
    TJ_FIELD(v, alignment);
    TJ_FIELD(v, outlineColor);
    TJ_FIELD(v, outlineWidth);
}

}  // namespace eng
