/*
 * Switches the rider's controls off and pushes the bike when a collider tagged "Player" enters the
 * zone, and switches them on again when one leaves. Entry climbs from the collider to the bike's
 * root and keeps the body found there in BikeRigid; exit works on that stored body and does not
 * search again.
 */
#include "game/track/air_code.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
#include "engine/serialize/fields.h"
#include "game/bike/bike_control.h"

TJ_REGISTER_COMPONENT(AirCode);

void AirCode::reflect(eng::FieldVisitor& v) { TJ_FIELD(v, BikeRigid); }

void AirCode::onTriggerEnter(eng::Collider& other) {
    if (!other.compareTag("Player")) return;
    eng::Transform* parent = other.transform().parent();
    eng::Transform* root = parent ? parent->parent() : nullptr;
    BikeRigid = root ? root->gameObject().getComponent<eng::Rigidbody>() : nullptr;
    if (!BikeRigid) {
        eng::Log::warning("AirCode on " + name() + ": " + other.name() +
                          " is not two levels below a rigid body");
        return;
    }
    setBikeControl(false);
    BikeRigid->addForce(kPush * transform().right());
}

void AirCode::onTriggerExit(eng::Collider& other) {
    // BikeRigid is null when the last entry found no body. setBikeControl dereferences it without
    // a check, so both callers test it first.
    if (!other.compareTag("Player") || !BikeRigid) return;
    setBikeControl(true);
}

void AirCode::setBikeControl(bool on) {
    if (auto* control = BikeRigid->gameObject().getComponent<BikeControl>())
        control->setEnabled(on);
}
