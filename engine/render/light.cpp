/*
 * Registers the light component, shows its fields to a visitor through reflect(), and enrols it
 * with the current RenderSystem while it is enabled, so onEnable() and onDisable() must stay a
 * pair.
 */
#include "engine/render/light.h"

#include "engine/core/component_registry.h"
#include "engine/render/render_system.h"
#include "engine/serialize/fields.h"

namespace eng {

TJ_REGISTER_COMPONENT(Light);

std::array<std::string_view, 3> enumNames(LightType) { return {"Directional", "Point", "Spot"}; }

void Light::reflect(FieldVisitor& v) {
    TJ_FIELD(v, lightType);
    TJ_FIELD(v, color);
    TJ_FIELD(v, intensity);
    TJ_FIELD(v, range);
    TJ_FIELD(v, spotAngle);
    TJ_FIELD(v, shadows);
}

void Light::onEnable() { RenderSystem::enrollCurrent(*this); }
void Light::onDisable() { RenderSystem::withdrawCurrent(*this); }

}  // namespace eng
