/*
 * Times each flight and samples the fall in fixedUpdate, then decides at touch-down. start fills
 * references left empty, and anyWheelDown tells air steps from ground steps. airTime_ and
 * fallSpeed_ carry the flight's data to the first grounded step, which hands the speed to thump.
 */
#include "game/bike/landing_thump.h"

#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/math/math_helpers.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/serialize/fields.h"
#include "engine/time/time.h"
#include "game/bike/bike_camera.h"
#include "game/bike/bike_control.h"
#include "game/state/game_keys.h"

TJ_REGISTER_COMPONENT(LandingThump);

void LandingThump::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, bike);
    TJ_FIELD(v, thumpSource);
    TJ_FIELD(v, thumpClip);
    TJ_FIELD(v, bikeCamera);
    TJ_FIELD(v, hardLandingSpeed);
    TJ_FIELD(v, minAirTime);
    TJ_FIELD(v, shakeStrength);
    TJ_FIELD(v, shakeSeconds);
}

void LandingThump::start() {
    if (!bike)
        if (auto* player = eng::GameObject::find(SceneObjectNames::Player))
            bike = player->getComponent<BikeControl>();
    if (!thumpSource) thumpSource = getComponent<eng::AudioSource>();
    if (!bikeCamera) bikeCamera = getComponent<BikeCamera>();
}

// Dereferences bike, so fixedUpdate checks it first. Wheels without a collider count as off the
// ground.
bool LandingThump::anyWheelDown() const {
    for (const BikeControl::WheelComponent& wheel : bike->wheels)
        if (wheel.collider && wheel.collider->isGrounded()) return true;
    return false;
}

void LandingThump::fixedUpdate() {
    if (!bike || !bike->myRigidbody) return;
    // The wheels and the body as the last physics step left them. The fall is measured in the
    // air: once a wheel is down its suspension has already begun to slow the bike.
    if (!anyWheelDown()) {
        airTime_ += eng::Time::fixedDeltaTime();
        // Overwritten on each airborne step, so the last value before contact remains; it is
        // negative while the bike rises.
        fallSpeed_ = -bike->myRigidbody->velocity().y;
        return;
    }
    const bool landed = airTime_ >= minAirTime;
    // Cleared on every grounded step, so short hops do not add up to a landing.
    airTime_ = 0;
    if (landed && fallSpeed_ >= hardLandingSpeed) thump(fallSpeed_);
}

void LandingThump::thump(float landingSpeed) {
    // With hardLandingSpeed 6, a fall at 9 gives 9 / 12 = 0.75, and 12 or more gives 1.
    const float strength = eng::math::Clamp(landingSpeed / (2 * hardLandingSpeed), 0.5f, 1.0f);
    if (thumpSource && thumpClip) thumpSource->playOneShot(thumpClip, strength);
    if (bikeCamera) bikeCamera->shake(shakeStrength * strength, shakeSeconds);
}
