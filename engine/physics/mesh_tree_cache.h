#pragma once
#include <btBulletCollisionCommon.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/physics/collider_geometry.h"
#include "engine/physics/mesh_tree.h"

namespace eng {

/// The collision trees of a world's mesh colliders, one for each mesh and scale in use:
/// identical copies of a ramp share a tree. A tree goes when its last collider lets it go.
class MeshTreeCache {
  public:
    /// The tree of this mesh at this scale, built if no collider has it yet; nullptr when the
    /// mesh has no valid triangle (those indexing outside the vertex list are dropped).
    std::shared_ptr<MeshTree> acquire(const TriangleMesh& mesh, btVector3 scale);

    /// Trees some collider still uses.
    int treesInUse() const;
    /// Trees built so far.
    std::int64_t treesBuilt() const { return built_; }

  private:
    /// Keyed by a hash of the scaled triangles.
    std::unordered_multimap<std::size_t, std::weak_ptr<MeshTree>> trees_;
    std::int64_t built_ = 0;
};

}  // namespace eng
