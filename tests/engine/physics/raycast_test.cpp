/*
 * Checks ray queries against boxes, capsules, compound bodies and mesh colliders. A test places
 * its colliders through a PhysicsTestContext and then asks Physics, which takes no world argument,
 * so the context has to be alive while the query runs. Several tests move or relayer an object and
 * query again with no step in between, which pins down that queries see the current state of the
 * scene. The wedge cases share one parameterised test, with each ray carrying its expected point
 * and normal.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "physics_test_context.h"

namespace eng::test {
namespace {

TEST(Raycast, ReportsPointNormalDistanceAndCollider) {
    PhysicsTestContext ctx;
    // The floor's top is at y = 1, so a ray going down from y = 5 travels 4 before it hits.
    BoxCollider& floor = ctx.ground(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({2, 5, 3}, {0, -1, 0}, 10, &hit));
    EXPECT_TRUE(Vector3::approx(hit.point, {2, 1, 3}, 1e-4f));
    EXPECT_TRUE(Vector3::approx(hit.normal, {0, 1, 0}, 1e-4f));
    EXPECT_NEAR(hit.distance, 4, 1e-4f);
    EXPECT_EQ(hit.collider, &floor);
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_FALSE(Physics::raycast({2, 5, 3}, {0, -1, 0}, 3.9f, &hit));  // too short
    EXPECT_FALSE(Physics::raycast({2, 5, 3}, {0, 1, 0}, 10, &hit));     // the other way
}

TEST(Raycast, LayerMaskExcludesWhatItShould) {
    PhysicsTestContext ctx;
    ctx.ground();
    BoxCollider& crate = ctx.staticBox({0, 2, 0}, {1, 1, 1}, "Crate");
    crate.gameObject().setLayer(8);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10, &hit));
    EXPECT_EQ(hit.collider, &crate);
    // All layers except 8: the ray passes through the crate and ends on the ground beneath it.
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10, &hit, ~(1u << 8)));
    EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
    // An empty mask matches no layer, so neither collider can be hit.
    EXPECT_FALSE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10, &hit, 0));
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10, &hit, 1u << 8));
    EXPECT_EQ(hit.collider, &crate);
}

TEST(Raycast, TriggersAreHitOnlyWhenAskedFor) {
    PhysicsTestContext ctx;
    ctx.ground();
    // The volume lies between the ray's start and the ground, so a query that counted triggers by
    // default would report it first.
    BoxCollider& volume = ctx.trigger({0, 2, 0}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10, &hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10, &hit, Physics::kAllLayers, true));
    EXPECT_EQ(hit.collider, &volume);
}

TEST(Raycast, HitsTheRightChildOfACompoundBody) {
    PhysicsTestContext ctx;
    Rigidbody& body = ctx.ball({0, 0, 0}, {});
    GameObject& arm = GameObject::create("Arm");
    arm.transform().setParent(&body.transform(), false);
    arm.transform().setLocalPosition({3, 0, 0});
    auto& capsule = arm.addComponent<CapsuleCollider>();
    capsule.setRadius(0.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({3, 5, 0}, {0, -1, 0}, 10, &hit));
    EXPECT_EQ(hit.collider, &capsule);
    // The capsule's own object has no Rigidbody; the hit gives the one on its parent.
    EXPECT_EQ(hit.rigidbody(), &body);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);  // top of the capsule (height 2)
    // The mask is tested against the layer of the object that holds the collider. The parent
    // body's layer is unchanged and still in the mask, yet the capsule is skipped.
    arm.setLayer(3);
    ASSERT_FALSE(Physics::raycast({3, 5, 0}, {0, -1, 0}, 10, &hit, ~(1u << 3)));
}

TEST(Raycast, ChildColliderMovedOnItsBodyIsFoundAtItsNewPlace) {
    PhysicsTestContext ctx;
    Rigidbody& body = ctx.ball({0, 0, 0}, {});
    GameObject& part = GameObject::create("Part");
    part.transform().setParent(&body.transform(), false);
    part.transform().setLocalPosition({3, 0, 0});
    part.addComponent<BoxCollider>();
    // The step lets the world take in the collider at its first place. The move that follows gets
    // no step, so the query itself has to notice it.
    ctx.steps(1);
    part.transform().setLocalPosition({0, 0, 3});
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast({3, 5, 0}, {0, -1, 0}, 10, &hit));
    ASSERT_TRUE(Physics::raycast({0, 5, 3}, {0, -1, 0}, 10, &hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Part");
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
}

TEST(Raycast, AllHitsComeNearestFirst) {
    PhysicsTestContext ctx;
    ctx.ground();
    ctx.staticBox({0, 2, 0}, {1, 1, 1});
    auto hits = Physics::raycastAll({0, 5, 0}, {0, -1, 0}, 10);
    ASSERT_EQ(hits.size(), 2u);
    // The box top is at 2 + 0.5 = 2.5, so 5 - 2.5 = 2.5 away; the ground at y = 0 is 5 away. Each
    // collider appears once, although the ray also leaves the box through its underside.
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hits[1].distance, 5, 1e-3f);
}

TEST(Raycast, MeshColliderFromWedgesAndTrianglesIsSolidScenery) {
    PhysicsTestContext ctx;
    GameObject& ramp = GameObject::create("Ramp");
    auto& mesh = ramp.addComponent<MeshCollider>();
    mesh.wedges.push_back({{0, 1, 0}, {4, 2, 4}, Quaternion::identity()});
    mesh.vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    // The first two triangles form a 20 by 20 square at y = 0. Both are wound so that the cross
    // product of their edges, (b - a) x (c - a), points up. Index 99 is out of range for four
    // vertices.
    mesh.triangles = {0, 2, 1, 0, 3, 2, 0, 1, 99};  // the last triangle is bad and dropped
    mesh.meshChanged();
    RaycastHit hit;
    // The wedge is 2 high at z = 2 and slopes down to 0 at z = -2: 1 high in the middle.
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10, &hit));
    EXPECT_NEAR(hit.point.y, 1, 1e-3f);
    ASSERT_TRUE(Physics::raycast({6, 5, 0}, {0, -1, 0}, 10, &hit));
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    // And a ball rolls off it onto the floor triangles instead of falling through.
    Rigidbody& ball = ctx.ball({6, 1, 0}, {});
    ball.setUseGravity(true);
    ctx.seconds(2);
    // The ball comes down at x = 6, clear of the wedge, which ends at x = 2. It rests with its
    // centre one radius, 0.25, above the floor.
    EXPECT_NEAR(ball.position().y, 0.25f, 0.02f);
}

// One ray and the surface point and normal it must report, all in world space.
struct WedgeRay {
    Vector3 origin, direction;
    Vector3 point, normal;
};

std::string text(Vector3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, so it has
// to stay in the namespace of WedgeRay.
void PrintTo(const WedgeRay& r, std::ostream* out) {
    *out << "from " << text(r.origin) << " along " << text(r.direction);
}

class RaycastWedge : public ::testing::TestWithParam<WedgeRay> {};

// A wedge piece is shaped like the drawn Primitive wedge of the same size: its bottom fills
// the whole size, nothing stands at -z and it rises along +z to full height at the +z face.
TEST_P(RaycastWedge, HitsTheSurfaceWhereTheDrawnWedgeHasIt) {
    PhysicsTestContext ctx;
    GameObject& ramp = GameObject::create("Ramp");
    // The offset shows that pieces follow the object's transform: the wedge fills x from 8 to 12,
    // y from 0 to 2 and z from -2 to 2.
    ramp.transform().setPosition({10, 0, 0});
    ramp.addComponent<MeshCollider>().wedges.push_back({{0, 1, 0}, {4, 2, 4}, {}});
    const WedgeRay& ray = GetParam();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(ray.origin, ray.direction, 20, &hit));
    EXPECT_TRUE(Vector3::approx(hit.point, ray.point, 1e-3f)) << text(hit.point);
    EXPECT_TRUE(Vector3::approx(hit.normal, ray.normal, 1e-3f)) << text(hit.normal);
}

// Perpendicular to the slope direction (0, 1, 2), since 2 * 1 - 1 * 2 = 0, and leaning towards the
// low side at -z.
const Vector3 kSlopeNormal = Vector3(0, 2, -1).normalized();  // rise 2 over a run of 4

// The surface height at z is (z + 2) / 2, which gives 0.25 at z = -1.5, 1 at z = 0 and 1.75 at z =
// 1.5. The level ray at y = 1 therefore meets the slope at z = 0.
INSTANTIATE_TEST_SUITE_P(
    Surfaces, RaycastWedge,
    ::testing::Values(WedgeRay{{10, 5, -1.5f}, {0, -1, 0}, {10, 0.25f, -1.5f}, kSlopeNormal},
                      WedgeRay{{9, 5, 0}, {0, -1, 0}, {9, 1, 0}, kSlopeNormal},
                      WedgeRay{{11, 5, 1.5f}, {0, -1, 0}, {11, 1.75f, 1.5f}, kSlopeNormal},
                      // Driving up it from -z meets the slope, not a wall.
                      WedgeRay{{10, 1, -8}, {0, 0, 1}, {10, 1, 0}, kSlopeNormal},
                      // From +z the full-height back face.
                      WedgeRay{{10, 1.5f, 8}, {0, 0, -1}, {10, 1.5f, 2}, {0, 0, 1}},
                      // From below the bottom face.
                      WedgeRay{{10, -5, 1}, {0, 1, 0}, {10, 0, 1}, {0, -1, 0}}));

TEST(Raycast, MovedStaticColliderIsFoundAtItsNewPlace) {
    PhysicsTestContext ctx;
    BoxCollider& block = ctx.staticBox({0, 0, 0}, {1, 1, 1}, "Block");
    ctx.steps(1);
    // This block has no Rigidbody. No step runs after the move, so the query has to pick up the
    // new place by itself.
    block.transform().setPosition({0, 0, 10});
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10, &hit));
    ASSERT_TRUE(Physics::raycast({0, 5, 10}, {0, -1, 0}, 10, &hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace eng::test
