#pragma once
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/mesh_tree_cache.h"
#include "engine/physics/pair_tracker.h"
#include "engine/physics/pose.h"
#include "engine/physics/raycast_hit.h"

namespace eng {

class BulletBody;
class Collider;
class ColliderProxy;
class Rigidbody;
class WheelCollider;

/// Everything behind PhysicsWorld: the simulation, the registered bodies, colliders and
/// wheels, and the trigger and collision bookkeeping.
class PhysicsWorldImpl {
  public:
    PhysicsWorldImpl();
    ~PhysicsWorldImpl();

    Vector3 gravity() const { return gravity_; }
    void setGravity(Vector3 gravity);

    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void colliderChanged(Collider& collider);
    void bodyChanged(Rigidbody& body);
    void addWheel(WheelCollider& wheel);
    void removeWheel(WheelCollider& wheel);
    /// Stops or restarts collisions between two colliders, or every collider of two bodies.
    void ignoreCollision(const Collider& a, const Collider& b, bool ignore);
    void ignoreCollision(const Rigidbody& a, const Rigidbody& b, bool ignore);

    /// Brings the simulation up to date with the scene: new and removed colliders, shapes,
    /// moved static colliders and teleported bodies.
    void sync();
    void step(float dt);
    /// Places a body (and its transform) at once, dropping the moves queued before.
    void teleport(BulletBody& body, Vector3 position, Quaternion rotation);
    /// Takes in at once a teleport made by setting the body's transform, if there was one
    /// since the body last moved: the moves queued before it are dropped.
    void noticeTeleport(BulletBody& body);
    /// Places a dynamic body (and its transform) at once, keeping its velocity; the next step
    /// starts from there and judges it at its new pose only. Moves queued before are dropped.
    void placeBody(BulletBody& body, const Pose& pose);

    bool raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit,
                 unsigned layerMask, bool hitTriggers, const Rigidbody* ignore);
    std::vector<RaycastHit> raycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                       unsigned layerMask, bool hitTriggers);
    /// The collider behind a collision object (and compound child index), or nullptr.
    ColliderProxy* proxyOf(const btCollisionObject* object, int childIndex) const;

    std::int64_t steps = 0;
    std::int64_t teleports = 0;
    const MeshTreeCache& meshTrees() const { return meshTrees_; }

  private:
    template <class T>
    struct IgnoredPair {
        Ref<const T> a, b;
    };
    template <class T>
    static bool setIgnored(std::vector<IgnoredPair<T>>& pairs, const T& a, const T& b, bool ignore);
    /// Copies the ignored pairs of a collider (or body) into its proxy and its partners'.
    void refreshIgnores(const Collider& collider);
    void refreshIgnores(const Rigidbody& body);
    /// Drops the cached contacts of a collision object, so that a new choice holds at once.
    void forgetPairs(btCollisionObject* object);
    struct Touch;
    void place(ColliderProxy& proxy);
    void unplace(ColliderProxy& proxy);
    void placeStandalone(ColliderProxy& proxy, BulletBody* body);
    void rebuildBody(BulletBody& body);
    void addBodyToWorld(BulletBody& body);
    void removeBodyFromWorld(BulletBody& body);
    BulletBody* resolveBody(const Collider& collider) const;
    void followStatics();
    void detectTeleports();
    /// Refreshes the bounds of a body moved between steps, and of its attached triggers.
    void refreshBounds(BulletBody& body);
    void prepareBodies(float dt);
    void stepWheels(float dt);
    void finishBodies(float dt);
    void gatherTouches();
    Vector3 impactVelocity(const Touch& t) const;
    void sweepCrossings();
    void deliver();
    struct CollisionInfo;
    void deliverCollision(Collider& self, Collider& other, const CollisionInfo& info, bool flip);

    Vector3 gravity_{0, -9.81f, 0};
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<BulletBody*> bodies_;
    std::vector<ColliderProxy*> colliders_;
    std::vector<WheelCollider*> wheels_;
    std::vector<IgnoredPair<Collider>> ignoredColliders_;
    std::vector<IgnoredPair<Rigidbody>> ignoredBodies_;
    MeshTreeCache meshTrees_;
    bool attachmentsDirty_ = true;
    bool inStep_ = false;
    bool anyColliderDirty_ = true;
    int nextSerial_ = 1;

    PairTracker triggers_;
    PairTracker collisions_;
    /// Trigger volumes a body passed right through in the last step.
    std::vector<PairTracker::Pair> crossings_;
    std::vector<std::unique_ptr<CollisionInfo>> collisionInfos_;
};

}  // namespace eng
