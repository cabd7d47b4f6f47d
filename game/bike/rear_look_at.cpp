/*
 * Re-aims its transform on each update from the difference of two local positions, which describes
 * a real line only while both transforms share one parent.
 */
#include "game/bike/rear_look_at.h"

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/serialize/fields.h"

TJ_REGISTER_COMPONENT(RearLookAt);

void RearLookAt::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, target);
    TJ_FIELD(v, position);
}

void RearLookAt::update() {
    if (!target) return;
    // A part at (0, 0, -1) with its target at (0, 0.5, 0) and no offset faces (0, -0.5, -1), away
    // from the target.
    eng::Vector3 along = transform().localPosition() - target->localPosition() + position;
    transform().setLocalRotation(eng::Quaternion::LookRotation(along, eng::Vector3::up()));
}
