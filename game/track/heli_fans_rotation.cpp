#include "game/track/heli_fans_rotation.h"

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "engine/serialize/fields.h"
#include "engine/time/time.h"

TJ_REGISTER_COMPONENT(HeliFansRotation);

void HeliFansRotation::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, speed);
    TJ_FIELD(v, x);
    TJ_FIELD(v, y);
    TJ_FIELD(v, z);
    // The finish camera's rig starts switched off in the scene and is switched on at the finish.
    bool on = enabled();
    eng::field(v, "enabled", on);
    setEnabled(on);
}

void HeliFansRotation::fixedUpdate() {
    float step = static_cast<float>(speed) * eng::Time::fixedDeltaTime();
    if (x)
        transform().rotate({step, 0, 0});
    else if (y)
        transform().rotate({0, step, 0});
    else if (z)
        transform().rotate({0, 0, step});
}
