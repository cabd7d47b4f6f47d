// A bike that leaves the test track's world is put back where it can ride on.
#include "game/bike/world_bounds.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "engine/platform/log.h"
#include "tests/support/ride_test.h"

namespace {

using eng::Vector3;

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
        body->setVelocity({12, -30, 7});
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

INSTANTIATE_TEST_SUITE_P(Places, WorldBoundsOutsideTest,
                         ::testing::Values(OutsideCase{"under the lake bed", {0, -40, 100}},
                                           OutsideCase{"past the east wall", {400, 1, 100}},
                                           OutsideCase{"past the west wall", {-400, 1, 100}},
                                           OutsideCase{"past the north wall", {0, 1, 600}},
                                           OutsideCase{"past the south wall", {0, 1, -400}},
                                           OutsideCase{"far above the track", {0, 500, 100}},
                                           OutsideCase{"nowhere", {kNaN, kNaN, kNaN}}));

TEST_F(WorldBoundsTest, ABikeInTheLakeOrAtTheFarCornerIsLeftAlone) {
    for (Vector3 p : {Vector3{0, -4.3f, 300}, Vector3{299, -4.3f, 459}, Vector3{0, 6, 112}}) {
        throwTo(p);
        engine.runFrame(kFrame);
        EXPECT_EQ(bounds->respawnCount(), 0) << p.x << " " << p.y << " " << p.z;
    }
}

TEST_F(WorldBoundsTest, ABikeThatSlipsPastTheCornerOfTheSeaWallFallsOnlyUntilTheFloor) {
    // On top of the wall's corner, nudged outwards: nothing below it but the void.
    place({303.5f, 2.8f, 463.5f});
    body->setVelocity({2, 0, 2});
    float back = runUntil(5, [&] { return bounds->respawnCount() > 0; });
    ASSERT_GT(back, 0) << "still falling at y = " << bikeTransform().position().y;
    EXPECT_LT(back, 3) << "falls about 17 m to the floor";
    expectPutBackAt({0, 0.7f, 0}, 0);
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
    throwTo({-500, -2, 50});
    engine.runFrame(kFrame);
    expectPutBackAt(checkpoint->transform().position(), 75);
    EXPECT_EQ(linesAbout(log, "put back at CheckPoint1"), 1);
}

TEST_F(WorldBoundsTest, WithNowhereToGoItWarnsOnceAndLeavesTheBike) {
    eng::GameObject::find("FirstPosition")->setActive(false);  // find skips inactive objects
    bike->ResetPosition = nullptr;
    eng::LogCapture log;
    throwTo({0, -40, 100});
    run(1);
    EXPECT_EQ(bounds->respawnCount(), 0);
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 1);
    EXPECT_TRUE(log.contains("no checkpoint and no FirstPosition", eng::LogLevel::Warning));
}

}  // namespace
