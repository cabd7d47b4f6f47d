#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/math/math_helpers.h"
#include "engine/serialize/fields.h"

namespace eng {

TJ_REGISTER_COMPONENT(Canvas);

float Canvas::scaleFactor(float screenWidth, float screenHeight) const {
    if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution.x <= 0 ||
        referenceResolution.y <= 0)
        return 1;
    // Blending the logarithms keeps the scale symmetric: halving the width and doubling the
    // height cancel out at 0.5.
    const float logWidth = std::log2(screenWidth / referenceResolution.x);
    const float logHeight = std::log2(screenHeight / referenceResolution.y);
    const float match = math::Clamp01(matchWidthOrHeight);
    return std::exp2(math::LerpUnclamped(logWidth, logHeight, match));
}

void Canvas::reflect(FieldVisitor& v) {
    TJ_FIELD(v, sortingOrder);
    TJ_FIELD(v, referenceResolution);
    TJ_FIELD(v, matchWidthOrHeight);
}

}  // namespace eng
