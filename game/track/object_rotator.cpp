/*
 * Advances rotateDegree by speed times frame time, wraps it and writes it over one of the angles
 * saved in awake. On the turning axis the saved angle is replaced, not added to.
 */
#include "game/track/object_rotator.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "engine/serialize/fields.h"
#include "engine/time/time.h"

TJ_REGISTER_COMPONENT(ObjectRotator);

void ObjectRotator::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, RotateAxis);
    TJ_FIELD(v, RotarSpeed);
    TJ_FIELD(v, rotateDegree);
    TJ_FIELD(v, OriginalRotate);
}

void ObjectRotator::awake() { OriginalRotate = transform().localEulerAngles(); }

void ObjectRotator::update() {
    // fmod keeps the sign of the dividend: a negative speed stays within (-360, 0].
    rotateDegree = std::fmod(rotateDegree + RotarSpeed * eng::Time::deltaTime(), 360.0f);
    // Starting from the saved angles keeps the other two exact; Euler angles read back from a
    // rotation can return as a different, equivalent set.
    eng::Vector3 angles = OriginalRotate;
    if (RotateAxis == Axis::Y)
        angles.y = rotateDegree;
    else if (RotateAxis == Axis::Z)
        angles.z = rotateDegree;
    else
        angles.x = rotateDegree;
    transform().setLocalEulerAngles(angles);
}
