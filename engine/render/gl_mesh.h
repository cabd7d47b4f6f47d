#pragma once
#include "engine/render/gl_context_token.h"
#include "engine/render/gpu_resource.h"

namespace eng {

class Mesh;

/// A mesh's buffers on the graphics card: one vertex array with the mesh's attributes at
/// locations 0 (position), 1 (normal), 2 (colour), 3 (uv), and per-instance attributes at
/// 4..10 read from the renderer's instance buffer.
class GlMesh : public GpuResource {
  public:
    /// Attribute locations and sizes of the per-instance data: a model matrix (4 columns),
    /// colour, emission and parameters, 28 floats in all.
    static constexpr int kInstanceFloats = 28;
    static constexpr int kFirstInstanceLocation = 4;
    static constexpr int kInstanceLocations = 7;

    GlMesh(GlContextWatch context, unsigned instanceBuffer);
    ~GlMesh() override;
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    bool madeBy(const void* backend) const override { return glContextIsLive(context_, backend); }
    /// Copies the mesh's arrays (a mesh without problems).
    void upload(const Mesh& mesh);
    /// Copies what changed in place since the last upload: the changed vertices and, when the
    /// shape changed, the indices. Buffers grow (doubling) when the mesh outgrows them.
    /// Returns the number of vertices copied.
    int update(const Mesh& mesh);
    /// Binds the vertex array, points the instance attributes at instance firstInstance of
    /// the instance buffer, and sets the constant values of the attributes the mesh lacks.
    void bind(int firstInstance) const;
    int indexCount() const { return indexCount_; }

  private:
    GlContextWatch context_;
    unsigned instanceBuffer_;
    unsigned vao_ = 0;
    /// Copies vertices [first, first + count) of each array, first making room for capacity
    /// vertices when capacity is above zero.
    void writeVertices(const Mesh& mesh, int first, int count, int capacity);

    unsigned buffers_[5] = {0, 0, 0, 0, 0};  // positions, normals, colours, uv, indices
    int indexCount_ = 0;
    // Room in the buffers, in vertices and indices.
    int vertexCapacity_ = 0;
    int indexCapacity_ = 0;
    bool hasNormals_ = false;
    bool hasColors_ = false;
    bool hasUv_ = false;
};

}  // namespace eng
