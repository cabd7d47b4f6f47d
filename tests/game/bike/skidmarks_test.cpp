/*
 * Checks the ring buffer that holds skid-mark sections and the mesh drawn from it. A trail is a
 * chain of AddSkidMark calls: each returns a sequence number, which the next call passes back as
 * its predecessor, and -1 starts a new trail. Sections and counts can be read straight after a
 * call, but the mesh follows at the next frame, so tests that look at it call frame() first. The
 * later tests compare a mesh updated over many frames with the quads it should hold, and check
 * what the component does to its object and to the wheels on its first frame.
 */
#include "game/bike/skidmarks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "game/bike/wheel_skidmarks.h"
#include "tests/game/bike/bike_extras_fixture.h"

namespace {

using eng::Vector3;
using tj::test::BikeExtrasTest;

constexpr Vector3 kUp{0, 1, 0};

class SkidmarksTest : public BikeExtrasTest {
  protected:
    /// A skid-mark object with a mesh filter and a buffer of the given size.
    Skidmarks& makeSkidmarks(int maxMarks = 1024) {
        eng::GameObject& g = eng::GameObject::create("Skidmarks");
        // The object stays inactive until maxMarks is set, so the component first becomes active
        // with the size the test asked for.
        g.setActive(false);
        g.addComponent<eng::MeshFilter>();
        auto& marks = g.addComponent<Skidmarks>();
        marks.maxMarks = maxMarks;
        g.setActive(true);
        return marks;
    }
    /// One straight trail along +z, a section every metre; returns the last sequence number.
    static int layTrail(Skidmarks& marks, int sections, float intensity = 0.5f) {
        // Starting from -1 makes the first section begin a trail of its own; with no sections at
        // all, -1 is also what comes back.
        int last = -1;
        for (int i = 0; i < sections; ++i)
            last = marks.AddSkidMark({0, 0, static_cast<float>(i)}, kUp, intensity, last);
        return last;
    }
    static eng::Mesh& meshOf(Skidmarks& marks) {
        // Relies on the mesh filter that makeSkidmarks adds; without one there would be nothing to
        // dereference.
        return *marks.getComponent<eng::MeshFilter>()->mesh();
    }
};

// A segment joins a section to its predecessor, so an unbroken trail of three sections shows two
// segments and a lone section shows none.
TEST_F(SkidmarksTest, SectionsGetSequenceNumbersAndATrailDrawsFromItsSecondSection) {
    Skidmarks& marks = makeSkidmarks();
    EXPECT_EQ(marks.AddSkidMark({0, 0, 0}, kUp, 0.5f, -1), 0);
    EXPECT_EQ(marks.visibleSegmentCount(), 0);
    EXPECT_EQ(marks.AddSkidMark({0, 0, 1}, kUp, 0.5f, 0), 1);
    EXPECT_EQ(marks.AddSkidMark({0, 0, 2}, kUp, 0.5f, 1), 2);
    EXPECT_EQ(marks.numMarks, 3);
    EXPECT_EQ(marks.visibleSegmentCount(), 2);
}

TEST_F(SkidmarksTest, SectionIsLiftedAndSpreadAcrossTheTrack) {
    Skidmarks& marks = makeSkidmarks();
    layTrail(marks, 2);
    // Both sections are read after the whole trail is laid, because adding the second one also
    // fills in the edges of the first, which has no direction until then.
    const Skidmarks::markSection& first = marks.skidmarks[0];
    const Skidmarks::markSection& second = marks.skidmarks[1];
    // Riding along +z on flat ground, across is -x: left edge at -width / 2.
    EXPECT_TRUE(Vector3::approx(second.pos, {0, 0.02f, 1}));
    // Edges 0.1375 to either side make a track 0.275 wide; the height of 0.02 is the lift above
    // the ground.
    EXPECT_TRUE(Vector3::approx(second.posl, {-0.1375f, 0.02f, 1}));
    EXPECT_TRUE(Vector3::approx(second.posr, {0.1375f, 0.02f, 1}));
    EXPECT_EQ(second.tangent, eng::Vector4(-1, 0, 0, 1));
    // The trail's first section takes the second one's edges: a zero-length first segment.
    EXPECT_EQ(first.lastIndex, -1);
    EXPECT_EQ(first.posl, second.posl);
    EXPECT_EQ(first.posr, second.posr);
    EXPECT_EQ(first.tangent, second.tangent);
}

// An opacity passed to AddSkidMark and what should come of it.
struct IntensityCase {
    float slipTimesHalf;
    int expectedResult;  // sequence number, or -1 for nothing added
    float storedIntensity;
};

class SkidmarkIntensityTest : public SkidmarksTest,
                              public ::testing::WithParamInterface<IntensityCase> {};

// Zero still adds a section, while a negative value or a NaN is refused. The NaN needs its own
// case because it compares false with everything, so a plain test for less than zero would let it
// through.
TEST_P(SkidmarkIntensityTest, OpacityIsClampedAndNegativeAddsNothing) {
    const IntensityCase& c = GetParam();
    Skidmarks& marks = makeSkidmarks();
    EXPECT_EQ(marks.AddSkidMark({1, 0, 1}, kUp, c.slipTimesHalf, -1), c.expectedResult);
    // With an empty buffer the result also gives the count: 0 means one mark, -1 means none.
    EXPECT_EQ(marks.numMarks, c.expectedResult + 1);
    if (c.expectedResult == 0) {
        EXPECT_FLOAT_EQ(marks.skidmarks[0].intensity, c.storedIntensity);
    }
    // A refused mark must not set the flag, or the next frame would rebuild the mesh for nothing.
    EXPECT_EQ(marks.updated, c.expectedResult == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SkidmarkIntensityTest,
    ::testing::Values(IntensityCase{1.2f, 0, 1.0f},  // slip 2.4
                      IntensityCase{0.5f, 0, 0.5f}, IntensityCase{0.0f, 0, 0.0f},
                      IntensityCase{-0.1f, -1, 0},
                      IntensityCase{std::numeric_limits<float>::quiet_NaN(), -1, 0}));

TEST_F(SkidmarksTest, MadeUpPredecessorStartsANewTrail) {
    Skidmarks& marks = makeSkidmarks(8);
    layTrail(marks, 2);
    // Neither -7 nor 99 is the number of a section laid so far. Both calls still add a section and
    // take the next numbers, 2 and 3, but store -1 as predecessor, so the one segment of the first
    // trail remains the only one drawn.
    EXPECT_EQ(marks.AddSkidMark({5, 0, 0}, kUp, 0.5f, -7), 2);
    EXPECT_EQ(marks.skidmarks[2].lastIndex, -1);
    EXPECT_EQ(marks.AddSkidMark({6, 0, 0}, kUp, 0.5f, 99), 3);
    EXPECT_EQ(marks.skidmarks[3].lastIndex, -1);
    EXPECT_EQ(marks.visibleSegmentCount(), 1);
}

// A ring size, the length of one unbroken trail laid in it, and the segments that should be left
// to draw.
struct RingCase {
    int maxMarks;
    int sections;
    int segments;
};

class SkidmarkRingTest : public SkidmarksTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(SkidmarkRingTest, SegmentWhosePredecessorWasOverwrittenIsNotDrawn) {
    const RingCase& c = GetParam();
    Skidmarks& marks = makeSkidmarks(c.maxMarks);
    layTrail(marks, c.sections);
    EXPECT_EQ(marks.visibleSegmentCount(), c.segments);
    frame();
    // Exact counts: segments that are no longer drawn leave no empty quads behind in the mesh.
    EXPECT_EQ(meshOf(marks).vertexCount(), 4 * c.segments);
    EXPECT_EQ(meshOf(marks).triangleCount(), 2 * c.segments);
}

// The expected count is the smaller of sections - 1 and maxMarks - 2. A ring of 4 shows 2 segments
// after three sections and stays at 2 from then on, already when the fourth section fills the
// ring.
INSTANTIATE_TEST_SUITE_P(Table, SkidmarkRingTest,
                         ::testing::Values(RingCase{4, 1, 0}, RingCase{4, 3, 2}, RingCase{4, 4, 2},
                                           RingCase{4, 5, 2}, RingCase{4, 6, 2},
                                           RingCase{1024, 1023, 1022}, RingCase{1024, 1024, 1022},
                                           RingCase{1024, 1100, 1022}));

TEST_F(SkidmarksTest, WrappedBufferOverwritesTheOldestSlot) {
    Skidmarks& marks = makeSkidmarks(4);
    layTrail(marks, 5);
    // A section goes to the slot given by its number modulo maxMarks, so number 4 lands in slot 0
    // while slot 1 still holds number 1.
    EXPECT_FLOAT_EQ(marks.skidmarks[0].pos.z, 4.0f);
    EXPECT_EQ(marks.skidmarks[0].lastIndex, 3);
    EXPECT_FLOAT_EQ(marks.skidmarks[1].pos.z, 1.0f);
}

TEST_F(SkidmarksTest, MeshHoldsOneQuadPerSegmentWithFadingAlpha) {
    Skidmarks& marks = makeSkidmarks();
    int last = marks.AddSkidMark({0, 0, 0}, kUp, 0.2f, -1);
    last = marks.AddSkidMark({0, 0, 1}, kUp, 0.4f, last);
    marks.AddSkidMark({0, 0, 2}, kUp, 0.8f, last);
    frame();
    const eng::Mesh& mesh = meshOf(marks);
    ASSERT_EQ(mesh.vertexCount(), 8);
    const auto& s = marks.skidmarks;
    // Each quad lists the left and right edges of the earlier section, then those of the later
    // one. The shared section s[1] appears twice, which makes 8 vertices and not 6. The first quad
    // has no length, as s[0] has the edges of s[1].
    EXPECT_EQ(mesh.vertices(), (std::vector<Vector3>{s[0].posl, s[0].posr, s[1].posl, s[1].posr,
                                                     s[1].posl, s[1].posr, s[2].posl, s[2].posr}));
    std::vector<float> alphas;
    for (const eng::Color& c : mesh.colors()) {
        // The marks are black; opacity alone carries the intensity, and it blends along a quad
        // from one section's value to the next.
        EXPECT_EQ(c.r + c.g + c.b, 0);
        alphas.push_back(c.a);
    }
    EXPECT_EQ(alphas, (std::vector<float>{0.2f, 0.2f, 0.4f, 0.4f, 0.4f, 0.4f, 0.8f, 0.8f}));
    // The second quad repeats the index pattern of the first, shifted by 4 vertices.
    EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 2, 1, 2, 3, 1, 4, 6, 5, 6, 7, 5}));
    EXPECT_EQ(mesh.uv()[0], eng::Vector2(0, 0));
    EXPECT_EQ(mesh.uv()[3], eng::Vector2(1, 1));
    EXPECT_EQ(mesh.normals().size(), 8u);
    EXPECT_EQ(mesh.tangents().size(), 8u);
    EXPECT_EQ(mesh.problem(), "");
}

TEST_F(SkidmarksTest, MeshIsRebuiltOnlyAfterFramesThatAddedMarks) {
    Skidmarks& marks = makeSkidmarks();
    layTrail(marks, 3);
    frame();
    EXPECT_FALSE(marks.updated);
    // Emptying the mesh by hand makes a rebuild visible: if the next frame wrote it again, the
    // vertices would be back.
    meshOf(marks).clear();
    frame();
    EXPECT_EQ(meshOf(marks).vertexCount(), 0);
    // One new mark brings back all three quads, 12 vertices, so a mesh that was cleared is filled
    // again completely and not just with the newest segment.
    marks.AddSkidMark({0, 0, 3}, kUp, 0.5f, 2);
    frame();
    EXPECT_EQ(meshOf(marks).vertexCount(), 12);
}

/// Each quad of a mesh as its four corners and their opacities, in a sorted list: meshes with
/// the same list draw the same marks.
std::vector<std::array<float, 16>> quadsOf(const eng::Mesh& mesh) {
    // Each corner takes four floats, x, y, z and opacity, so index 2 is the z of the first corner
    // and index 10 that of the third. Sorting removes the order of the quads in the mesh, which
    // depends on how the ring has wrapped.
    std::vector<std::array<float, 16>> quads;
    for (int k = 0; k + 3 < mesh.vertexCount(); k += 4) {
        std::array<float, 16> q{};
        for (int i = 0; i < 4; ++i) {
            const Vector3& v = mesh.vertices()[static_cast<std::size_t>(k + i)];
            q[i * 4] = v.x;
            q[i * 4 + 1] = v.y;
            q[i * 4 + 2] = v.z;
            q[i * 4 + 3] = mesh.colors()[static_cast<std::size_t>(k + i)].a;
        }
        quads.push_back(q);
    }
    std::sort(quads.begin(), quads.end());
    return quads;
}

TEST_F(SkidmarksTest, AMarkRewritesOnlyTheQuadOfItsSegmentAndTheRingWraps) {
    Skidmarks& marks = makeSkidmarks(8);
    // The reference is kept through all the frames below, so the component has to go on writing to
    // this same mesh object.
    eng::Mesh& mesh = meshOf(marks);
    int last = layTrail(marks, 3);
    frame();
    // Here z is both the position of a section and its sequence number, since the trail starts at
    // 0 with one section per metre.
    for (int z = 3; z < 30; ++z) {
        // Clears the record of earlier changes, so that the range read below belongs to this one
        // mark.
        mesh.markUploaded();
        last = marks.AddSkidMark({0, 0, static_cast<float>(z)}, kUp, 0.5f, last);
        frame();
        // One straight trail: until the ring is full each segment adds a quad at the end, then
        // each takes the place of the one whose first section left the ring.
        const int segments = std::min(z, 6);
        ASSERT_EQ(mesh.vertexCount(), 4 * segments) << z;
        ASSERT_EQ(mesh.changedVertices().size(), 1u) << z;
        const eng::Mesh::VertexRange changed = mesh.changedVertices()[0];
        ASSERT_EQ(changed.count, 4) << z;
        EXPECT_FALSE(mesh.needsFullUpload());
        EXPECT_EQ(mesh.needsCheck(), z <= 6) << "only a growing mesh changes its indices";
        if (z <= 6) {
            // Segment z is the z-th quad: for z = 3 two quads come before it, so it starts at
            // vertex 8.
            EXPECT_EQ(changed.first, 4 * (z - 1)) << "appended";
        }
        // Slots in the ring of 8: for z = 9 the newest section is in slot 1 and its predecessor in
        // slot 0.
        const auto& newest = marks.skidmarks[static_cast<std::size_t>(z % 8)];
        const auto& before = marks.skidmarks[static_cast<std::size_t>((z - 1) % 8)];
        const auto at = mesh.vertices().begin() + changed.first;
        EXPECT_EQ(std::vector<Vector3>(at, at + 4),
                  (std::vector<Vector3>{before.posl, before.posr, newest.posl, newest.posr}));
        // The quads drawn run from z - 6 (the trail's first section takes the second one's
        // edges) to z.
        EXPECT_FLOAT_EQ(quadsOf(mesh).front()[2], static_cast<float>(std::max(z - 6, 1)));
        // The quads of a straight trail have the same x and y, so they sort by z and the last one
        // ends at the newest section.
        EXPECT_FLOAT_EQ(quadsOf(mesh).back()[10], static_cast<float>(z));
    }
}

TEST_F(SkidmarksTest, MeshWrittenInPlaceMatchesOneBuiltFromScratch) {
    // Two wheels' trails that break off now and then, a few sections a frame, through several
    // laps of a small ring; a second buffer that is given the same sections builds its mesh from
    // nothing every time.
    Skidmarks& marks = makeSkidmarks(16);
    Skidmarks& reference = makeSkidmarks(16);
    // Last sequence number by buffer, then by wheel. Each buffer is given back its own numbers.
    int last[2][2] = {{-1, -1}, {-1, -1}};
    for (int step = 0; step < 120; ++step) {
        for (int wheel = 0; wheel < 2; ++wheel) {
            // Wheel 0 breaks off every 7 steps and wheel 1 every 11, at steps 8, 19, 30 and so on.
            // Both buffers break together, or their trails would differ. The 240 sections go round
            // the ring of 16 fifteen times.
            if ((step + wheel * 3) % (7 + wheel * 4) == 0) last[0][wheel] = last[1][wheel] = -1;
            const float t = static_cast<float>(step);
            Vector3 at{static_cast<float>(wheel) + std::sin(t * 0.3f), 0, t * 0.5f};
            const float opacity = 0.1f + 0.05f * static_cast<float>(step % 9);
            last[0][wheel] = marks.AddSkidMark(at, kUp, opacity, last[0][wheel]);
            last[1][wheel] = reference.AddSkidMark(at, kUp, opacity, last[1][wheel]);
        }
        // Steps 1 and 2 share a frame, then 4 and 5, and so on, so a frame has either two or four
        // new sections to write.
        if (step % 3 == 1) continue;  // sometimes two steps in one frame
        frame();
        // A new mesh on each pass leaves updateMesh no earlier quads to reuse.
        eng::Mesh rebuilt;
        reference.updateMesh(rebuilt);
        ASSERT_EQ(quadsOf(meshOf(marks)), quadsOf(rebuilt)) << step;
        ASSERT_EQ(meshOf(marks).vertexCount(), 4 * marks.visibleSegmentCount()) << step;
        ASSERT_EQ(meshOf(marks).problem(), "") << step;
    }
}

TEST_F(SkidmarksTest, ObjectMovesToTheWorldOriginBeforeItsFirstFrame) {
    Skidmarks& marks = makeSkidmarks();
    marks.transform().setPosition({3, 1, -2});
    frame();
    // Section positions go into the mesh unchanged, so an object away from the origin would draw
    // its marks shifted by its own position.
    EXPECT_EQ(marks.transform().position(), Vector3::zero());
}

TEST_F(SkidmarksTest, EveryWheelColliderGetsOneEmitterOnTheFirstFrameOnly) {
    auto& bike = eng::GameObject::create("Bike");
    bike.addComponent<eng::Rigidbody>().setUseGravity(false);
    auto& front = eng::GameObject::create("Front");
    front.transform().setParent(&bike.transform());
    front.addComponent<eng::WheelCollider>();
    auto& back = eng::GameObject::create("Back");
    back.transform().setParent(&bike.transform());
    back.addComponent<eng::WheelCollider>();
    // This wheel already has an emitter, to show that the first frame does not add a second one.
    back.addComponent<WheelSkidmarks>();
    Skidmarks& marks = makeSkidmarks();
    frame();
    EXPECT_TRUE(marks.skidmake);
    EXPECT_EQ(front.getComponents<WheelSkidmarks>().size(), 1u);
    EXPECT_EQ(back.getComponents<WheelSkidmarks>().size(), 1u);
    // A wheel created after the first frame gets no emitter, so wheels have to exist before then
    // or bring their own.
    auto& late = eng::GameObject::create("Late");
    late.transform().setParent(&bike.transform());
    late.addComponent<eng::WheelCollider>();
    frame();
    EXPECT_EQ(late.getComponent<WheelSkidmarks>(), nullptr);
}

}  // namespace
