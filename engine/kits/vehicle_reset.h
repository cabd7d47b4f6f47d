#pragma once
#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace eng {

/// The vehicle kit's reset, on a vehicle's root object beside its Rigidbody: sets a vehicle that
/// has come to rest in a bad pose back on its wheels, a little above and ahead of where it was.
class VehicleReset : public Component {
  public:
    /// The reset acts only below this speed, world units per second.
    static constexpr float kMaximumSpeed = 5;
    /// How far the reset moves the vehicle, in world axes: 3 units up and 3 along world +z.
    static constexpr Vector3 kOffset{0, 3, 3};

    /// When the vehicle is slower than kMaximumSpeed and not frozen (its body is not kinematic):
    /// freezes it, stands it upright on its current heading, moves it by kOffset and releases
    /// it at once, at rest. Returns whether it did; a fast or frozen vehicle is left alone.
    bool ResetVehicle();
};

}  // namespace eng
