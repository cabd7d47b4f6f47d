#include "engine/kits/vehicle_reset.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/operation_registry.h"
#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"

namespace eng {

TJ_REGISTER_COMPONENT(VehicleReset);
TJ_REGISTER_OPERATION(VehicleReset, ResetVehicle);

bool VehicleReset::ResetVehicle() {
    auto* body = getComponent<Rigidbody>();
    if (!body) {
        Log::warning("VehicleReset on '" + name() + "': its object has no Rigidbody to reset.");
        return false;
    }
    if (body->isKinematic() || !(body->velocity().magnitude() < kMaximumSpeed)) return false;

    // The yaw of the Euler angles is the heading of the vehicle's nose, even on its side,
    // upside down or standing on its tail.
    const float heading = body->rotation().eulerAngles().y;
    body->setIsKinematic(true);  // stops it
    body->setPosition(body->position() + kOffset);
    body->setRotation(Quaternion::Euler(0, heading, 0));
    body->setIsKinematic(false);
    return true;
}

}  // namespace eng
