#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace eng {
class FieldVisitor;
class Mesh;
}  // namespace eng

/// The scene's skid marks: a ring buffer of mark sections laid by the wheels, drawn as one mesh
/// of quads on this object's mesh filter. Section positions are world coordinates, so the object
/// is kept at the world origin.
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
    /// Fills mesh with one quad per visible segment, in slot order.
    void buildMesh(eng::Mesh& mesh) const;

    void reflect(eng::FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void lateUpdate() override;

  private:
    bool hasSegment(const markSection& section) const;
    const markSection& slotOf(int sequence) const;
    markSection& slotOf(int sequence);
    void attachWheelEmitters();
};
