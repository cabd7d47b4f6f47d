/*
 * Keeps a mesh's arrays together with a record of what changed since the last upload. Replacing an
 * array or changing which arrays there are asks for a whole upload, while edits in place record
 * runs of vertices or flag the indices, until markUploaded clears it all. The version rises with
 * each recorded change and is left alone by an upload. The bounds are rebuilt when positions are
 * set and only grow when vertices are edited in place.
 */
#include "engine/render/mesh.h"

#include <algorithm>

namespace eng {

// The other arrays stay as they are, so after a change of vertex count problem() reports a filled
// one that no longer matches.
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
    boundsEmpty_ = true;
    markDirty();
}

void Mesh::markDirty() {
    dirty_ = true;
    ++version_;
}

namespace {

template <class T>
void resizeOrDrop(std::vector<T>& values, bool keep, std::size_t count) {
    if (keep)
        values.resize(count);
    else
        values.clear();
}

}  // namespace

Mesh::Attributes Mesh::attributes() const {
    return {!normals_.empty(), !tangents_.empty(), !colors_.empty(), !uv_.empty()};
}

void Mesh::resize(int vertexCount, int indexCount, Attributes attributes) {
    const auto n = static_cast<std::size_t>(std::max(vertexCount, 0));
    const auto indices = static_cast<std::size_t>(std::max(indexCount, 0));
    const bool sameArrays = attributes == this->attributes();
    // Leaves the version alone, so asking for the same sizes again causes no upload.
    if (n == vertices_.size() && indices == triangles_.size() && sameArrays) return;
    vertices_.resize(n);
    resizeOrDrop(normals_, attributes.normals, n);
    resizeOrDrop(tangents_, attributes.tangents, n);
    resizeOrDrop(colors_, attributes.colors, n);
    resizeOrDrop(uv_, attributes.uv, n);
    triangles_.resize(indices);
    // Runs past the new end would name vertices that no longer exist.
    keepChangedRunsBelow(static_cast<int>(n));
    if (n == 0) recalculateBounds();
    // An upload keeps a copy of each array it has; a different set of arrays starts afresh.
    if (sameArrays)
        markTrianglesChanged();
    else
        markDirty();
}

void Mesh::markVerticesChanged(int first, int count) {
    first = std::max(first, 0);
    // Cut at the last vertex: with 10 vertices, first 8 and count 5 leave 2. A first at or past
    // the end gives 0 or less and is ignored.
    count = std::min(count, vertexCount() - first);
    if (count <= 0) return;
    addChangedRun({first, count});
    growBounds(first, count);
    ++version_;
}

void Mesh::addChangedRun(VertexRange run) {
    // The new run swallows every run it overlaps or touches.
    auto& runs = changedRuns_;
    // The comparison is strict so that a run ending right where the new one starts is joined: {0,
    // 4} and {4, 2} become {0, 6}.
    auto from = runs.begin();
    while (from != runs.end() && from->end() < run.first) ++from;
    auto to = from;
    for (; to != runs.end() && to->first <= run.end(); ++to) {
        // Taken before first moves, since end() is first plus count.
        const int end = std::max(run.end(), to->end());
        run.first = std::min(run.first, to->first);
        run.count = end - run.first;
    }
    runs.insert(runs.erase(from, to), run);
    // A call adds at most one run, so one join restores the limit. Of five runs with gaps 6, 2, 9
    // and 4, the second and third become one, which also takes in the 2 unmarked vertices between
    // them.
    if (runs.size() <= kMaxChangedRuns) return;
    std::size_t closest = 0;
    for (std::size_t i = 1; i + 1 < runs.size(); ++i)
        if (runs[i + 1].first - runs[i].end() < runs[closest + 1].first - runs[closest].end())
            closest = i;
    runs[closest].count = runs[closest + 1].end() - runs[closest].first;
    runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(closest) + 1);
}

void Mesh::keepChangedRunsBelow(int vertexCount) {
    std::erase_if(changedRuns_, [&](const VertexRange& r) { return r.first >= vertexCount; });
    // Runs are in order and apart, so only the last can reach over the limit: {10, 6} cut at 12
    // becomes {10, 2}.
    if (!changedRuns_.empty())
        changedRuns_.back().count =
            std::min(changedRuns_.back().end(), vertexCount) - changedRuns_.back().first;
}

int Mesh::changedVertexCount() const {
    int count = 0;
    for (const VertexRange& r : changedRuns_) count += r.count;
    return count;
}

void Mesh::markTrianglesChanged() {
    shapeChanged_ = true;
    ++version_;
}

void Mesh::markUploaded() const {
    dirty_ = false;
    shapeChanged_ = false;
    changedRuns_.clear();
}

void Mesh::growBounds(int first, int count) {
    Vector3 lo = bounds_.min(), hi = bounds_.max();
    // Starts from a real vertex, so that the placeholder box of an empty mesh does not stretch the
    // result. This needs a count of at least 1, which both callers see to.
    if (boundsEmpty_) lo = hi = vertices_[static_cast<std::size_t>(first)];
    for (int i = first; i < first + count; ++i) {
        const Vector3& v = vertices_[static_cast<std::size_t>(i)];
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    bounds_ = Bounds::fromMinMax(lo, hi);
    boundsEmpty_ = false;
}

void Mesh::recalculateNormals() {
    std::vector<Vector3> sums(vertices_.size());
    if (problem().empty()) {
        for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
            int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
            // Left unnormalised: its length is twice the triangle's area, so larger faces weigh
            // more in the vertex normal.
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
    bounds_ = {};
    boundsEmpty_ = true;
    if (!vertices_.empty()) growBounds(0, vertexCount());
}

std::string Mesh::problem() const {
    const std::size_t n = vertices_.size();
    // An empty array counts as absent, not as a mismatch.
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
