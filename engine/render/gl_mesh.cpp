#include "engine/render/gl_mesh.h"

#include <epoxy/gl.h>

#include "engine/render/mesh.h"

namespace eng {

namespace {

template <class T>
void fill(GLuint buffer, const std::vector<T>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(),
                 GL_STATIC_DRAW);
}

void attribute(GLuint location, GLuint buffer, int components, bool present) {
    if (!present) {
        glDisableVertexAttribArray(location);
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0, nullptr);
}

}  // namespace

GlMesh::GlMesh(GlContextWatch context, unsigned instanceBuffer)
    : context_(std::move(context)), instanceBuffer_(instanceBuffer) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(5, buffers_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (int i = 0; i < kInstanceLocations; ++i) {
        glEnableVertexAttribArray(kFirstInstanceLocation + i);
        glVertexAttribDivisor(kFirstInstanceLocation + i, 1);
    }
    glBindVertexArray(0);
}

GlMesh::~GlMesh() {
    // Buffers die with their context; a newer context may use the same names for other things.
    if (!glContextIsLive(context_)) return;
    glDeleteBuffers(5, buffers_);
    glDeleteVertexArrays(1, &vao_);
}

void GlMesh::upload(const Mesh& mesh) {
    glBindVertexArray(vao_);
    hasNormals_ = !mesh.normals().empty();
    hasColors_ = !mesh.colors().empty();
    hasUv_ = !mesh.uv().empty();
    fill(buffers_[0], mesh.vertices());
    attribute(0, buffers_[0], 3, true);
    if (hasNormals_) fill(buffers_[1], mesh.normals());
    attribute(1, buffers_[1], 3, hasNormals_);
    if (hasColors_) fill(buffers_[2], mesh.colors());
    attribute(2, buffers_[2], 4, hasColors_);
    if (hasUv_) fill(buffers_[3], mesh.uv());
    attribute(3, buffers_[3], 2, hasUv_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[4]);
    const std::vector<int>& indices = mesh.triangles();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(int)),
                 indices.data(), GL_STATIC_DRAW);
    indexCount_ = static_cast<int>(indices.size());
    glBindVertexArray(0);
}

void GlMesh::bind(int firstInstance) const {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizei stride = kInstanceFloats * sizeof(float);
    const std::size_t base = static_cast<std::size_t>(firstInstance) * stride;
    for (int i = 0; i < kInstanceLocations; ++i) {
        glVertexAttribPointer(kFirstInstanceLocation + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + i * 4 * sizeof(float)));
    }
    // Values of absent attributes are context state, not vertex-array state: set them each time.
    if (!hasNormals_) glVertexAttrib3f(1, 0, 1, 0);
    if (!hasColors_) glVertexAttrib4f(2, 1, 1, 1, 1);
    if (!hasUv_) glVertexAttrib2f(3, 0, 0);
}

}  // namespace eng
