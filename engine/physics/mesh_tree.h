#pragma once
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace eng {

/// The collision tree of one static triangle mesh at one scale, with the triangles it indexes.
/// Building the tree is the costly part of placing a mesh collider, so copies of the same
/// piece of scenery share one. Each collider takes a light shape of its own over it, so that a
/// shape still tells which collider it belongs to.
class MeshTree {
  public:
    /// Scaled vertices (x, y, z each) and three vertex indices per triangle, all valid.
    MeshTree(std::vector<btScalar> vertices, std::vector<int> indices);
    ~MeshTree();
    MeshTree(const MeshTree&) = delete;
    MeshTree& operator=(const MeshTree&) = delete;

    /// A new shape over the shared tree; it must go before the tree does.
    std::unique_ptr<btBvhTriangleMeshShape> newShape();
    bool holds(const std::vector<btScalar>& vertices, const std::vector<int>& indices) const;

  private:
    std::vector<btScalar> vertices_;
    std::vector<int> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> triangles_;
    /// Owns the tree; never placed in the world itself.
    std::unique_ptr<btBvhTriangleMeshShape> treeOwner_;
};

}  // namespace eng
