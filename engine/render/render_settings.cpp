/*
 * Hands the sky, ambient light and fog of a scene to the renderer as a plain Environment value. A
 * settings component signs in with the render system while enabled, and the gather of each drawn
 * frame copies its fields afresh, so a changed field shows in the next frame.
 */
#include "engine/render/render_settings.h"

#include "engine/core/component_registry.h"
#include "engine/render/render_system.h"
#include "engine/serialize/fields.h"

namespace eng {

TJ_REGISTER_COMPONENT(RenderSettings);

std::array<std::string_view, 3> enumNames(FogMode) {
    return {"Linear", "Exponential", "ExponentialSquared"};
}

Environment RenderSettings::current() {
    // With no engine running there is no render system to ask, so the defaults are returned.
    if (!Engine::exists()) return {};
    const RenderSettings* settings = RenderSystem::current().renderSettings();
    return settings ? settings->environment() : Environment{};
}

Environment RenderSettings::environment() const {
    // A field added to the component must be copied here too, or it never reaches the frame.
    Environment e;
    e.skyColor = skyColor;
    e.horizonColor = horizonColor;
    e.groundColor = groundColor;
    e.sunSize = sunSize;
    e.cloudCover = cloudCover;
    e.ambientColor = ambientColor;
    e.ambientIntensity = ambientIntensity;
    e.fog = fog;
    e.fogMode = fogMode;
    e.fogColor = fogColor;
    e.fogDensity = fogDensity;
    e.fogStartDistance = fogStartDistance;
    e.fogEndDistance = fogEndDistance;
    return e;
}

void RenderSettings::reflect(FieldVisitor& v) {
    TJ_FIELD(v, skyColor);
    TJ_FIELD(v, horizonColor);
    TJ_FIELD(v, groundColor);
    TJ_FIELD(v, sunSize);
    TJ_FIELD(v, cloudCover);
    TJ_FIELD(v, ambientColor);
    TJ_FIELD(v, ambientIntensity);
    TJ_FIELD(v, fog);
    TJ_FIELD(v, fogMode);
    TJ_FIELD(v, fogColor);
    TJ_FIELD(v, fogDensity);
    TJ_FIELD(v, fogStartDistance);
    TJ_FIELD(v, fogEndDistance);
}

void RenderSettings::onEnable() { RenderSystem::enrollCurrent(*this); }
void RenderSettings::onDisable() { RenderSystem::withdrawCurrent(*this); }

}  // namespace eng
