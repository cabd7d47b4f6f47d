#include "engine/render/mesh.h"

#include <algorithm>

namespace eng {

void Mesh::setVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    recalculateBounds();
    markDirty();
}

void Mesh::setNormals(std::vector<Vector3> normals) {
    normals_ = std::move(normals);
    markDirty();
}

void Mesh::setTangents(std::vector<Vector4> tangents) {
    tangents_ = std::move(tangents);
    markDirty();
}

void Mesh::setColors(std::vector<Color> colors) {
    colors_ = std::move(colors);
    markDirty();
}

void Mesh::setUv(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    markDirty();
}

void Mesh::setTriangles(std::vector<int> triangles) {
    triangles_ = std::move(triangles);
    markDirty();
}

void Mesh::clear() {
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    colors_.clear();
    uv_.clear();
    triangles_.clear();
    bounds_ = {};
    markDirty();
}

void Mesh::markDirty() {
    dirty_ = true;
    ++version_;
}

void Mesh::recalculateNormals() {
    std::vector<Vector3> sums(vertices_.size());
    if (problem().empty()) {
        for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
            int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
            Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            sums[a] += face;
            sums[b] += face;
            sums[c] += face;
        }
    }
    for (Vector3& n : sums) n = n.normalized();
    setNormals(std::move(sums));
}

void Mesh::recalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    Vector3 lo = vertices_.front(), hi = vertices_.front();
    for (const Vector3& v : vertices_) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    bounds_ = Bounds::fromMinMax(lo, hi);
}

std::string Mesh::problem() const {
    const std::size_t n = vertices_.size();
    auto badLength = [n](std::size_t size) { return size != 0 && size != n; };
    if (badLength(normals_.size())) return "normals do not match the vertex count";
    if (badLength(tangents_.size())) return "tangents do not match the vertex count";
    if (badLength(colors_.size())) return "colors do not match the vertex count";
    if (badLength(uv_.size())) return "uv do not match the vertex count";
    if (triangles_.size() % 3 != 0) return "triangle indices are not a multiple of 3";
    for (int index : triangles_)
        if (index < 0 || static_cast<std::size_t>(index) >= n)
            return "triangle index " + std::to_string(index) + " is out of range";
    return {};
}

}  // namespace eng
