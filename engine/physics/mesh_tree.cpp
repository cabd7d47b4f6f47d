#include "engine/physics/mesh_tree.h"

#include <cstring>

namespace eng {

namespace {
template <class T>
bool sameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}
}  // namespace

MeshTree::MeshTree(std::vector<btScalar> vertices, std::vector<int> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)) {
    triangles_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indices_.size() / 3), indices_.data(), 3 * sizeof(int),
        static_cast<int>(vertices_.size() / 3), vertices_.data(), 3 * sizeof(btScalar));
    treeOwner_ = std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true);
    // The shapes made later take these bounds instead of walking every triangle again.
    triangles_->setPremadeAabb(treeOwner_->getLocalAabbMin(), treeOwner_->getLocalAabbMax());
}

MeshTree::~MeshTree() = default;

std::unique_ptr<btBvhTriangleMeshShape> MeshTree::newShape() {
    auto shape = std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true, false);
    shape->setOptimizedBvh(treeOwner_->getOptimizedBvh());
    return shape;
}

bool MeshTree::holds(const std::vector<btScalar>& vertices, const std::vector<int>& indices) const {
    // Bit for bit: a tree built from other numbers could answer a contact differently.
    return sameBits(vertices, vertices_) && sameBits(indices, indices_);
}

}  // namespace eng
