/*
 * Polls the bike's position each frame and moves it to a respawn point once it is out of bounds.
 * update asks contains, and putBack then takes the point from respawnPoint, resets the bike's
 * motion and logs the move. That point has to lie inside the bounds itself, or the next check
 * would put the bike back again.
 */
#include "game/bike/world_bounds.h"

#include <cstdio>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
#include "engine/serialize/fields.h"
#include "game/bike/bike_control.h"
#include "game/state/game_keys.h"

TJ_REGISTER_COMPONENT(WorldBounds);

namespace {

std::string describe(eng::Vector3 p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", static_cast<double>(p.x),
                  static_cast<double>(p.y), static_cast<double>(p.z));
    return text;
}

}  // namespace

void WorldBounds::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, bike);
    TJ_FIELD(v, floorHeight);
    TJ_FIELD(v, center);
    TJ_FIELD(v, size);
}

void WorldBounds::start() {
    if (!bike)
        if (auto* player = eng::GameObject::find(SceneObjectNames::Player))
            bike = player->getComponent<BikeControl>();
}

bool WorldBounds::contains(eng::Vector3 p) const {
    // The limits are inclusive, and the floor and the box both apply: with the default values y
    // must lie between -20 and 500, because the floor is stricter than the box's bottom at -500.
    const eng::Vector3 half = size * 0.5f;
    // Written so that a NaN coordinate fails every test and counts as outside.
    return p.y >= floorHeight && p.x >= center.x - half.x && p.x <= center.x + half.x &&
           p.y >= center.y - half.y && p.y <= center.y + half.y && p.z >= center.z - half.z &&
           p.z <= center.z + half.z;
}

void WorldBounds::update() {
    if (!bike) return;
    eng::Vector3 p = bike->transform().position();
    if (!contains(p)) putBack(p);
}

eng::GameObject* WorldBounds::respawnPoint() const {
    if (eng::GameObject* checkpoint = bike->ResetPosition.get()) return checkpoint;
    return eng::GameObject::find(SceneObjectNames::FirstPosition);
}

void WorldBounds::putBack(eng::Vector3 leftAt) {
    eng::GameObject* point = respawnPoint();
    if (!point) {
        // The bike stays outside when there is no point, so update comes back here every frame;
        // the flag keeps that to one warning.
        if (!warnedNoPoint_)
            eng::Log::warning("WorldBounds: the bike left the level at " + describe(leftAt) +
                              ", but there is no checkpoint and no " +
                              std::string(SceneObjectNames::FirstPosition) + " to put it back at");
        warnedNoPoint_ = true;
        return;
    }
    const eng::Transform& at = point->transform();
    // Only the heading is kept: a point turned by (10, 90, 5) stands the bike at (0, 90, 0).
    const eng::Quaternion upright = eng::Quaternion::Euler(0, at.eulerAngles().y, 0);
    // With a rigid body the move goes through physics, and both velocities are cleared so that the
    // bike does not carry its fall on from the new place.
    if (eng::Rigidbody* body = bike->myRigidbody.get()) {
        body->setPosition(at.position());
        body->setRotation(upright);
        body->setVelocity({});
        body->setAngularVelocity({});
    } else {
        bike->transform().setPositionAndRotation(at.position(), upright);
    }
    ++respawns_;
    eng::Log::info("WorldBounds: the bike left the level at " + describe(leftAt) +
                   "; put back at " + point->name());
}
