/*
 * Ties a collider component to the physics world. Enabling registers it, disabling unregisters it
 * and drops its proxy, and changes in between are passed on to the world.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider_proxy.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/serialize/fields.h"

namespace eng {

Collider::Collider() = default;

Collider::~Collider() {
    // Covers a collider destroyed while still registered; after onDisable() the proxy is gone and
    // nothing happens.
    if (proxy_)
        if (PhysicsWorld* w = PhysicsWorld::find()) w->remove(*this);
}

void Collider::setIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    geometryChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    const std::uint64_t version = GameObject::structureVersion();
    // The parent search is repeated only when the structure version moves, and a null result is
    // cached too.
    if (bodyVersion_ != version) {
        body_ = getComponentInParent<Rigidbody>();
        bodyVersion_ = version;
    }
    return body_;
}

void Collider::reflect(FieldVisitor& v) { field(v, "isTrigger", isTrigger_); }

void Collider::onEnable() { PhysicsWorld::current().add(*this); }

void Collider::onDisable() {
    if (!proxy_) return;
    if (PhysicsWorld* w = PhysicsWorld::find()) w->remove(*this);
    proxy_.reset();
}

void Collider::onDestroy() { onDisable(); }

void Collider::geometryChanged() {
    // Without a proxy, setters only store their value.
    if (!proxy_) return;
    if (PhysicsWorld* w = PhysicsWorld::find()) w->colliderChanged(*this);
}

}  // namespace eng
