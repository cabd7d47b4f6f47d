/*
 * Turns a wheel's sideways slip into sections of a skid-mark trail. start looks up the root
 * object, the wheel collider and the scene's Skidmarks, replacing what was loaded for them.
 * fixedUpdate then passes each returned sequence number back in on the next step, which is what
 * joins the sections into one trail.
 */
#include "game/bike/wheel_skidmarks.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/physics/wheel_hit.h"
#include "engine/platform/log.h"
#include "engine/serialize/fields.h"
#include "engine/time/time.h"
#include "game/bike/skidmarks.h"

TJ_REGISTER_COMPONENT(WheelSkidmarks);

void WheelSkidmarks::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, skidCaller);
    TJ_FIELD(v, startSlipValue);
    TJ_FIELD(v, skidmarks);
    TJ_FIELD(v, lastSkidmark);
    TJ_FIELD(v, wheel_col);
}

void WheelSkidmarks::start() {
    skidCaller = &transform().root().gameObject();
    wheel_col = getComponent<eng::WheelCollider>();
    skidmarks = eng::GameObject::findObjectOfType<Skidmarks>();
    if (!skidmarks) eng::Log::info("No skidmarks object found. Skidmarks will not be drawn");
}

void WheelSkidmarks::fixedUpdate() {
    eng::WheelHit contact;
    bool touching = wheel_col && wheel_col->getGroundHit(contact);
    float slip = touching ? std::fabs(contact.sidewaysSlip) : 0.0f;
    // No ground contact counts as slip 0. Resetting to -1 makes the next slide start a new trail,
    // so no quad bridges the gap.
    if (slip <= startSlipValue || !skidmarks) {
        lastSkidmark = -1;
        return;
    }
    eng::Vector3 velocity;
    if (skidCaller)
        if (auto* body = skidCaller->getComponent<eng::Rigidbody>()) velocity = body->velocity();
    // Led by two steps of travel, so the mark sits under the wheel when the frame is drawn.
    eng::Vector3 at = contact.point + velocity * (2 * eng::Time::fixedDeltaTime());
    // Half the slip is the opacity: 0.5 gives 0.25, and from 2 on the mark is fully opaque.
    lastSkidmark = skidmarks->AddSkidMark(at, contact.normal, slip * 0.5f, lastSkidmark);
}
