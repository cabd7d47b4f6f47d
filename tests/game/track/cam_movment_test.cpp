#include "game/track/cam_movment.h"

#include "engine/math/vector3.h"
#include "engine/render/camera.h"
#include "game/track/voice_over_controller.h"
#include "track_test.h"

namespace {

using eng::Vector3;

class CamMovmentTest : public tj::test::TrackTest {
  protected:
    CamMovmentTest() {
        place("Narrator", {}).addComponent<VoiceOverController>();
        follow.addComponent<eng::Camera>();
        cinematic.addComponent<eng::Camera>().depth = 1;
        place("FlightEnd", {0, 8, 40}, &volume);
        flight.cam = &cinematic;
        flight.rccCam = &follow;
        flight.movementTime = 1.0f;
        volume.setActive(true);
    }
    Vector3 camPosition() { return cinematic.transform().position(); }
    /// Frames until the time scale is no longer `scale` (at most `limit`).
    int framesAt(float scale, int limit) {
        int count = 0;
        while (eng::Time::timeScale() == scale && count < limit) {
            frames(1);
            ++count;
        }
        return count;
    }

    eng::GameObject& follow = place("FollowCamera", {0, 3, -6});
    eng::GameObject& cinematic = place("StuntCamera", {50, 50, 50});
    // Set up while inactive: the flight wakes, as in a scene, with its fields set.
    static eng::GameObject& inactive(eng::GameObject& object) {
        object.setActive(false);
        return object;
    }
    eng::GameObject& volume = inactive(place("StuntVolume", {0, 0, 20}));
    CamMovment& flight = volume.addComponent<CamMovment>();
    eng::Collider& bike = collider("Player", {0, 1, 20});
};

TEST_F(CamMovmentTest, CreationHidesTheCameraAndTakesTheFirstChildAsTheFlightEnd) {
    EXPECT_FALSE(cinematic.activeSelf());
    ASSERT_TRUE(flight.movementPosition);
    EXPECT_EQ(flight.movementPosition->gameObject().name(), "FlightEnd");
}

// movementTime 1: out for 1 s of scaled time at 0.5 (2 s, 32 frames), back for 0.25 s at 0.1
// (2.5 s, 40 frames), then full speed again.
TEST_F(CamMovmentTest, AFlightGoesOutAtHalfSpeedComesBackAtATenthAndEndsAtFullSpeed) {
    flight.onTriggerEnter(bike);
    EXPECT_EQ(eng::Time::timeScale(), 0.5f);
    EXPECT_TRUE(log.contains("pLAYER dETECTED"));
    EXPECT_TRUE(cinematic.activeSelf());
    EXPECT_TRUE(Vector3::approx(camPosition(), follow.transform().position()));
    EXPECT_TRUE(flight.camLook);
    EXPECT_EQ(flight.lookTarget.get(), &bike.gameObject());
    EXPECT_EQ(VoiceOverController::instance->stuntCalls(), 1);

    frames(1);  // watching the bike over the flight
    Vector3 toBike = (bike.transform().position() - camPosition()).normalized();
    EXPECT_GT(Vector3::Dot(cinematic.transform().forward(), toBike), 0.999f);
    flight.onTriggerExit(bike);  // long before the flight out has ended

    EXPECT_NEAR(framesAt(0.5f, 100), 31, 1);
    EXPECT_TRUE(Vector3::approx(camPosition(), {0, 8, 40}, 0.05f));
    EXPECT_EQ(eng::Time::timeScale(), 0.1f);
    EXPECT_TRUE(cinematic.activeSelf());

    EXPECT_NEAR(framesAt(0.1f, 100), 40, 1);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FALSE(cinematic.activeSelf());
    EXPECT_FALSE(flight.camLook);
    EXPECT_TRUE(Vector3::approx(camPosition(), follow.transform().position(), 0.05f));
    // The follow camera was never switched off, and the cinematic one drew over it.
    EXPECT_TRUE(follow.activeSelf());
}

TEST_F(CamMovmentTest, OnlyTheBikeStartsOrEndsAFlight) {
    eng::Collider& crate = collider("Untagged");
    flight.onTriggerEnter(crate);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FALSE(cinematic.activeSelf());
    EXPECT_FALSE(flight.camLook);

    flight.onTriggerEnter(bike);
    flight.onTriggerExit(crate);
    frames(80);  // long past both flights: the crate leaving started no return
    EXPECT_EQ(eng::Time::timeScale(), 0.5f);
    EXPECT_TRUE(cinematic.activeSelf());
}

TEST_F(CamMovmentTest, TheVolumeFliesAgainOnTheNextEntry) {
    for (int ride = 0; ride < 2; ++ride) {
        flight.onTriggerEnter(bike);
        flight.onTriggerExit(bike);
        frames(80);
        EXPECT_EQ(eng::Time::timeScale(), 1.0f) << ride;
        EXPECT_FALSE(cinematic.activeSelf()) << ride;
    }
    EXPECT_EQ(VoiceOverController::instance->stuntCalls(), 2);
}

TEST_F(CamMovmentTest, TheCinematicCameraDrawsOverTheFollowCamera) {
    flight.onTriggerEnter(bike);
    auto cameras = eng::Camera::allCameras();
    ASSERT_EQ(cameras.size(), 2u);
    EXPECT_EQ(&cameras.back()->gameObject(), &cinematic);
}

}  // namespace
