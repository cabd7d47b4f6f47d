// The feel of landings on the test track, as a rider meets it.
#include "game/bike/landing_thump.h"

#include "engine/audio/audio_source.h"
#include "game/bike/bike_camera.h"
#include "game/state/world_scale.h"
#include "tests/support/ride_test.h"

namespace {

// The track's layout in metres.
constexpr float kMetre = WorldScale::UnitsPerMetre;

class LandingThumpTest : public RideTest {
  protected:
    void SetUp() override {
        RideTest::SetUp();
        eng::GameObject* cameraObject = eng::GameObject::find("Main Camera");
        ASSERT_TRUE(cameraObject);
        camera = cameraObject->getComponent<BikeCamera>();
        thumps = cameraObject->getComponent<eng::AudioSource>();
        ASSERT_TRUE(camera && thumps && cameraObject->getComponent<LandingThump>())
            << "the track's camera carries the landing thump and its audio source";
    }
    /// Rides for some seconds; counts the landings that shook the camera and where the bike was
    /// at the first, and whether a thump was heard.
    void watch(float seconds, const std::function<bool()>& done = {}) {
        float shakeBefore = camera->shakeSecondsLeft();
        runUntil(seconds, [&] {
            float shake = camera->shakeSecondsLeft();
            if (shake > shakeBefore) {
                if (shakes++ == 0) firstShakeAt = bikeTransform().position();
                heard = heard || thumps->oneShotCount() > 0;
            }
            shakeBefore = shake;
            return done && done();
        });
    }

    BikeCamera* camera = nullptr;
    eng::AudioSource* thumps = nullptr;
    int shakes = 0;
    bool heard = false;
    eng::Vector3 firstShakeAt;
};

TEST_F(LandingThumpTest, JumpingTheTabletopLandsWithAThumpAndAShortShake) {
    hold(1);
    watch(14, [&] { return bikeTransform().position().z > 140 * kMetre; });
    EXPECT_EQ(shakes, 1) << "once, on the landing";
    EXPECT_GT(firstShakeAt.z, 110 * kMetre) << "beyond the take-off";
    EXPECT_TRUE(heard);
    run(0.5f);
    EXPECT_EQ(camera->shakeSecondsLeft(), 0) << "a short shake";
}

TEST_F(LandingThumpTest, RollingAlongAndASmallDropStaySilent) {
    hold(0.6f);
    watch(4);
    hold(0);
    run(2);
    // Half a metre above where it rests: in the air long enough to land, but not hard.
    place({0, 1.2f * kMetre, 40 * kMetre});
    watch(2);
    EXPECT_EQ(shakes, 0);
    EXPECT_FALSE(heard);
    EXPECT_EQ(thumps->oneShotCount(), 0);
}

}  // namespace
