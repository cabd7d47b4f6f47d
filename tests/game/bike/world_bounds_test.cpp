// A bike that leaves the test track's world is put back where it can ride on.
#include "game/bike/world_bounds.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <utility>

#include "engine/physics/box_collider.h"
#include "engine/platform/log.h"
#include "game/state/world_scale.h"
#include "tests/support/ride_test.h"

namespace {

using eng::Vector3;

// The track's layout in metres.
constexpr float kMetre = WorldScale::UnitsPerMetre;

/// Signed angle in (-180, 180].
float signedAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

class WorldBoundsTest : public RideTest {
  protected:
    void SetUp() override {
        RideTest::SetUp();
        eng::GameObject* object = eng::GameObject::find("WorldBounds");
        ASSERT_TRUE(object) << "the test track has no WorldBounds";
        bounds = object->getComponent<WorldBounds>();
        ASSERT_TRUE(bounds);
        run(0.5f);  // settled on its wheels at the start
    }
    /// Puts the bike at a pose, moving fast and spinning.
    void throwTo(Vector3 position, Vector3 euler = {0, 0, 0}) {
        place(position, euler);
        body->setVelocity(Vector3{12, -30, 7} * kMetre);
        body->setAngularVelocity({3, 1, -2});
    }
    /// Expects the bike at rest, upright and facing `heading`, at `position`.
    void expectPutBackAt(Vector3 position, float heading) {
        EXPECT_LT((bikeTransform().position() - position).magnitude(), 0.01f)
            << bikeTransform().position().x << " " << bikeTransform().position().y << " "
            << bikeTransform().position().z;
        Vector3 euler = bikeTransform().eulerAngles();
        EXPECT_NEAR(signedAngle(euler.x), 0, 0.01f);
        EXPECT_NEAR(signedAngle(euler.y), heading, 0.01f);
        EXPECT_NEAR(signedAngle(euler.z), 0, 0.01f);
        EXPECT_LT(body->velocity().magnitude(), 1e-4f);
        EXPECT_LT(body->angularVelocity().magnitude(), 1e-4f);
    }
    /// The box of one side of the sea wall ("East", "North", ...): its lowest and highest corner.
    static std::pair<Vector3, Vector3> seaWall(const char* side) {
        const eng::GameObject* wall = eng::GameObject::find(std::string("/SeaWall/") + side);
        const auto* box = wall ? wall->getComponent<eng::BoxCollider>() : nullptr;
        if (!box) {
            ADD_FAILURE() << "the test track's sea wall has no side " << side;
            return {};
        }
        const Vector3 centre = wall->transform().position() + box->center();
        return {centre - box->size() / 2, centre + box->size() / 2};
    }
    static int linesAbout(const eng::LogCapture& log, const std::string& text) {
        int n = 0;
        for (const auto& e : log.entries())
            if (e.level == eng::LogLevel::Info && e.text.find(text) != std::string::npos) ++n;
        return n;
    }

    WorldBounds* bounds = nullptr;
};

struct OutsideCase {
    const char* where;
    Vector3 position;
};

void PrintTo(const OutsideCase& c, std::ostream* out) { *out << c.where; }

class WorldBoundsOutsideTest : public WorldBoundsTest,
                               public ::testing::WithParamInterface<OutsideCase> {};

TEST_P(WorldBoundsOutsideTest, BeforeTheFirstCheckpointTheBikeIsPutBackAtTheStart) {
    const OutsideCase& c = GetParam();
    eng::LogCapture log;
    throwTo(c.position, {40, 120, 170});
    engine.runFrame(kFrame);
    EXPECT_EQ(bounds->respawnCount(), 1) << c.where;
    expectPutBackAt(eng::GameObject::find("FirstPosition")->transform().position(), 0);
    EXPECT_EQ(linesAbout(log, "put back at FirstPosition"), 1) << c.where;
    run(1);
    EXPECT_EQ(bounds->respawnCount(), 1) << c.where << ": it stays in the level";
    EXPECT_TRUE(bothWheelsDown()) << c.where;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Places, WorldBoundsOutsideTest,
    ::testing::Values(OutsideCase{"under the lake bed", Vector3{0, -40, 100} * kMetre},
                      OutsideCase{"past the east wall", Vector3{400, 1, 100} * kMetre},
                      OutsideCase{"past the west wall", Vector3{-400, 1, 100} * kMetre},
                      OutsideCase{"past the north wall", Vector3{0, 1, 600} * kMetre},
                      OutsideCase{"past the south wall", Vector3{0, 1, -400} * kMetre},
                      OutsideCase{"far above the track", Vector3{0, 500, 100} * kMetre},
                      OutsideCase{"nowhere", {kNaN, kNaN, kNaN}}));

TEST_F(WorldBoundsTest, ABikeInTheLakeOrAtTheFarCornerIsLeftAlone) {
    // On the lake bed beyond the street's end; on the bed a metre from each side of the sea
    // wall's corner; in the air over the tabletop.
    const Vector3 inTheLake = Vector3{0, -4.3f, 300} * kMetre;
    const Vector3 atTheFarCorner{seaWall("East").first.x - 1 * kMetre, -4.3f * kMetre,
                                 seaWall("North").first.z - 1 * kMetre};
    const Vector3 overTheTable = Vector3{0, 6, 112} * kMetre;
    for (Vector3 p : {inTheLake, atTheFarCorner, overTheTable}) {
        throwTo(p);
        engine.runFrame(kFrame);
        EXPECT_EQ(bounds->respawnCount(), 0) << p.x << " " << p.y << " " << p.z;
    }
}

TEST_F(WorldBoundsTest, ABikeThatSlipsPastTheCornerOfTheSeaWallFallsOnlyUntilTheFloor) {
    // Just outside the wall's outer corner, level with its top and nudged outwards: nothing
    // below it but the void.
    const Vector3 corner{seaWall("East").second.x, seaWall("East").second.y,
                         seaWall("North").second.z};
    place(corner + Vector3{1.5f, 0.8f, 1.5f} * kMetre);
    body->setVelocity(Vector3{2, 0, 2} * kMetre);
    float back = runUntil(5, [&] { return bounds->respawnCount() > 0; });
    ASSERT_GT(back, 0) << "still falling at y = " << bikeTransform().position().y;
    EXPECT_LT(back, 3) << "falls about 17 m to the floor";
    expectPutBackAt(Vector3{0, 0.7f, 0} * kMetre, 0);
}

TEST_F(WorldBoundsTest, AfterACheckpointTheBikeIsPutBackThereUprightOnItsHeading) {
    eng::GameObject* checkpoint = eng::GameObject::find("CheckPoint1");
    ASSERT_TRUE(checkpoint);
    hold(1);
    runUntil(8, [&] { return bike->ResetPosition.get() == checkpoint; });
    ASSERT_EQ(bike->ResetPosition.get(), checkpoint);
    hold(0);
    // A checkpoint set at a slant: the bike takes only its heading.
    checkpoint->transform().setRotation(eng::Quaternion::Euler(10, 75, -8));
    eng::LogCapture log;
    throwTo(Vector3{-500, -2, 50} * kMetre);
    engine.runFrame(kFrame);
    expectPutBackAt(checkpoint->transform().position(), 75);
    EXPECT_EQ(linesAbout(log, "put back at CheckPoint1"), 1);
}

TEST_F(WorldBoundsTest, WithNowhereToGoItWarnsOnceAndLeavesTheBike) {
    eng::GameObject::find("FirstPosition")->setActive(false);  // find skips inactive objects
    bike->ResetPosition = nullptr;
    eng::LogCapture log;
    throwTo(Vector3{0, -40, 100} * kMetre);
    run(1);
    EXPECT_EQ(bounds->respawnCount(), 0);
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 1);
    EXPECT_TRUE(log.contains("no checkpoint and no FirstPosition", eng::LogLevel::Warning));
}

}  // namespace
