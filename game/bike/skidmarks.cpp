/*
 * Stores skid sections in a ring and keeps a mesh with one quad for each segment still drawn.
 * AddSkidMark gives each section a sequence number, which a caller passes back as lastIndex to
 * continue its trail; the slot is that number modulo the ring size. When sections were added,
 * lateUpdate calls updateMesh, which rebuilds all quads or replays just the new sections, and
 * writeMesh then copies the changed ones. quadOfSlot_ and slotOfQuad_ are inverse maps, with -1
 * for none, and the successor lists link a section's slot to those continuing it.
 */
#include "game/bike/skidmarks.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <span>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/wheel_collider.h"
#include "engine/platform/log.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/serialize/fields.h"
#include "game/bike/wheel_skidmarks.h"

using eng::Vector3;
using eng::Vector4;

TJ_REGISTER_COMPONENT(Skidmarks);

void Skidmarks::reflect(eng::FieldVisitor& v) {
    TJ_FIELD_IN(v, maxMarks, 1, 100000);
    TJ_FIELD(v, markWidth);
    TJ_FIELD(v, groundOffset);
    TJ_FIELD(v, minDistance);
    TJ_FIELD(v, indexShift);
}

void Skidmarks::awake() {
    if (maxMarks < 1) {
        eng::Log::error("Skidmarks: maxMarks must be at least 1; using 1");
        maxMarks = 1;
    }
    const auto slots = static_cast<std::size_t>(maxMarks);
    skidmarks.assign(slots, markSection{});
    quadOfSlot_.assign(slots, -1);
    firstSuccessor_.assign(slots, -1);
    nextSuccessor_.assign(slots, -1);
    slotOfQuad_.reserve(slots);
    auto* filter = getComponent<eng::MeshFilter>();
    if (filter && !filter->mesh()) filter->setMesh(std::make_shared<eng::Mesh>());
}

void Skidmarks::start() {
    // Sections are world positions, so the mesh must be drawn from the world origin.
    if (transform().position().sqrMagnitude() >= 1e-10f) transform().setPosition(Vector3::zero());
}

int Skidmarks::slotIndex(int sequence) const {
    // The modulo needs a ring that is not empty: awake gives it at least one slot, and AddSkidMark
    // and updateMesh return early while it has none.
    return static_cast<int>(static_cast<std::size_t>(sequence) % skidmarks.size());
}

const Skidmarks::markSection& Skidmarks::slotOf(int sequence) const {
    return skidmarks[static_cast<std::size_t>(slotIndex(sequence))];
}

Skidmarks::markSection& Skidmarks::slotOf(int sequence) {
    return skidmarks[static_cast<std::size_t>(slotIndex(sequence))];
}

int Skidmarks::AddSkidMark(Vector3 pos, Vector3 normal, float intensity, int lastIndex) {
    intensity = std::min(intensity, 1.0f);
    // Written as "not at least 0" so that a NaN opacity adds nothing either.
    if (!(intensity >= 0) || skidmarks.empty()) return -1;
    // A predecessor that was never added (a stale or made-up number) starts a new trail rather
    // than reading outside the buffer.
    if (lastIndex < -1 || lastIndex >= numMarks) lastIndex = -1;

    markSection& c = slotOf(numMarks);
    c.pos = pos + normal * groundOffset;
    c.normal = normal;
    c.intensity = intensity;
    c.lastIndex = lastIndex;
    if (lastIndex != -1) {
        markSection& p = slotOf(lastIndex);
        // For travel along +z on ground with normal +y, across is (-1, 0, 0), so a markWidth of
        // 0.4 puts posl at -0.2 and posr at +0.2 in x from the centre. Sections that almost
        // coincide give a zero vector instead of a division by nearly 0, and both edges fall on
        // the centre.
        Vector3 across = Vector3::Cross(c.pos - p.pos, normal);
        float length = across.magnitude();
        across = length > 0.00001f ? across / length : Vector3::zero();
        c.posl = c.pos + across * (markWidth * 0.5f);
        c.posr = c.pos - across * (markWidth * 0.5f);
        c.tangent = Vector4(across, 1);
        // The first section of a trail had no direction when it was added, so it takes the edges
        // and tangent of the section continuing it.
        if (p.lastIndex == -1) {
            p.tangent = c.tangent;
            p.posl = c.posl;
            p.posr = c.posr;
        }
    }
    updated = true;
    return numMarks++;
}

bool Skidmarks::drawsSegment(const markSection& section, int marks) const {
    // With 4 slots and marks 10, sections 6 to 9 are held but only predecessors 7 to 9 count.
    // Section 6 is overwritten next, so segments from it are already left out.
    return section.lastIndex != -1 &&
           section.lastIndex > marks - static_cast<int>(skidmarks.size());
}

bool Skidmarks::hasSegment(const markSection& section) const {
    return drawsSegment(section, numMarks);
}

int Skidmarks::visibleSegmentCount() const {
    int used = std::min<int>(numMarks, static_cast<int>(skidmarks.size()));
    int count = 0;
    for (int i = 0; i < used; ++i)
        if (hasSegment(skidmarks[static_cast<std::size_t>(i)])) ++count;
    return count;
}

void Skidmarks::updateMesh(eng::Mesh& mesh) {
    if (skidmarks.empty()) return;
    const int added = numMarks - meshMarks_;
    // A different version means something else has written to the mesh since the last update, so
    // its quads cannot be built upon.
    const bool ours = &mesh == writtenMesh_ && mesh.version() == writtenVersion_;
    // Sections laid since the last update are still in their slots while fewer than a ring.
    const bool everything = !ours || added < 0 || added >= static_cast<int>(skidmarks.size());
    if (everything) {
        placeAllQuads();
    } else {
        for (int n = meshMarks_; n < numMarks; ++n) takeInSection(n);
        closeGaps();
    }
    writeMesh(mesh, everything);
    meshMarks_ = numMarks;
    writtenMesh_ = &mesh;
    // Read after writeMesh, so that the edits made there do not look foreign next time.
    writtenVersion_ = mesh.version();
}

void Skidmarks::placeAllQuads() {
    std::fill(quadOfSlot_.begin(), quadOfSlot_.end(), -1);
    // nextSuccessor_ can keep old values, since addQuad sets a slot's link before the slot joins a
    // list.
    std::fill(firstSuccessor_.begin(), firstSuccessor_.end(), -1);
    slotOfQuad_.clear();
    gaps_.clear();
    changedQuads_.clear();
    const int used = std::min<int>(numMarks, static_cast<int>(skidmarks.size()));
    for (int slot = 0; slot < used; ++slot)
        if (hasSegment(skidmarks[static_cast<std::size_t>(slot)])) addQuad(slot);
}

// Replays the ring as it went when section sequence was added: the segments from the section
// next in line to be overwritten stop being drawn, and the new section may draw one.
void Skidmarks::takeInSection(int sequence) {
    const int marks = sequence + 1;
    const int oldest = marks - static_cast<int>(skidmarks.size());
    // With 4 slots, section 9 makes 10 marks, so segments continuing section 6 go. Doing this
    // before addQuad lets the new segment reuse a freed quad.
    if (oldest >= 0) dropSegmentsContinuing(slotIndex(oldest));
    const int slot = slotIndex(sequence);
    const markSection& section = skidmarks[static_cast<std::size_t>(slot)];
    if (!drawsSegment(section, marks)) return;
    addQuad(slot);
    // A trail's first section took this one's edges, so every segment from it changes.
    const int from = slotIndex(section.lastIndex);
    if (skidmarks[static_cast<std::size_t>(from)].lastIndex == -1)
        for (int s = firstSuccessor_[from]; s != -1; s = nextSuccessor_[s])
            changedQuads_.push_back(quadOfSlot_[s]);
}

void Skidmarks::addQuad(int slot) {
    int quad = static_cast<int>(slotOfQuad_.size());
    if (gaps_.empty()) {
        slotOfQuad_.push_back(slot);
    } else {
        quad = gaps_.back();
        gaps_.pop_back();
        slotOfQuad_[quad] = slot;
    }
    quadOfSlot_[slot] = quad;
    changedQuads_.push_back(quad);
    const int from = slotIndex(skidmarks[static_cast<std::size_t>(slot)].lastIndex);
    // Puts the slot at the head of its predecessor's list; a section has several successors when
    // the same lastIndex is passed more than once.
    nextSuccessor_[slot] = firstSuccessor_[from];
    firstSuccessor_[from] = slot;
}

// Leaves a hole instead of shifting quads; addQuad fills it, or closeGaps fills or drops it before
// the mesh is written.
void Skidmarks::removeQuad(int slot) {
    const int quad = quadOfSlot_[slot];
    quadOfSlot_[slot] = -1;
    slotOfQuad_[quad] = -1;
    gaps_.push_back(quad);
}

void Skidmarks::dropSegmentsContinuing(int slot) {
    // removeQuad leaves nextSuccessor_ alone, so the walk can go on. A section is older than those
    // continuing it, so its list is emptied before any of their slots is reused.
    for (int s = firstSuccessor_[slot]; s != -1; s = nextSuccessor_[s]) removeQuad(s);
    firstSuccessor_[slot] = -1;
}

// Moves the last quads into the gaps left, so that the mesh holds drawn quads only.
void Skidmarks::closeGaps() {
    // Highest first, so that the last quad is either the gap itself or in use. With 6 quads and
    // gaps 5 and 2, 5 is popped, then quad 4 moves to 2, leaving 4 quads.
    std::sort(gaps_.begin(), gaps_.end(), std::greater<>());
    for (int gap : gaps_) {
        const int last = static_cast<int>(slotOfQuad_.size()) - 1;
        if (gap != last) {
            const int slot = slotOfQuad_[last];
            slotOfQuad_[gap] = slot;
            quadOfSlot_[slot] = gap;
            changedQuads_.push_back(gap);
        }
        slotOfQuad_.pop_back();
    }
    gaps_.clear();
}

namespace {

template <class T>
void setQuad(std::span<T> values, std::size_t k, const T& a, const T& b, const T& c, const T& d) {
    values[k] = a;
    values[k + 1] = b;
    values[k + 2] = c;
    values[k + 3] = d;
}

constexpr eng::Mesh::Attributes kQuadAttributes{
    .normals = true, .tangents = true, .colors = true, .uv = true};

}  // namespace

void Skidmarks::writeMesh(eng::Mesh& mesh, bool everything) {
    const int quads = static_cast<int>(slotOfQuad_.size());
    // A quad's indices depend only on its number, so quads already in the mesh keep theirs. Quad 2
    // starts at vertex 8 and uses 8, 10, 9 and 10, 11, 9.
    const int before = everything ? 0 : std::min(mesh.vertexCount() / 4, quads);
    mesh.resize(quads * 4, quads * 6, kQuadAttributes);
    std::span<int> triangles = mesh.editTriangles();
    for (int q = before; q < quads; ++q) {
        const int k = q * 4;
        const int first[6] = {k, k + 2, k + 1, k + 2, k + 3, k + 1};
        std::copy(first, first + 6, triangles.begin() + q * 6);
    }
    if (before < quads) mesh.markTrianglesChanged();
    if (everything) {
        for (int q = 0; q < quads; ++q) writeQuad(mesh, q);
        mesh.recalculateBounds();
    } else {
        // closeGaps may have shortened the list after a number was recorded, so numbers past the
        // end are skipped.
        for (int q : changedQuads_)
            if (q < quads) writeQuad(mesh, q);
    }
    changedQuads_.clear();
}

void Skidmarks::writeQuad(eng::Mesh& mesh, int quad) const {
    const markSection& c = skidmarks[static_cast<std::size_t>(slotOfQuad_[quad])];
    const markSection& p = slotOf(c.lastIndex);
    const std::size_t k = static_cast<std::size_t>(quad) * 4;
    setQuad(mesh.editVertices(), k, p.posl, p.posr, c.posl, c.posr);
    setQuad(mesh.editNormals(), k, p.normal, p.normal, c.normal, c.normal);
    setQuad(mesh.editTangents(), k, p.tangent, p.tangent, c.tangent, c.tangent);
    const eng::Color from(0, 0, 0, p.intensity), to(0, 0, 0, c.intensity);
    setQuad(mesh.editColors(), k, from, from, to, to);
    setQuad<eng::Vector2>(mesh.editUv(), k, {0, 0}, {1, 0}, {0, 1}, {1, 1});
    mesh.markVerticesChanged(static_cast<int>(k), 4);
}

void Skidmarks::attachWheelEmitters() {
    for (eng::WheelCollider* wheel : eng::GameObject::findObjectsOfType<eng::WheelCollider>()) {
        // A wheel that already carries an emitter keeps its one, so no wheel lays marks twice.
        if (!wheel->getComponent<WheelSkidmarks>())
            wheel->gameObject().addComponent<WheelSkidmarks>();
    }
}

void Skidmarks::lateUpdate() {
    if (!skidmake) {
        attachWheelEmitters();
        skidmake = true;
    }
    if (!updated) return;
    // Cleared even without a mesh: meshMarks_ moves only in updateMesh, so sections laid meanwhile
    // are taken in by the next update that has one.
    updated = false;
    auto* filter = getComponent<eng::MeshFilter>();
    if (filter && filter->mesh()) updateMesh(*filter->mesh());
}
