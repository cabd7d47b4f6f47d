/*
 * Paints an image by passing its frame, sprite and fill to the painter, using the rotated call
 * only for a nonzero angle.
 */
#include "engine/ui/image.h"

#include "engine/core/component_registry.h"
#include "engine/math/math_helpers.h"
#include "engine/serialize/fields.h"
#include "engine/ui/ui_frame.h"

namespace eng {

TJ_REGISTER_COMPONENT(Image);

void Image::paint(UiPainter& painter, const UiFrame& frame, const Color& finalColor,
                  float angleDegrees) const {
    // Without a fill method fillAmount is ignored, so an image left at 0.3 still draws whole;
    // otherwise 1.4 counts as 1.
    const float amount = fillMethod == FillMethod::None ? 1 : math::Clamp01(fillAmount);
    if (angleDegrees != 0)
        painter.rotatedImage(frame.rect, angleDegrees, frame.pivot.x, frame.pivot.y, finalColor,
                             sprite.get(), fillMethod, amount);
    else
        painter.image(frame.rect, finalColor, sprite.get(), fillMethod, amount);
}

void Image::reflect(FieldVisitor& v) {
    Graphic::reflect(v);
    TJ_FIELD(v, sprite);
    TJ_FIELD(v, fillMethod);
    TJ_FIELD(v, fillAmount);
}

}  // namespace eng
