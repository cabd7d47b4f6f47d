#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/math/vector3.h"
#include "engine/physics/raycast_hit.h"

namespace eng {

class Collider;
class Rigidbody;
class WheelCollider;
class PhysicsWorldImpl;

/// The physics of the current engine, as an engine system: Engine::current().system<
/// PhysicsWorld>() creates it on first use. Each fixed step (after every component's
/// fixedUpdate) it steps the wheel colliders, advances the simulation by exactly dt, writes
/// the bodies' poses to their transforms and then delivers the notifications.
///
/// Trigger rules (a pair is a trigger collider and another collider, at least one of the two
/// on a rigid body; overlaps are judged where the bodies stand as each step begins, so a
/// notification comes at most one step after the touch):
///  - enter is delivered after the first step that finds the pair overlapping, exit after the
///    first step that no longer does; enter and exit alternate strictly for every pair;
///  - a body that passes right through a trigger between two looks (too fast to be seen
///    inside) gets enter and then exit in one step;
///  - a collider that is disabled, or whose object is deactivated, stops overlapping: exit
///    follows after the next step (to the sides still active); enabled again inside, it enters
///    again;
///  - a destroyed collider leaves its pairs silently: no exit, to either side;
///  - a teleported body (its transform or position set by game code, or a dynamic body placed
///    by movePosition) is judged at its new pose only: exits from what it left, enters into
///    what it lands in, nothing for what lies between, and nothing for a trigger it is inside
///    both before and after;
///  - a scene load ends the pairs of what it destroys like any destruction (silently); pairs
///    between objects kept across the load go on.
/// Notifications go to every component of each object that is active, enabled or not, and to
/// the rigid body's object when the collider is on a child of it: exits first, then enters,
/// then crossings, then collision starts, each in the order the pairs began. A collision start
/// is delivered once when two solid colliders (one of them on a dynamic body) begin touching.
class PhysicsWorld : public EngineSystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The current engine's world, created on first use.
    static PhysicsWorld& current();
    /// The current engine's world if it has one (nullptr otherwise, or without an engine).
    static PhysicsWorld* find();

    /// Share of a fixed step that the current engine's scaled time has run past the last
    /// physics step, 0..1: the alpha for Rigidbody::renderPose.
    static float interpolationAlpha();

    Vector3 gravity() const;
    void setGravity(Vector3 gravity);

    /// One physics step of dt seconds (see the class comment).
    void fixedStep(float dt) override;
    void sceneUnloading(Scene& scene) override;

    /// The nearest hit along a ray (see Physics::raycast); colliders of `ignore` are skipped.
    bool raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit,
                 unsigned layerMask, bool hitTriggers, const Rigidbody* ignore = nullptr);
    std::vector<RaycastHit> raycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                       unsigned layerMask, bool hitTriggers);

    /// Stops or restarts collisions between two colliders, or between every collider of two
    /// bodies (see Physics::ignoreCollision).
    void ignoreCollision(const Collider& a, const Collider& b, bool ignore);
    void ignoreCollision(const Rigidbody& a, const Rigidbody& b, bool ignore);

    /// Steps taken, and teleports seen (bodies whose transform was set by game code).
    std::int64_t stepCount() const;
    std::int64_t teleportCount() const;
    /// Collision trees of mesh colliders in use (copies of a mesh at one scale share one), and
    /// built so far.
    int meshTreesInUse() const;
    std::int64_t meshTreesBuilt() const;

    // Registration by the components; not for game code.
    void add(Rigidbody& body);
    void remove(Rigidbody& body);
    void add(Collider& collider);
    void remove(Collider& collider);
    void colliderChanged(Collider& collider);
    void add(WheelCollider& wheel);
    void remove(WheelCollider& wheel);
    PhysicsWorldImpl& impl() { return *impl_; }

  private:
    std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace eng
