#pragma once
#include <array>
#include <string_view>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/frame_data.h"

namespace eng {

std::array<std::string_view, 3> enumNames(LightType);

/// A light. A directional light (the sun) shines along its object's +z everywhere; point and
/// spot lights (lamps, brake and police lights) light what is within their range. Switching
/// the component off switches the light off.
class Light : public Component {
  public:
    /// Named lightType because "type" names the component in scene files.
    LightType lightType = LightType::Directional;
    Color color = Color::white();
    /// Brightness multiplier; 1 is full colour.
    float intensity = 1;
    /// Reach of point and spot lights, world units.
    float range = 10;
    /// Full cone angle of a spot light, degrees.
    float spotAngle = 30;
    /// The sun casts shadows when the quality level has shadows.
    bool shadows = false;

    void reflect(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace eng
