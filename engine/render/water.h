#pragma once
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"

namespace eng {

/// A sheet of water lying flat at its object's height, size.x by size.y world units (before
/// the object's scale) centred on it, with moving waves, a sky reflection that grows towards
/// grazing angles and sun glints. It only draws; the water's trigger is a collider.
class Water : public Component {
  public:
    Vector2 size{200, 200};
    /// Grid cells along each side (the waves move the grid's points).
    int resolution = 96;
    Color shallowColor{0.18f, 0.52f, 0.62f, 1};
    Color deepColor{0.03f, 0.17f, 0.3f, 1};
    /// Height of the waves from trough to crest, world units.
    float waveHeight = 0.25f;
    /// Distance between crests, world units.
    float waveLength = 8;
    /// World units per second.
    float waveSpeed = 1.2f;
    /// Opacity where looked at from straight above, 0..1.
    float opacity = 0.85f;

    void reflect(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace eng
