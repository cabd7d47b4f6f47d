/*
 * Checks how a Mesh tracks its changes and how the renderer acts on them. Setters mark the whole
 * mesh dirty, while edits in place are reported as runs of vertices so that only those are
 * uploaded. The first tests use a Mesh alone; the BuiltMeshTest ones draw it and read the frame's
 * statistics. Broken indices are found before drawing, and the mesh is skipped until they are
 * corrected.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "engine/render/mesh_filter.h"
#include "tests/engine/render/render_test_fixture.h"

namespace eng {
namespace {

// A 2 x 2 square at y = 0, clockwise seen from above.
void fillSquare(Mesh& mesh) {
    mesh.setVertices({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}});
    // Both triangles use the diagonal from 0 to 2 and turn the same way, so the square has one
    // front.
    mesh.setTriangles({0, 1, 2, 0, 2, 3});
}

TEST(Mesh, EverySetterMarksItDirtyAndUploadingClearsIt) {
    Mesh mesh;
    fillSquare(mesh);
    EXPECT_TRUE(mesh.dirty());
    mesh.markUploaded();
    EXPECT_FALSE(mesh.dirty());
    // The version only has to grow; the exact step is not fixed.
    const auto version = mesh.version();
    mesh.setColors(std::vector<Color>(4, Color::black()));
    EXPECT_TRUE(mesh.dirty());
    EXPECT_GT(mesh.version(), version);
    mesh.markUploaded();
    // Emptying counts as a change too, even straight after an upload.
    mesh.clear();
    EXPECT_TRUE(mesh.dirty());
    EXPECT_EQ(mesh.vertexCount(), 0);
}

TEST(Mesh, BoundsFollowTheVertices) {
    Mesh mesh;
    mesh.setVertices({{-1, 2, 0}, {3, -2, 5}});
    // Each axis is taken separately: x comes from the first vertex and y from the second.
    EXPECT_EQ(mesh.bounds().min(), Vector3(-1, -2, 0));
    EXPECT_EQ(mesh.bounds().max(), Vector3(3, 2, 5));
}

TEST(Mesh, RecalculatedNormalsFaceTheClockwiseSide) {
    Mesh mesh;
    fillSquare(mesh);
    mesh.recalculateNormals();
    ASSERT_EQ(mesh.normals().size(), 4u);
    // For the first triangle the edges (0, 0, 2) and (2, 0, 2) have the cross product (0, 4, 0),
    // which points up.
    for (const Vector3& n : mesh.normals()) EXPECT_TRUE(Vector3::approx(n, Vector3::up()));
}

TEST(Mesh, ProblemsAreNamed) {
    struct Case {
        const char* what;
        std::function<void(Mesh&)> spoil;
    };
    // The square has vertices 0 to 3, so index 4 is just out of range. Optional arrays may be
    // absent, but once present they need exactly four entries: one is too few and five too many.
    const Case cases[] = {
        {"index out of range",
         [](Mesh& m) {
             m.setTriangles({0, 1, 4});
         }},
        {"negative index",
         [](Mesh& m) {
             m.setTriangles({0, -1, 2});
         }},
        {"broken triple",
         [](Mesh& m) {
             m.setTriangles({0, 1, 2, 3});
         }},
        {"short colours", [](Mesh& m) { m.setColors({Color::white()}); }},
        {"long uv", [](Mesh& m) { m.setUv(std::vector<Vector2>(5)); }},
        {"short normals", [](Mesh& m) { m.setNormals({Vector3::up()}); }},
    };
    for (const Case& c : cases) {
        Mesh mesh;
        fillSquare(mesh);
        // Shows that the mesh was sound before, so the problem comes from this case.
        EXPECT_TRUE(mesh.problem().empty());
        c.spoil(mesh);
        EXPECT_FALSE(mesh.problem().empty()) << c.what;
    }
}

std::vector<Mesh::VertexRange> changedRuns(const Mesh& mesh) {
    // The span only views the mesh's own list, so the runs are copied for comparison.
    std::span<const Mesh::VertexRange> runs = mesh.changedVertices();
    return {runs.begin(), runs.end()};
}

TEST(Mesh, InPlaceEditsMarkOnlyWhatChanged) {
    Mesh mesh;
    mesh.resize(40, 6, {.colors = true});
    EXPECT_TRUE(mesh.needsFullUpload()) << "new arrays";
    EXPECT_EQ(mesh.colors().size(), 40u);
    // Ends the full upload that new arrays need; from here on only single changes are pending.
    mesh.markUploaded();
    // Writing through the span tells the mesh nothing. The caller has to mark the vertices, or
    // they are not uploaded.
    std::span<Vector3> vertices = mesh.editVertices();
    vertices[5] = {10, 0, 0};
    vertices[2] = {0, -3, 0};
    mesh.markVerticesChanged(5, 1);
    mesh.markVerticesChanged(2, 1);
    EXPECT_TRUE(mesh.dirty());
    EXPECT_FALSE(mesh.needsFullUpload());
    EXPECT_FALSE(mesh.needsCheck()) << "written vertices cannot break a mesh";
    // Runs are sorted by position, although 5 was marked before 2.
    EXPECT_EQ(changedRuns(mesh), (std::vector<Mesh::VertexRange>{{2, 1}, {5, 1}}));
    mesh.markVerticesChanged(3, 2);  // fills the space between: one run
    EXPECT_EQ(changedRuns(mesh), (std::vector<Mesh::VertexRange>{{2, 4}}));
    EXPECT_EQ(mesh.bounds().max().x, 10);
    EXPECT_EQ(mesh.bounds().min().y, -3);
    // More runs than kept: the two closest become one.
    for (int first : {10, 20, 23, 30}) mesh.markVerticesChanged(first, 1);
    // Marking 30 would make a fifth run. Between 20 and 23 lie only two unchanged vertices, the
    // smallest gap, so they join as 20 to 23.
    EXPECT_EQ(changedRuns(mesh),
              (std::vector<Mesh::VertexRange>{{2, 4}, {10, 1}, {20, 4}, {30, 1}}));
    // 4 + 1 + 4 + 1, including the two unchanged vertices inside the joined run.
    EXPECT_EQ(mesh.changedVertexCount(), 10);
    // Fewer vertices: the indices are checked again, the changes cut to what is left.
    mesh.resize(22, 6, {.colors = true});
    EXPECT_TRUE(mesh.needsCheck());
    EXPECT_FALSE(mesh.needsFullUpload());
    // Vertices 0 to 21 remain, so the run at 20 shrinks from four to two and the one at 30
    // disappears.
    EXPECT_EQ(changedRuns(mesh), (std::vector<Mesh::VertexRange>{{2, 4}, {10, 1}, {20, 2}}));
    // Other arrays: all of it is new.
    mesh.markUploaded();
    mesh.resize(22, 6, {.normals = true});
    EXPECT_TRUE(mesh.needsFullUpload());
    EXPECT_TRUE(mesh.colors().empty());
    EXPECT_EQ(mesh.normals().size(), 22u);
}

// A scene with a camera and one object that draws the mesh. The mesh starts empty and is shared
// with the test, which can change it between frames.
class BuiltMeshTest : public test::RenderTest {
  protected:
    void SetUp() override {
        test::RenderTest::SetUp();
        camera("Camera", 0);
        GameObject& marks = GameObject::create("Marks");
        marks.addComponent<MeshFilter>().setMesh(mesh);
        marks.addComponent<MeshRenderer>().material.renderMode = RenderMode::Transparent;
    }
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
};

TEST_F(BuiltMeshTest, IsUploadedOnlyAfterItChanged) {
    fillSquare(*mesh);
    frame();
    EXPECT_EQ(render().stats().meshUploads, 1);
    EXPECT_EQ(render().stats().drawCalls, 1);
    EXPECT_FALSE(mesh->dirty());
    frame();
    // The statistics describe the latest frame only, so an unchanged mesh brings the count back to
    // 0.
    EXPECT_EQ(render().stats().meshUploads, 0);
    mesh->setColors(std::vector<Color>(4, Color(0, 0, 0, 0.5f)));
    frame();
    EXPECT_EQ(render().stats().meshUploads, 1);
}

TEST_F(BuiltMeshTest, AnEditInPlaceUploadsOnlyTheChangedVerticesAndIsStillChecked) {
    fillSquare(*mesh);
    frame();
    EXPECT_EQ(render().stats().uploadedVertices, 4);
    mesh->editVertices()[1].y = 0.5f;
    mesh->markVerticesChanged(1, 1);
    frame();
    EXPECT_EQ(render().stats().meshUploads, 1);
    EXPECT_EQ(render().stats().uploadedVertices, 1);
    // Index 7 does not exist among four vertices. Marking the triangles makes the next frame check
    // them again, although the mesh was accepted before.
    mesh->editTriangles()[2] = 7;
    mesh->markTrianglesChanged();
    frame();
    EXPECT_EQ(render().stats().brokenMeshes, 1);
    EXPECT_EQ(render().stats().drawCalls, 0);
}

TEST_F(BuiltMeshTest, AnEmptyMeshIsNotDrawn) {
    frame();
    EXPECT_EQ(render().stats().drawCalls, 0);
    // A mesh without vertices costs neither an upload nor a draw call.
    EXPECT_EQ(render().stats().meshUploads, 0);
}

TEST_F(BuiltMeshTest, ABrokenMeshIsSkippedUntilItIsFixed) {
    fillSquare(*mesh);
    mesh->setTriangles({0, 1, 9});
    frame();
    EXPECT_EQ(render().stats().brokenMeshes, 1);
    EXPECT_EQ(render().stats().drawCalls, 0);
    // A broken mesh is not given up for good: the next change is checked anew and the mesh is
    // drawn again.
    mesh->setTriangles({0, 1, 2});
    frame();
    EXPECT_EQ(render().stats().brokenMeshes, 0);
    EXPECT_EQ(render().stats().drawCalls, 1);
}

}  // namespace
}  // namespace eng
