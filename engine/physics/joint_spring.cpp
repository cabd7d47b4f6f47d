/*
 * Passes the spring's three settings to a field visitor in fixed order.
 */
#include "engine/physics/joint_spring.h"

#include "engine/serialize/fields.h"

namespace eng {

void JointSpring::reflect(FieldVisitor& v) {
    TJ_FIELD(v, spring);
    TJ_FIELD(v, damper);
    TJ_FIELD(v, targetPosition);
}

}  // namespace eng
