#pragma once
#include <cstdint>
#include <memory>
#include <span>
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
/// coordinates, in the space of the object that draws it. Game code may fill one at run time:
/// every setter marks the mesh dirty so that the renderer uploads it again before it next draws
/// it. A mesh that changes a little every frame (skid marks) is edited in place instead, and the
/// renderer then uploads only the vertices marked changed. Triangles are index triples,
/// clockwise when seen from the front.
class Mesh {
  public:
    /// The per-vertex arrays a mesh has besides its positions.
    struct Attributes {
        bool normals = false;
        bool tangents = false;
        bool colors = false;
        bool uv = false;
        bool operator==(const Attributes&) const = default;
    };
    /// A run of vertices.
    struct VertexRange {
        int first = 0;
        int count = 0;
        bool empty() const { return count <= 0; }
        int end() const { return first + count; }
        bool operator==(const VertexRange&) const = default;
    };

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

    // ---- editing in place --------------------------------------------------------------------
    /// Sets the numbers of vertices and triangle indices and which attribute arrays there are
    /// (the others are dropped). Values kept keep their place; new ones are zero until written.
    void resize(int vertexCount, int indexCount, Attributes attributes);
    Attributes attributes() const;
    /// The arrays to write into; after writing, call markVerticesChanged or
    /// markTrianglesChanged. The attribute views are empty for arrays the mesh lacks.
    std::span<Vector3> editVertices() { return vertices_; }
    std::span<Vector3> editNormals() { return normals_; }
    std::span<Vector4> editTangents() { return tangents_; }
    std::span<Color> editColors() { return colors_; }
    std::span<Vector2> editUv() { return uv_; }
    std::span<int> editTriangles() { return triangles_; }
    /// Vertices written in place: only these are uploaded again. The bounds grow to take them
    /// in (they never shrink here; recalculateBounds makes them tight).
    void markVerticesChanged(int first, int count);
    /// Indices written in place: the mesh is checked and its indices uploaded again.
    void markTrianglesChanged();

    /// Changed since the renderer last uploaded it.
    bool dirty() const { return dirty_ || shapeChanged_ || !changedRuns_.empty(); }
    /// Forces a whole upload before the next draw.
    void markDirty();
    /// Counts changes; for renderers that keep more than one copy.
    std::uint64_t version() const { return version_; }

    // For drawing back-ends.
    /// The arrays were replaced since the last upload (setters, clear, markDirty): upload all.
    bool needsFullUpload() const { return dirty_; }
    /// Counts or indices changed in place since the last upload: upload the indices again.
    bool shapeChanged() const { return shapeChanged_; }
    /// Runs of vertices written in place since the last upload, in order and apart; beyond
    /// kMaxChangedRuns the closest ones are joined.
    std::span<const VertexRange> changedVertices() const { return changedRuns_; }
    int changedVertexCount() const;
    static constexpr std::size_t kMaxChangedRuns = 4;
    /// Whether the changes since the last upload can have broken the mesh, so that problem()
    /// must be asked again; vertices written in place cannot.
    bool needsCheck() const { return dirty_ || shapeChanged_; }
    void markUploaded() const;
    GpuResource* gpuResource() const { return gpu_.get(); }
    void setGpuResource(std::unique_ptr<GpuResource> resource) const { gpu_ = std::move(resource); }

  private:
    void growBounds(int first, int count);
    void addChangedRun(VertexRange run);
    void keepChangedRunsBelow(int vertexCount);

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<int> triangles_;
    Bounds bounds_;
    bool boundsEmpty_ = true;  // no vertex taken in yet
    mutable bool dirty_ = true;
    mutable bool shapeChanged_ = false;
    mutable std::vector<VertexRange> changedRuns_;
    std::uint64_t version_ = 0;
    mutable std::unique_ptr<GpuResource> gpu_;
};

}  // namespace eng
