#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace eng {
class FieldVisitor;
class Mesh;
}  // namespace eng

/// The scene's skid marks: a ring buffer of mark sections laid by the wheels, drawn as one mesh
/// of quads on this object's mesh filter, one quad per segment between a section and the one
/// before it on its trail. Section positions are world coordinates, so the object is kept at the
/// world origin. A quad keeps its place in the mesh while it is drawn: a new segment is written
/// over the quad of the one that just left the ring, so each frame changes only a few vertices.
class Skidmarks : public eng::Component {
  public:
    /// One cross-section of a skid-mark trail.
    struct markSection {
        /// Centre, world space, lifted off the ground.
        eng::Vector3 pos;
        /// Ground normal.
        eng::Vector3 normal;
        /// Across-track direction (x, y, z) and 1.
        eng::Vector4 tangent;
        /// Left and right edge points.
        eng::Vector3 posl;
        eng::Vector3 posr;
        /// Opacity 0..1.
        float intensity = 0;
        /// Sequence number of the previous section of the same trail, -1 for a trail's first.
        int lastIndex = 0;
    };

    /// Ring buffer size, in sections.
    int maxMarks = 1024;
    /// Mark width, world units.
    float markWidth = 0.275f;
    /// Lift of a mark along the ground normal, world units.
    float groundOffset = 0.02f;
    /// Kept for scene files; nothing reads it.
    float minDistance = 0.1f;
    /// Kept for scene files; nothing reads it.
    int indexShift = 0;
    /// Sections ever added (the sequence counter).
    int numMarks = 0;
    /// The ring buffer: sequence number n lives in slot n mod maxMarks.
    std::vector<markSection> skidmarks;
    /// Sections were added since the last rebuild.
    bool updated = false;
    /// The wheel emitters were attached.
    bool skidmake = false;

    /// Adds one section at a world position on ground of this normal, with opacity intensity
    /// (values above 1 count as 1), continuing the trail whose previous section has sequence
    /// number lastIndex (-1 starts a trail). Returns the new section's sequence number, or -1
    /// when nothing was added (negative intensity).
    int AddSkidMark(eng::Vector3 pos, eng::Vector3 normal, float intensity, int lastIndex);

    /// Counts the sections that draw a quad: those whose predecessor is still in the buffer.
    int visibleSegmentCount() const;
    /// Brings mesh up to date with the sections: rewrites the quads that changed since the last
    /// call, or builds all of them (in slot order) when the mesh is new to it, was changed by
    /// anything else, or the whole ring was laid since.
    void updateMesh(eng::Mesh& mesh);

    void reflect(eng::FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void lateUpdate() override;

  private:
    /// Whether a section draws a segment when marks sections have been added.
    bool drawsSegment(const markSection& section, int marks) const;
    bool hasSegment(const markSection& section) const;
    int slotIndex(int sequence) const;
    const markSection& slotOf(int sequence) const;
    markSection& slotOf(int sequence);
    void attachWheelEmitters();

    // Which quad draws which segment.
    void placeAllQuads();
    void takeInSection(int sequence);
    void addQuad(int slot);
    void removeQuad(int slot);
    void dropSegmentsContinuing(int slot);
    void closeGaps();
    void writeMesh(eng::Mesh& mesh, bool everything);
    void writeQuad(eng::Mesh& mesh, int quad) const;

    /// Per slot: the quad that draws its segment, or -1.
    std::vector<int> quadOfSlot_;
    /// Per quad: the slot whose segment it draws, or -1 for a gap.
    std::vector<int> slotOfQuad_;
    /// Per slot, a list of the drawn sections that continue it: the first, and the next of each.
    std::vector<int> firstSuccessor_;
    std::vector<int> nextSuccessor_;
    /// Quads freed and quads to write in the running update.
    std::vector<int> gaps_;
    std::vector<int> changedQuads_;
    /// numMarks, the mesh and its version as this object last left them.
    int meshMarks_ = 0;
    const eng::Mesh* writtenMesh_ = nullptr;
    std::uint64_t writtenVersion_ = 0;
};
