#pragma once
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/collider_geometry.h"
#include "engine/physics/transform_watch.h"

namespace eng {

class BulletBody;
class Collider;
class MeshTree;
class MeshTreeCache;
class PhysicsWorldImpl;

/// The physics side of one registered collider: its shape, and either its place in a body's
/// compound shape (a solid collider on a rigid body) or a collision object of its own (a
/// static collider, or any trigger).
class ColliderProxy {
  public:
    /// Collision objects carry one of these in their user index.
    enum Owner { OwnedByProxy = 1, OwnedByBody = 2 };

    ColliderProxy(Collider& owner, int serial);
    ~ColliderProxy();

    Collider& owner() const { return *owner_; }
    int serial() const { return serial_; }
    bool isTrigger() const;
    int layer() const;

    /// Builds the shape for the collider's geometry at its current world scale, a mesh over the
    /// world's shared tree for it. False when the geometry cannot take part (an empty mesh, or a
    /// mesh on a moving body).
    bool buildShape(bool forMovingBody, MeshTreeCache& meshTrees);
    btCollisionShape* shape() const { return shape_.get(); }
    /// Where the shape sits in the collider object's frame (the scaled centre).
    const btTransform& shapeOffset() const { return shapeOffset_; }

    // Placement, managed by the world.
    BulletBody* body = nullptr;
    int childIndex = -1;
    std::unique_ptr<btCollisionObject> object;
    TransformWatch watch;
    bool placed = false;
    bool dirty = true;
    /// Serials of the colliders this one does not collide with.
    std::vector<int> ignoredSerials;

  private:
    Collider* owner_;
    int serial_;
    std::shared_ptr<MeshTree> meshTree_;  // before shape_, which goes first
    std::unique_ptr<btCollisionShape> shape_;
    btTransform shapeOffset_ = btTransform::getIdentity();
};

}  // namespace eng
