#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/render/bounds.h"
#include "engine/render/gpu_resource.h"

namespace eng {

/// Triangles with per-vertex positions and optional normals, tangents, colours and texture
/// coordinates, in the space of the object that draws it. Game code may fill one at run time
/// (skid marks): every setter marks the mesh dirty so that the renderer uploads it again before
/// it next draws it. Triangles are index triples, clockwise when seen from the front.
class Mesh {
  public:
    Mesh() = default;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    /// Vertex positions; also recalculates the bounds.
    void setVertices(std::vector<Vector3> vertices);
    void setNormals(std::vector<Vector3> normals);
    void setTangents(std::vector<Vector4> tangents);
    /// Vertex colours; the alpha is the vertex's opacity when the material is transparent.
    void setColors(std::vector<Color> colors);
    void setUv(std::vector<Vector2> uv);
    /// Index triples into the vertices.
    void setTriangles(std::vector<int> triangles);
    /// Removes every vertex, attribute and triangle.
    void clear();

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector4>& tangents() const { return tangents_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<int>& triangles() const { return triangles_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }

    /// Face normals averaged at each vertex (by shared index), from the triangles' winding.
    void recalculateNormals();
    void recalculateBounds();
    /// Box around the vertices in mesh space.
    const Bounds& bounds() const { return bounds_; }

    /// Empty when the mesh can be drawn as it is, or what is wrong with it (an index out of
    /// range, an attribute array whose length differs from the vertices, a broken triple).
    std::string problem() const;

    /// Changed since the renderer last uploaded it.
    bool dirty() const { return dirty_; }
    /// Forces an upload before the next draw (after changing the arrays in place).
    void markDirty();
    /// Counts changes; for renderers that keep more than one copy.
    std::uint64_t version() const { return version_; }

    // For drawing back-ends.
    void markUploaded() const { dirty_ = false; }
    GpuResource* gpuResource() const { return gpu_.get(); }
    void setGpuResource(std::unique_ptr<GpuResource> resource) const { gpu_ = std::move(resource); }

  private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<int> triangles_;
    Bounds bounds_;
    mutable bool dirty_ = true;
    std::uint64_t version_ = 0;
    mutable std::unique_ptr<GpuResource> gpu_;
};

}  // namespace eng
