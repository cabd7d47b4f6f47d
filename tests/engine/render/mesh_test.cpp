#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include "engine/render/mesh_filter.h"
#include "tests/engine/render/render_test_fixture.h"

namespace eng {
namespace {

// A 2 x 2 square at y = 0, clockwise seen from above.
void fillSquare(Mesh& mesh) {
    mesh.setVertices({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}});
    mesh.setTriangles({0, 1, 2, 0, 2, 3});
}

TEST(Mesh, EverySetterMarksItDirtyAndUploadingClearsIt) {
    Mesh mesh;
    fillSquare(mesh);
    EXPECT_TRUE(mesh.dirty());
    mesh.markUploaded();
    EXPECT_FALSE(mesh.dirty());
    const auto version = mesh.version();
    mesh.setColors(std::vector<Color>(4, Color::black()));
    EXPECT_TRUE(mesh.dirty());
    EXPECT_GT(mesh.version(), version);
    mesh.markUploaded();
    mesh.clear();
    EXPECT_TRUE(mesh.dirty());
    EXPECT_EQ(mesh.vertexCount(), 0);
}

TEST(Mesh, BoundsFollowTheVertices) {
    Mesh mesh;
    mesh.setVertices({{-1, 2, 0}, {3, -2, 5}});
    EXPECT_EQ(mesh.bounds().min(), Vector3(-1, -2, 0));
    EXPECT_EQ(mesh.bounds().max(), Vector3(3, 2, 5));
}

TEST(Mesh, RecalculatedNormalsFaceTheClockwiseSide) {
    Mesh mesh;
    fillSquare(mesh);
    mesh.recalculateNormals();
    ASSERT_EQ(mesh.normals().size(), 4u);
    for (const Vector3& n : mesh.normals()) EXPECT_TRUE(Vector3::approx(n, Vector3::up()));
}

TEST(Mesh, ProblemsAreNamed) {
    struct Case {
        const char* what;
        std::function<void(Mesh&)> spoil;
    };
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
        EXPECT_TRUE(mesh.problem().empty());
        c.spoil(mesh);
        EXPECT_FALSE(mesh.problem().empty()) << c.what;
    }
}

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
    EXPECT_EQ(render().stats().meshUploads, 0);
    mesh->setColors(std::vector<Color>(4, Color(0, 0, 0, 0.5f)));
    frame();
    EXPECT_EQ(render().stats().meshUploads, 1);
}

TEST_F(BuiltMeshTest, AnEmptyMeshIsNotDrawn) {
    frame();
    EXPECT_EQ(render().stats().drawCalls, 0);
    EXPECT_EQ(render().stats().meshUploads, 0);
}

TEST_F(BuiltMeshTest, ABrokenMeshIsSkippedUntilItIsFixed) {
    fillSquare(*mesh);
    mesh->setTriangles({0, 1, 9});
    frame();
    EXPECT_EQ(render().stats().brokenMeshes, 1);
    EXPECT_EQ(render().stats().drawCalls, 0);
    mesh->setTriangles({0, 1, 2});
    frame();
    EXPECT_EQ(render().stats().brokenMeshes, 0);
    EXPECT_EQ(render().stats().drawCalls, 1);
}

}  // namespace
}  // namespace eng
