/*
 * Checks the generated primitive meshes for their counts, size, normals and winding, and the
 * sharing of equal ones. One parameterised test puts every shape in the table through the same
 * geometric rules. Separate tests then pin down slopes and vertex order that those general rules
 * would not catch.
 */
#include "engine/render/mesh_generator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/engine_test.h"

namespace eng {
namespace {

struct ShapeCase {
    PrimitiveShape shape;
    int segments;
    int vertices;
    int triangles;
    // Also require normals to point away from the middle. This cannot hold for the plane, whose
    // middle lies in its own surface and gives a dot product of 0, so its entry is false.
    bool convex;
};

class MeshGeneratorTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshGeneratorTest, CountsBoundsAndWinding) {
    const ShapeCase& c = GetParam();
    const Vector3 size{2, 3, 4};
    auto mesh = MeshGenerator::build(c.shape, size, c.segments);
    ASSERT_TRUE(mesh->problem().empty()) << mesh->problem();
    EXPECT_EQ(mesh->vertexCount(), c.vertices);
    EXPECT_EQ(mesh->triangleCount(), c.triangles);

    // A plane has no thickness and ignores the height it is given.
    Vector3 expectedSize = c.shape == PrimitiveShape::Plane ? Vector3{2, 0, 4} : size;
    EXPECT_TRUE(Vector3::approx(mesh->bounds().size(), expectedSize, 1e-4f));
    EXPECT_TRUE(Vector3::approx(mesh->bounds().center, Vector3::zero(), 1e-4f));

    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    ASSERT_EQ(n.size(), v.size());
    for (const Vector3& normal : n) EXPECT_NEAR(normal.magnitude(), 1.0f, 1e-4f);

    // The average of the vertices, which lies inside a convex solid and serves as the point to
    // face away from.
    Vector3 inside;
    for (const Vector3& p : v) inside += p / static_cast<float>(v.size());
    const auto& t = mesh->triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
        int a = t[i], b = t[i + 1], d = t[i + 2];
        Vector3 winding = Vector3::Cross(v[b] - v[a], v[d] - v[a]);
        // The sum of the three corner normals, because on a curved surface they differ and none
        // alone stands for the triangle.
        Vector3 facing = n[a] + n[b] + n[d];
        // Clockwise seen from the side the normals face (the front), and not degenerate.
        EXPECT_GT(Vector3::Dot(winding, facing), 1e-6f) << "triangle " << i / 3;
        if (c.convex) {
            for (int k : {a, b, d}) EXPECT_GT(Vector3::Dot(n[k], v[k] - inside), 0) << k;
        }
    }
}

// The counts follow from the shape. A box has 6 x 4 = 24 vertices, since its faces do not share
// corners, and 6 x 2 = 12 triangles. A plane with 2 segments has 3 x 3 = 9 vertices and 2 x 2 x 2
// = 8 triangles.
INSTANTIATE_TEST_SUITE_P(Shapes, MeshGeneratorTest,
                         ::testing::Values(ShapeCase{PrimitiveShape::Box, 0, 24, 12, true},
                                           ShapeCase{PrimitiveShape::Wedge, 0, 18, 8, true},
                                           ShapeCase{PrimitiveShape::CurvedRamp, 4, 30, 20, false},
                                           ShapeCase{PrimitiveShape::Cylinder, 8, 38, 32, true},
                                           ShapeCase{PrimitiveShape::Sphere, 8, 45, 48, true},
                                           ShapeCase{PrimitiveShape::Plane, 2, 9, 8, false}));

TEST(MeshGenerator, WedgeSlopeFacesUpAndForwardForItsProportions) {
    // 1 up over 4 along: the slope's normal leans back by the same ratio.
    auto mesh = MeshGenerator::wedge({2, 1, 4});
    // The slope runs along (0, 1, 4), and 1 x 4 + 4 x (-1) = 0 confirms that this is at right
    // angles to it.
    Vector3 expected = Vector3(0, 4, -1).normalized();
    int found = 0;
    for (const Vector3& n : mesh->normals())
        if (Vector3::approx(n, expected, 1e-4f)) ++found;
    // The four corners of the slope and no others.
    EXPECT_EQ(found, 4);
}

TEST(MeshGenerator, CurvedRampIsFlatAtTheFrontAndSteepAtTheBack) {
    auto mesh = MeshGenerator::curvedRamp({1, 1, 1}, 6);
    // The first profile row is the front bottom edge, the last the back top edge.
    EXPECT_TRUE(Vector3::approx(mesh->normals()[0], {0, 1, 0}, 1e-4f));
    // Six segments make seven rows of two vertices, so the last row starts at 6 x 2 = 12.
    EXPECT_TRUE(Vector3::approx(mesh->normals()[12], {0, 0, -1}, 1e-4f));
    EXPECT_TRUE(Vector3::approx(mesh->vertices()[0], {-0.5f, -0.5f, -0.5f}, 1e-4f));
    EXPECT_TRUE(Vector3::approx(mesh->vertices()[12], {-0.5f, 0.5f, 0.5f}, 1e-4f));
}

TEST(MeshGenerator, PlaneFacesUp) {
    auto mesh = MeshGenerator::plane({10, 1, 10}, 3);
    for (const Vector3& n : mesh->normals()) EXPECT_EQ(n, Vector3::up());
}

using SharedMeshTest = tj::test::EngineTest;

// The mesh c differs from a only in its depth, and d in shape and segments. All are held until the
// end, so equal addresses mean the same mesh and not reused memory.
TEST_F(SharedMeshTest, SharedMeshesAreSharedPerShapeSizeAndSegments) {
    auto a = MeshGenerator::shared(PrimitiveShape::Box, {1, 2, 3}, 1);
    auto b = MeshGenerator::shared(PrimitiveShape::Box, {1, 2, 3}, 1);
    auto c = MeshGenerator::shared(PrimitiveShape::Box, {1, 2, 4}, 1);
    auto d = MeshGenerator::shared(PrimitiveShape::Sphere, {1, 2, 3}, 12);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), c.get());
    EXPECT_NE(a.get(), d.get());
}

}  // namespace
}  // namespace eng
