/*
 * Turns a collider's geometry and world scale into a Bullet collision shape plus an offset for its
 * centre. Boxes, spheres and capsules are built with the scale baked into their dimensions, while
 * meshes draw on a shared tree from the cache. Each build starts by dropping the old shape, so a
 * failed one leaves shape() null.
 */
#include "engine/physics/collider_proxy.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_tree_cache.h"

namespace eng {

namespace {
constexpr btScalar kDefaultMargin = 0.04f;
// Lower limit for half sides and radii, so a zero size or scale still yields a usable shape.
constexpr btScalar kSmallest = 1e-4f;

btScalar largest(btVector3 v) {
    return std::max({std::fabs(v.x()), std::fabs(v.y()), std::fabs(v.z())});
}
}  // namespace

ColliderProxy::ColliderProxy(Collider& owner, int serial) : owner_(&owner), serial_(serial) {}

ColliderProxy::~ColliderProxy() = default;

bool ColliderProxy::isTrigger() const { return owner_->isTrigger(); }

int ColliderProxy::layer() const { return owner_->gameObject().layer(); }

bool ColliderProxy::buildShape(bool forMovingBody, MeshTreeCache& meshTrees) {
    shape_.reset();
    // Held until the end: a collider placed again with the same mesh takes the same tree back
    // instead of building it anew.
    const std::shared_ptr<MeshTree> previousTree = std::move(meshTree_);
    const ColliderGeometry g = owner_->geometry();
    const btVector3 scale = toBt(owner_->transform().lossyScale());
    const btVector3 absScale(std::fabs(scale.x()), std::fabs(scale.y()), std::fabs(scale.z()));
    // The centre uses the signed scale, so mirroring an object moves its collider to the other
    // side. Dimensions use absolute values.
    shapeOffset_ = btTransform(btQuaternion::getIdentity(), toBt(g.center) * scale);
    switch (g.kind) {
        case ColliderGeometry::Kind::Box: {
            // Bullet takes half extents: a size of 2 at scale -3 gives 3.
            btVector3 half = toBt(g.size) * absScale * 0.5f;
            half.setMax(btVector3(kSmallest, kSmallest, kSmallest));
            auto box = std::make_unique<btBoxShape>(half);
            // A margin larger than half the thinnest side would turn the box inside out.
            const btScalar thinnest = std::min({half.x(), half.y(), half.z()});
            // A plate 0.02 thick has a thinnest half side of 0.01 and gets a margin of 0.005.
            box->setMargin(std::min(kDefaultMargin, 0.5f * thinnest));
            shape_ = std::move(box);
            break;
        }
        case ColliderGeometry::Kind::Sphere:
            // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 at scale (1, 2,
            // 1) becomes 1.
            shape_ =
                std::make_unique<btSphereShape>(std::max(kSmallest, g.radius * largest(scale)));
            break;
        case ColliderGeometry::Kind::Capsule: {
            const int axis = std::clamp(g.direction, 0, 2);
            // The modulo picks the two axes across the capsule; for axis 2 these are 0 and 1.
            const btScalar across = std::max(absScale[(axis + 1) % 3], absScale[(axis + 2) % 3]);
            const btScalar radius = std::max(kSmallest, g.radius * across);
            // Bullet wants the distance between cap centres: height 2 and radius 0.5 give 1. A
            // height below the diameter gives 0, a sphere.
            const btScalar between = std::max<btScalar>(0, g.height * absScale[axis] - 2 * radius);
            if (axis == 0)
                shape_ = std::make_unique<btCapsuleShapeX>(radius, between);
            else if (axis == 1)
                shape_ = std::make_unique<btCapsuleShape>(radius, between);
            else
                shape_ = std::make_unique<btCapsuleShapeZ>(radius, between);
            break;
        }
        case ColliderGeometry::Kind::Mesh:
            if (forMovingBody || !g.mesh) return false;
            meshTree_ = meshTrees.acquire(*g.mesh, scale);
            if (!meshTree_) return false;
            // The scale went into the tree, and a mesh does not use the geometry's centre.
            shapeOffset_.setIdentity();
            shape_ = meshTree_->newShape();
            break;
    }
    // The world's filter finds the collider behind a compound's child shape through this.
    if (shape_) shape_->setUserPointer(this);
    return shape_ != nullptr;
}

}  // namespace eng
