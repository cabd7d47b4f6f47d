#pragma once
#include <array>
#include <string_view>

#include "engine/core/component.h"
#include "engine/render/frame_data.h"

namespace eng {

std::array<std::string_view, 3> enumNames(FogMode);

/// The sky, ambient light and fog of a scene: one per scene, on any object. Without one the
/// sky is a clear blue and there is no fog.
class RenderSettings : public Component {
  public:
    /// Colour of the sky straight up, at the horizon, and of the ground below the horizon.
    Color skyColor = Environment{}.skyColor;
    Color horizonColor = Environment{}.horizonColor;
    Color groundColor = Environment{}.groundColor;
    /// Angular size of the sun disk around the main light's direction (0 for none).
    float sunSize = Environment{}.sunSize;
    /// Share of the sky under clouds, 0 (clear) to 1 (overcast).
    float cloudCover = Environment{}.cloudCover;
    Color ambientColor = Environment{}.ambientColor;
    float ambientIntensity = Environment{}.ambientIntensity;
    bool fog = Environment{}.fog;
    FogMode fogMode = Environment{}.fogMode;
    Color fogColor = Environment{}.fogColor;
    /// For the exponential modes, per world unit.
    float fogDensity = Environment{}.fogDensity;
    /// For the linear mode, world units from the camera.
    float fogStartDistance = Environment{}.fogStartDistance;
    float fogEndDistance = Environment{}.fogEndDistance;

    /// The settings of the first enabled RenderSettings of the running engine, or the defaults.
    static Environment current();
    Environment environment() const;

    void reflect(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace eng
