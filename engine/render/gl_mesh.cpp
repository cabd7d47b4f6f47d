/*
 * Copies a mesh's arrays into OpenGL buffers and binds them for instanced drawing. An upload
 * replaces the buffer contents and records the attribute layout in the vertex array; an update
 * rewrites changed ranges and reallocates with spare room when the mesh outgrows its buffers.
 * Buffer names stay the same throughout, so the recorded layout survives reallocation. Binding
 * aims the instance attributes at a chosen slot of the renderer's instance buffer. A mesh must
 * have been uploaded once before it is updated.
 */
#include "engine/render/gl_mesh.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "engine/render/mesh.h"

namespace eng {

namespace {

template <class T>
void fill(GLuint buffer, const std::vector<T>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(),
                 GL_STATIC_DRAW);
}

// Makes room for capacity values in the bound buffer (its old contents are lost).
template <class T>
void reserve(GLenum target, int capacity) {
    glBufferData(target, static_cast<GLsizeiptr>(capacity * sizeof(T)), nullptr, GL_DYNAMIC_DRAW);
}

// first and count are in values and become bytes here: for 12-byte values, first 10 and count 4
// write 48 bytes at byte 120. The range must lie within the room already reserved.
template <class T>
void write(GLenum target, const std::vector<T>& data, int first, int count) {
    glBufferSubData(target, static_cast<GLintptr>(first * sizeof(T)),
                    static_cast<GLsizeiptr>(count * sizeof(T)), data.data() + first);
}

// Copies values [first, first + count) into buffer, first making room for capacity values when
// capacity is above zero.
template <class T>
void writeRange(GLuint buffer, const std::vector<T>& data, int first, int count, int capacity) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (capacity > 0) reserve<T>(GL_ARRAY_BUFFER, capacity);
    write(GL_ARRAY_BUFFER, data, first, count);
}

// Room for needed values: at least twice the old room, so that a growing mesh seldom moves.
int grownCapacity(int capacity, int needed) { return std::max(needed, capacity * 2); }

// The layout goes into whichever vertex array is bound, and the pointer call remembers the buffer
// bound at that moment. A disabled location reads the constant that bind() sets instead.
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
    // Divisor 1 advances these attributes once per instance instead of once per vertex. Their
    // pointers are set later, in bind().
    for (int i = 0; i < kInstanceLocations; ++i) {
        glEnableVertexAttribArray(kFirstInstanceLocation + i);
        glVertexAttribDivisor(kFirstInstanceLocation + i, 1);
    }
    glBindVertexArray(0);
}

GlMesh::~GlMesh() {
    // Buffers die with their context; a newer context may use the same names for other things.
    if (!glContextIsLive(context_)) return;
    // instanceBuffer_ is left alone because the renderer owns and deletes it.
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
    // The index buffer binding is part of the vertex array's state, so it must happen while vao_
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[4]);
    const std::vector<int>& indices = mesh.triangles();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(int)),
                 indices.data(), GL_STATIC_DRAW);
    indexCount_ = static_cast<int>(indices.size());
    vertexCapacity_ = mesh.vertexCount();
    indexCapacity_ = indexCount_;
    glBindVertexArray(0);
}

int GlMesh::update(const Mesh& mesh) {
    const int count = mesh.vertexCount();
    // An array that appeared or vanished changes the attribute layout, which upload() sets up and
    // the range copies below do not.
    if (hasNormals_ != !mesh.normals().empty() || hasColors_ != !mesh.colors().empty() ||
        hasUv_ != !mesh.uv().empty()) {
        upload(mesh);
        return count;
    }
    int copied = 0;
    // A mesh of 120 vertices in buffers with room for 100 gets room for 200; later growth up to
    // 200 copies just the changed runs.
    if (count > vertexCapacity_) {
        // Growing moves the buffers, so all of them is copied.
        vertexCapacity_ = grownCapacity(vertexCapacity_, count);
        copied = count;
        writeVertices(mesh, 0, count, vertexCapacity_);
    } else {
        for (const Mesh::VertexRange& run : mesh.changedVertices()) {
            // A run can reach past the end of a mesh that has shrunk: with 100 vertices left, a
            // run from 90 to 110 copies 10, and one starting at 100 copies none.
            const int n = std::min(run.end(), count) - run.first;
            if (n <= 0) continue;
            writeVertices(mesh, run.first, n, 0);
            copied += n;
        }
    }
    if (mesh.shapeChanged()) {
        const std::vector<int>& indices = mesh.triangles();
        indexCount_ = static_cast<int>(indices.size());
        glBindVertexArray(vao_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[4]);
        if (indexCount_ > indexCapacity_) {
            indexCapacity_ = grownCapacity(indexCapacity_, indexCount_);
            reserve<int>(GL_ELEMENT_ARRAY_BUFFER, indexCapacity_);
        }
        write(GL_ELEMENT_ARRAY_BUFFER, indices, 0, indexCount_);
        glBindVertexArray(0);
    }
    return copied;
}

void GlMesh::writeVertices(const Mesh& mesh, int first, int count, int capacity) {
    writeRange(buffers_[0], mesh.vertices(), first, count, capacity);
    if (hasNormals_) writeRange(buffers_[1], mesh.normals(), first, count, capacity);
    if (hasColors_) writeRange(buffers_[2], mesh.colors(), first, count, capacity);
    if (hasUv_) writeRange(buffers_[3], mesh.uv(), first, count, capacity);
}

void GlMesh::bind(int firstInstance) const {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizei stride = kInstanceFloats * sizeof(float);
    const std::size_t base = static_cast<std::size_t>(firstInstance) * stride;
    for (int i = 0; i < kInstanceLocations; ++i) {
        // Instances are 112 bytes apart, so for instance 3 the third matrix column (i = 2) starts
        // at byte 336 + 32 = 368. glDrawElementsInstanced takes no first instance, so the pointers
        // move instead.
        glVertexAttribPointer(kFirstInstanceLocation + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + i * 4 * sizeof(float)));
    }
    // Values of absent attributes are context state, not vertex-array state: set them each time.
    if (!hasNormals_) glVertexAttrib3f(1, 0, 1, 0);
    if (!hasColors_) glVertexAttrib4f(2, 1, 1, 1, 1);
    if (!hasUv_) glVertexAttrib2f(3, 0, 0);
}

}  // namespace eng
