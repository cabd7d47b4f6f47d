/*
 * Drives the bike's camera frame by frame and checks where it sits, where it looks and what the
 * dashboard shows. The fixture builds a bike, a camera and its readout widgets; a test then
 * changes the bike's fields or transform, runs frames and reads the outcome from the camera, lens
 * and widgets. Tables cover the field of view, the gear text and the needle angle. The camera
 * carries state from frame to frame (height, yaw, shake, chosen view, cool-down), so the tests
 * about motion run a first frame to settle it before they measure.
 */
#include "game/bike/bike_camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/input/input_system.h"
#include "engine/math/math_helpers.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/bike/bike_control.h"
#include "game/bike/police_lights.h"
#include "tests/game/bike/bike_extras_fixture.h"

namespace {

using eng::Quaternion;
using eng::Vector3;
using tj::test::BikeExtrasTest;

class BikeCameraTest : public BikeExtrasTest {
  protected:
    // The base set-up has to come first, because makeBike and the objects created here build on
    // it.
    void SetUp() override {
        BikeExtrasTest::SetUp();
        bike = &makeBike();
        auto& cameraObject = eng::GameObject::create("Main Camera");
        lens = &cameraObject.addComponent<eng::Camera>();
        camera = &cameraObject.addComponent<BikeCamera>();
        auto& canvas = eng::GameObject::create("Canvas");
        camera->BikeUI.speedText = &widget<eng::Text>(canvas, "Speed");
        camera->BikeUI.GearText = &widget<eng::Text>(canvas, "Gear");
        camera->BikeUI.tachometerNeedle = &widget<eng::Image>(canvas, "Needle");
        camera->BikeUI.barShiftGUI = &widget<eng::Image>(canvas, "Bar");
    }
    template <class W>
    static W& widget(eng::GameObject& canvas, const char* name) {
        auto& g = eng::GameObject::create(name);
        g.transform().setParent(&canvas.transform());
        return g.addComponent<W>();
    }
    // The key is down for exactly one frame. The release is only recorded here, so the camera
    // meets it in whatever frame the test runs next.
    void press(eng::Key key) {
        auto& input = eng::InputSystem::current();
        input.setKey(key, true);
        frame();
        input.setKey(key, false);
    }
    // Views are appended, so the first one added is reached as Switch 1 and the second as Switch
    // 2; 0 stays the follow view.
    eng::Transform& addView(Vector3 position, Vector3 euler) {
        auto& view = eng::GameObject::create("View").transform();
        view.setPosition(position);
        view.setEulerAngles(euler);
        camera->cameraSwitchView.push_back(&view);
        return view;
    }

    // Plain pointers into objects created by SetUp; the fixture never deletes them. googletest
    // builds a new fixture per test, so they are filled afresh each time.
    BikeControl* bike = nullptr;
    eng::Camera* lens = nullptr;
    BikeCamera* camera = nullptr;
};

TEST_F(BikeCameraTest, FindsTheBikeNamedPlayerAndItsRider) {
    auto& rider = eng::GameObject::create("Rider");
    bike->bikeSetting.bikerMan = &rider.transform();
    frame();
    EXPECT_EQ(camera->target.get(), &bike->transform());
    EXPECT_EQ(camera->bikeScript.get(), bike);
    EXPECT_EQ(camera->myRigidbody.get(), bike->getComponent<eng::Rigidbody>());
    EXPECT_EQ(camera->BikerMan.get(), &rider.transform());
}

// The table fits 60 + speed / 10, capped at 90: speed 150 gives 60 + 15 = 75, 299 gives 89.9, and
// from 300 on the value stays at 90.
struct FovCase {
    float speed;
    float fieldOfView;
};

class BikeCameraFovTest : public BikeCameraTest, public ::testing::WithParamInterface<FovCase> {};

TEST_P(BikeCameraFovTest, FieldOfViewWidensWithSpeed) {
    bike->speed = GetParam().speed;
    frame();
    EXPECT_FLOAT_EQ(lens->fieldOfView, GetParam().fieldOfView);
}

INSTANTIATE_TEST_SUITE_P(Table, BikeCameraFovTest,
                         ::testing::Values(FovCase{0, 60}, FovCase{50, 65}, FovCase{150, 75},
                                           FovCase{299, 89.9f}, FovCase{300, 90},
                                           FovCase{1000, 90}));

// In automatic mode a near standstill reads N even though a gear is engaged (gear 1 at speed 1,
// gear 0 at speed 0.5). In manual mode speed plays no part: gear 0 reads N or R by the neutral
// flag alone, and gear 2 reads 2 at rest.
struct GearCase {
    bool automatic;
    bool neutral;
    int gear;
    float speed;
    const char* text;
    eng::Color colour;
};

class BikeCameraGearTest : public BikeCameraTest, public ::testing::WithParamInterface<GearCase> {};

TEST_P(BikeCameraGearTest, GearReadoutShowsReverseNeutralOrTheGear) {
    const GearCase& c = GetParam();
    bike->bikeSetting.automaticGear = c.automatic;
    bike->gearbox.NeutralGear = c.neutral;
    bike->gearbox.currentGear = c.gear;
    bike->speed = c.speed;
    frame();
    EXPECT_EQ(camera->gearst, c.gear);
    EXPECT_EQ(camera->BikeUI.GearText->text, c.text);
    EXPECT_EQ(camera->BikeUI.GearText->color, c.colour);
}

const eng::Color kGreen(0, 1, 0, 1), kRed(1, 0, 0, 1), kWhite(1, 1, 1, 1);

INSTANTIATE_TEST_SUITE_P(Table, BikeCameraGearTest,
                         ::testing::Values(GearCase{true, false, 1, 0, "N",
                                                    kWhite},  // standing in gear 1
                                           GearCase{true, false, 1, 1, "N", kWhite},
                                           GearCase{true, false, 0, 5, "R", kRed},
                                           GearCase{true, false, 0, 0.5f, "N", kWhite},
                                           GearCase{true, false, 3, 40, "3", kGreen},
                                           GearCase{false, true, 0, 10, "N", kWhite},
                                           GearCase{false, false, 0, 0, "R", kRed},
                                           GearCase{false, false, 2, 0, "2", kGreen}));

// The angle follows motorRPM / 20 - 175 and stops at 90: 3000 gives 150 - 175 = -25, 5300 gives
// exactly 90, and 8000 would give 225 but is held at 90.
struct DialCase {
    float motorRPM;
    float needleAngle;
};

class BikeCameraDialTest : public BikeCameraTest, public ::testing::WithParamInterface<DialCase> {};

TEST_P(BikeCameraDialTest, TachometerNeedleSweepsWithEngineSpeed) {
    bike->drivetrain.motorRPM = GetParam().motorRPM;
    frame();
    EXPECT_FLOAT_EQ(camera->thisAngle, GetParam().needleAngle);
    Quaternion needle = camera->BikeUI.tachometerNeedle->transform().rotation();
    // The needle is turned by the negated angle about z. Comparing rotations rather than Euler
    // angles keeps the check free of wrap-around, as -175 and 185 are the same turn.
    EXPECT_LT(Quaternion::Angle(needle, Quaternion::Euler(0, 0, -GetParam().needleAngle)), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Table, BikeCameraDialTest,
                         ::testing::Values(DialCase{0, -175}, DialCase{3000, -25},
                                           DialCase{5300, 90}, DialCase{8000, 90}));

TEST_F(BikeCameraTest, SpeedIsTruncatedAndTheShiftBarScalesWithTheGauge) {
    bike->speed = 87.9f;
    bike->powerShiftGauge.powerShift = 40;
    frame();
    EXPECT_EQ(camera->BikeUI.speedText->text, "79 km/h");
    // The bar is scaled along x only, by the gauge over 100: 40 gives 0.4.
    EXPECT_TRUE(
        Vector3::approx(camera->BikeUI.barShiftGUI->transform().localScale(), {0.4f, 1, 1}));
}

TEST_F(BikeCameraTest, MissingReadoutsAreSkipped) {
    // Empties every widget link at once. The lens check below proves that the frame still does its
    // other work: 60 + 10 / 10 = 61.
    camera->BikeUI = {};
    bike->speed = 10;
    frame();
    EXPECT_FLOAT_EQ(lens->fieldOfView, 61);
}

TEST_F(BikeCameraTest, FollowViewSitsBehindAndAboveTheBikeAtTheFixedPitch) {
    bike->transform().setPosition({10, 2, 30});
    frame();
    // The camera orbits a point one unit above the bike, not the bike's own origin.
    Vector3 pivot{10, 3, 30};
    EXPECT_NEAR(Vector3::Distance(camera->transform().position(), pivot), 5, 1e-3f);
    EXPECT_NEAR(camera->transform().eulerAngles().x, 20, 1e-3f);
    Vector3 back = camera->transform().rotation() * Vector3::back();
    // Walking 5 units backwards along the camera's own view must end at the camera, so the pivot
    // is in the centre of the picture. At 20 degrees of pitch that puts it about 5 * sin 20 = 1.7
    // above the pivot.
    EXPECT_TRUE(Vector3::approx(camera->transform().position(), pivot + back * 5, 1e-3f));
    EXPECT_GT(camera->transform().position().y, pivot.y);
}

TEST_F(BikeCameraTest, InAJumpTheFollowHeightLagsBehindTheBikeThenCatchesUp) {
    camera->heightSmooth = 0.2f;
    frame();
    // Measured with the bike at y = 0, this is the height a camera without lag would keep over the
    // bike; the lag below is the shortfall against it.
    const float above = camera->transform().position().y;  // over the bike at y = 0
    const float behind = camera->transform().position().z;
    // Off a kicker: the bike rises at 6 units per second for half a second, then hangs.
    float lag = 0;
    for (int i = 1; i <= 30; ++i) {
        bike->transform().setPosition({0, 6 * static_cast<float>(i) * kFrame, 0});
        frame();
        lag = bike->transform().position().y + above - camera->transform().position().y;
    }
    EXPECT_GT(lag, 0.8f) << "the bike rises on screen";
    EXPECT_LE(lag, camera->maxHeightLag);
    EXPECT_FLOAT_EQ(camera->transform().position().z, behind) << "only the height lags";
    // The bike no longer moves, so the smoothing has time to close the gap.
    run(1.5f);
    EXPECT_NEAR(camera->transform().position().y, bike->transform().position().y + above, 0.01f);
    // A leap far beyond the lag allowed: the camera stays within it.
    bike->transform().setPosition({0, 20, 0});
    // One frame covers the whole leap from y = 3 to y = 20. Smoothing alone would leave a far
    // larger gap, so the lag must come out at the limit itself, not merely below it.
    frame();
    EXPECT_NEAR(20 + above - camera->transform().position().y, camera->maxHeightLag, 1e-3f);
}

TEST_F(BikeCameraTest, AShakeJoltsTheFollowCameraBrieflyAndDiesAway) {
    frame();
    const Vector3 still = camera->transform().position();
    camera->shake(0.2f, 0.3f);
    float farthest = 0;
    for (int i = 0; i < 18; ++i) {  // 0.3 s
        frame();
        farthest = std::max(farthest, Vector3::Distance(camera->transform().position(), still));
    }
    EXPECT_GT(farthest, 0.1f);
    // The tenth on top is tolerance: strength 0.2 allows a distance of up to 0.22 from the resting
    // place.
    EXPECT_LE(farthest, 0.2f * 1.1f);
    // One frame past the 0.3 seconds, so the end of the shake does not hang on how eighteen frame
    // steps add up.
    frame();
    EXPECT_FLOAT_EQ(camera->shakeSecondsLeft(), 0);
    EXPECT_TRUE(Vector3::approx(camera->transform().position(), still, 1e-4f)) << "back in place";
}

// A heading of -90 is the same as 270, so the short way is a quarter turn through negative angles.
// DeltaAngle turns the camera's yaw into a signed angle; after one frame it must lie strictly
// between 0 and -90, which rules out both a snap and the long way round.
TEST_F(BikeCameraTest, FollowYawSwingsRoundSmoothlyTheShortWay) {
    frame();
    bike->transform().setEulerAngles({0, -90, 0});
    frame();
    float first = eng::math::DeltaAngle(0, camera->transform().eulerAngles().y);
    EXPECT_LT(first, 0);
    EXPECT_GT(first, -90);
    run(3);
    EXPECT_NEAR(eng::math::DeltaAngle(camera->transform().eulerAngles().y, 270), 0, 0.5f);
}

TEST_F(BikeCameraTest, ObstacleOnTheMaskedLayerPullsTheCameraIn) {
    auto& wall = eng::GameObject::create("Wall");
    wall.setLayer(8);
    wall.transform().setPosition({0, 1, -3});
    // Centred at z = -3 and 1 deep, the wall has its near face at z = -2.5. A ray from z = 0
    // heading backwards meets it after 2.5 units, against the free distance of 5.
    wall.addComponent<eng::BoxCollider>().setSize({10, 10, 1});
    frame();
    EXPECT_FLOAT_EQ(camera->AdjustLineOfSight({0, 1, 0}, {0, 0, -1}), 5);  // no layers masked
    camera->lineOfSightMask = 1 << 8;
    EXPECT_NEAR(camera->AdjustLineOfSight({0, 1, 0}, {0, 0, -1}), 2.5f, 1e-3f);
    // The mask is tested by layer bit: the wall is on layer 8, so a mask with only bit 3 lets the
    // ray pass.
    camera->lineOfSightMask = 1 << 3;
    EXPECT_FLOAT_EQ(camera->AdjustLineOfSight({0, 1, 0}, {0, 0, -1}), 5);
}

// With n views there are n + 1 stops, follow included, so two views give 1, 2 and then 0 again.
// Without views the index must stay at 0, since there is nothing to point at.
TEST_F(BikeCameraTest, CameraSwitchCyclesThroughTheViewsAndBack) {
    std::vector<int> seen;
    for (int i = 0; i < 2; ++i) {
        camera->CameraSwitch();
        seen.push_back(camera->Switch);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 0}));  // no views: stays on follow
    addView({0, 5, 0}, {0, 0, 0});
    addView({0, 9, 0}, {0, 0, 0});
    seen.clear();
    for (int i = 0; i < 3; ++i) {
        camera->CameraSwitch();
        seen.push_back(camera->Switch);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
}

TEST_F(BikeCameraTest, FixedViewTakesTheViewPositionAndTurnsTowardsIt) {
    frame();
    eng::Transform& view = addView({4, 6, -8}, {0, 90, 0});
    press(eng::Key::C);
    EXPECT_EQ(camera->Switch, 1);
    // The position is taken over within the frame of the key press, while the rotation is still on
    // its way; that is why the angle left must exceed 1 degree here and fall below 0.5 after two
    // seconds.
    EXPECT_EQ(camera->transform().position(), view.position());
    float left = Quaternion::Angle(camera->transform().rotation(), view.rotation());
    EXPECT_GT(left, 1);
    run(2);
    EXPECT_LT(Quaternion::Angle(camera->transform().rotation(), view.rotation()), 0.5f);
}

TEST_F(BikeCameraTest, AfterACrashTheCameraStaysAndLooksAtTheRider) {
    auto& rider = eng::GameObject::create("Rider");
    bike->bikeSetting.bikerMan = &rider.transform();
    frame();
    Vector3 where = camera->transform().position();
    bike->crash = true;
    rider.transform().setPosition({6, 0, 4});
    // The bike is moved away as well, so a camera that still followed it would fail the position
    // check.
    bike->transform().setPosition({20, 0, 20});
    frame();
    EXPECT_EQ(camera->transform().position(), where);
    Vector3 towards = (rider.transform().position() - where).normalized();
    EXPECT_TRUE(Vector3::approx(camera->transform().forward(), towards, 1e-3f));
}

TEST_F(BikeCameraTest, UprightPushWorksOnceEveryTwoSeconds) {
    frame();
    auto& body = *bike->getComponent<eng::Rigidbody>();
    body.setMass(1000);
    // The push keeps the camera's yaw and drops the bike's roll: from a camera at 45 degrees and a
    // bike lying at 70, the body must end upright and facing 45.
    camera->transform().setEulerAngles({20, 45, 0});
    bike->transform().setEulerAngles({0, 0, 70});
    camera->RestBike();
    EXPECT_FLOAT_EQ(camera->restTime, 2);
    frame(0.02f);
    float afterFirst = body.velocity().y;
    // Force over mass times the step: 500000 / 1000 * 0.02 = 10 units per second upwards.
    EXPECT_NEAR(afterFirst, 500000.0f / 1000 * 0.02f, 0.5f);
    EXPECT_LT(Quaternion::Angle(body.rotation(), Quaternion::Euler(0, 45, 0)), 0.5f);
    camera->RestBike();  // within the cool-down: nothing
    frame(0.02f);
    EXPECT_NEAR(body.velocity().y, afterFirst, 1e-3f);
    // Outlasts the cool-down, which must stop at exactly 0 and not run on below it. The key press
    // after it has to push again.
    run(2);
    EXPECT_EQ(camera->restTime, 0);
    press(eng::Key::G);
    frame(0.02f);
    EXPECT_GT(body.velocity().y, afterFirst + 5);
}

TEST_F(BikeCameraTest, PoliceLightControlTogglesTheBikesLightBar) {
    press(eng::Key::E);
    EXPECT_EQ(camera->PLValue, 0);  // a bike without police lights
    // Added after the camera has already run and with no frame before the switch, so the light bar
    // has to be looked up at the time of the call.
    auto& lights = bike->gameObject().addComponent<PoliceLights>();
    lights.activeLight = false;
    camera->PoliceLightSwitch();
    EXPECT_EQ(camera->PLValue, 1);
    EXPECT_TRUE(lights.activeLight);
    press(eng::Key::E);
    EXPECT_EQ(camera->PLValue, 0);
    EXPECT_FALSE(lights.activeLight);
}

TEST_F(BikeCameraTest, OnScreenControlsReachTheBike) {
    // The camera needs this frame to find its bike before it can pass controls on. No frame
    // follows the calls, so the values must reach the bike at once.
    frame();
    camera->BikeAccelForward(0.75f);
    camera->BikeAccelBack(-1);
    camera->BikeSteer(-0.5f);
    camera->BikeHandBrake(true);
    camera->BikeShift(true);
    EXPECT_FLOAT_EQ(bike->accelFwd, 0.75f);
    EXPECT_FLOAT_EQ(bike->accelBack, -1);
    EXPECT_FLOAT_EQ(bike->steerAmount, -0.5f);
    EXPECT_TRUE(bike->brake);
    EXPECT_TRUE(bike->shift);
}

// Built on the base fixture because BikeCameraTest would create a bike. The direct calls come
// before the first frame and must cope with having no target.
TEST_F(BikeExtrasTest, CameraWithoutABikeDoesNothing) {
    auto& cameraObject = eng::GameObject::create("Main Camera");
    cameraObject.transform().setPosition({1, 2, 3});
    auto& camera = cameraObject.addComponent<BikeCamera>();
    camera.RestBike();
    camera.BikeAccelForward(1);
    run(0.5f);
    EXPECT_EQ(cameraObject.transform().position(), Vector3(1, 2, 3));
}

}  // namespace
