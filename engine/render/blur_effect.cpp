/*
 * Registers the blur component and hands its two settings to field visitors, without range checks.
 */
#include "engine/render/blur_effect.h"

#include "engine/core/component_registry.h"
#include "engine/serialize/fields.h"

namespace eng {

TJ_REGISTER_COMPONENT(BlurEffect);

void BlurEffect::reflect(FieldVisitor& v) {
    TJ_FIELD(v, iterations);
    TJ_FIELD(v, blurSpread);
}

}  // namespace eng
