/*
 * Exposes the water's settings to field visitors and keeps the component enrolled with the current
 * render system between onEnable() and onDisable(), which must stay a matching pair.
 */
#include "engine/render/water.h"

#include "engine/core/component_registry.h"
#include "engine/render/render_system.h"
#include "engine/serialize/fields.h"

namespace eng {

TJ_REGISTER_COMPONENT(Water);

void Water::reflect(FieldVisitor& v) {
    TJ_FIELD(v, size);
    TJ_FIELD(v, resolution);
    TJ_FIELD(v, shallowColor);
    TJ_FIELD(v, deepColor);
    TJ_FIELD(v, waveHeight);
    TJ_FIELD(v, waveLength);
    TJ_FIELD(v, waveSpeed);
    TJ_FIELD(v, opacity);
}

void Water::onEnable() { RenderSystem::enrollCurrent(*this); }
void Water::onDisable() { RenderSystem::withdrawCurrent(*this); }

}  // namespace eng
