#include "engine/ui/text.h"

#include "engine/core/component_registry.h"
#include "engine/serialize/fields.h"
#include "engine/ui/ui_frame.h"

namespace eng {

TJ_REGISTER_COMPONENT(Text);

void Text::paint(UiPainter& painter, const UiFrame& frame, const Color& finalColor,
                 float /*angleDegrees*/) const {
    if (text.empty()) return;
    painter.text(frame.rect, text, fontSize * frame.unitScale.y, finalColor, alignment);
}

void Text::reflect(FieldVisitor& v) {
    Graphic::reflect(v);
    TJ_FIELD(v, text);
    TJ_FIELD(v, fontSize);
    TJ_FIELD(v, alignment);
}

}  // namespace eng
