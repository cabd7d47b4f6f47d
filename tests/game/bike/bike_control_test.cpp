// The bike controller as a component: its creation setup and what one physics step, one frame
// or one trigger does to it.
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/platform/device.h"
#include "engine/platform/log.h"
#include "engine/render/particle_system.h"
#include "engine/serialize/json_field_reader.h"
#include "engine/serialize/scene_loader.h"
#include "game/state/game_manager.h"
#include "game/state/kvx_save_load.h"
#include "game/state/world_scale.h"
#include "game/track/reset_manager.h"
#include "game/track/voice_over_controller.h"
#include "tests/support/ride_test.h"

namespace {

using eng::Vector3;

// Rides the bike on the test track and reads its state between physics steps. The rigid body's
// state is usually set just before a step, so that what is read afterwards comes from that step
// and not from the ride before it.
class BikeControlTest : public RideTest {
  protected:
    /// Runs frames until the next physics step has run (and the frame around it).
    void step() {
        // A frame can pass without a physics step, so the step counter decides when to stop, not
        // the number of frames. The frame with the step in it is finished before this returns.
        std::int64_t before = steps();
        while (steps() == before) engine.runFrame(kFrame);
    }
    /// Puts the bike high in the air, level and still, so that a step shows only the bike's
    /// own forces and gravity.
    void liftIntoTheAir(Vector3 velocity = {}) {
        // At a height of 30 the few steps of a test cannot bring the wheels back to the ground.
        // The velocity comes after the placement, so it is the one the next step starts from.
        place({0, 30, 0});
        body->setVelocity(velocity);
    }
    // Returns the collider on the visible wheel's own object. The WheelCollider in the wheel's
    // collider field sits on a separate child of the bike. Index 0 is the front wheel, 1 the rear.
    eng::Collider* solidWheel(int i) {
        return bike->wheels[static_cast<std::size_t>(i)]
            .wheel->gameObject()
            .getComponent<eng::Collider>();
    }
};

// Pins what creation derives: two child objects with fixed names, placed from the visible wheels
// and filled from the bike's settings. The order matters to the other tests: slot 0 steers and
// does not drive, slot 1 drives and does not steer.
TEST_F(BikeControlTest, CreationBuildsTwoConfiguredWheelCollidersInTheCentrePlane) {
    EXPECT_FALSE(bike->gearbox.NeutralGear) << "automatic gearbox";
    EXPECT_EQ(bike->gearbox.currentGear, 0);
    EXPECT_FALSE(bike->StopBoost);
    EXPECT_EQ(bike->myRigidbody.get(), body);
    const char* names[] = {"FrontWheelWheelCollider", "RearWheelWheelCollider"};
    for (int i = 0; i < 2; ++i) {
        const BikeControl::WheelComponent& w = bike->wheels[static_cast<std::size_t>(i)];
        eng::WheelCollider& c = *w.collider;
        EXPECT_EQ(c.gameObject().name(), names[i]);
        EXPECT_EQ(c.transform().parent(), &bikeTransform());
        // Sideways the collider is put at exactly 0 in the bike's space, while its z is taken over
        // from the wheel.
        EXPECT_FLOAT_EQ(c.transform().localPosition().x, 0);
        EXPECT_NEAR(c.transform().localPosition().z,
                    bikeTransform().inverseTransformPoint(w.wheel->position()).z, 1e-4);
        EXPECT_FLOAT_EQ(w.pos_y, c.transform().localPosition().y);
        EXPECT_FLOAT_EQ(c.suspensionDistance, bike->bikeWheels.setting.Distance);
        EXPECT_FLOAT_EQ(c.suspensionSpring.spring, bike->bikeSetting.springs);
        EXPECT_FLOAT_EQ(c.suspensionSpring.damper, bike->bikeSetting.dampers);
        EXPECT_FLOAT_EQ(c.radius, bike->bikeWheels.setting.Radius);
        EXPECT_FLOAT_EQ(c.mass, bike->bikeWheels.setting.Weight);
        // The friction curve points are fixed numbers, unlike the suspension, radius and weight
        // above, which follow the settings.
        EXPECT_FLOAT_EQ(c.forwardFriction.asymptoteValue, 0.5f);
        EXPECT_FLOAT_EQ(c.forwardFriction.extremumSlip, 0.4f);
        EXPECT_FLOAT_EQ(c.forwardFriction.asymptoteSlip, 0.8f);
        EXPECT_FLOAT_EQ(c.sidewaysFriction.asymptoteValue, 0.75f);
        EXPECT_FLOAT_EQ(c.sidewaysFriction.extremumSlip, 0.2f);
        EXPECT_FLOAT_EQ(c.sidewaysFriction.asymptoteSlip, 0.5f);
        EXPECT_EQ(w.drive, i == 1);
        EXPECT_FLOAT_EQ(w.maxSteer, i == 0 ? bike->bikeSetting.maxSteerAngle : 0);
    }
}

// The state is spread over modules such as the gearbox and the drivetrain, yet a scene file names
// it flat, as if it lay in the bike itself. Renaming a key in reflect would break loading such
// files, and this table would show it.
TEST_F(BikeControlTest, SceneFilesNameTheModuleStateAsTheBikesOwnFields) {
    BikeControl& b = *bike;
    const struct {
        const char* name;
        float value;
        // A reference, so the same table row supplies the value to write and, after reflect, the
        // field to check.
        const float& field;
    } floats[] = {
        {"shiftDelay", 1.5f, b.gearbox.shiftDelay},
        {"shiftTime", 0.5f, b.gearbox.shiftTime},
        {"powerShift", 42, b.powerShiftGauge.powerShift},
        {"motorRPM", 2500, b.drivetrain.motorRPM},
        {"wantedRPM", 3000, b.drivetrain.wantedRPM},
        {"curTorque", 90, b.drivetrain.curTorque},
        {"slip", 2, b.brakes.slip},
        {"w_rotate", 45, b.brakes.w_rotate},
        {"steer2", -10, b.attitude.steer2},
        {"MotorRotation", 12, b.attitude.MotorRotation},
        {"flipRotate", 180, b.attitude.flipRotate},
        {"Wheelie", 20, b.attitude.Wheelie},
        {"Pitch", 1.75f, b.enginePitch.Pitch},
        {"PitchDelay", 1.5f, b.enginePitch.PitchDelay},
    };
    const struct {
        const char* name;
        const bool& field;
    } flags[] = {{"NeutralGear", b.gearbox.NeutralGear},
                 {"shifting", b.powerShiftGauge.shifting},
                 {"shifmotor", b.powerShiftGauge.shifmotor},
                 {"Backward", b.drivetrain.Backward}};
    nlohmann::json fields = {{"currentGear", 3}};
    for (const auto& f : floats) fields[f.name] = f.value;
    // Each flag is sent as the opposite of its present value, so a flag that reflect leaves out
    // fails the test whatever its default is.
    for (const auto& f : flags) fields[f.name] = !f.field;
    // The expected values must be copied before reflect runs: the table holds references, and
    // negating them afterwards would compare against the changed flags.
    std::vector<bool> expectedFlags;
    for (const auto& f : flags) expectedFlags.push_back(!f.field);

    eng::JsonFieldReader reader(fields, "",
                                [](std::string_view) -> eng::GameObject* { return nullptr; }, {});
    b.reflect(reader);
    reader.finish();
    ASSERT_TRUE(reader.ok()) << reader.problemField() << ": " << reader.problem();
    EXPECT_EQ(b.gearbox.currentGear, 3);
    for (const auto& f : floats) EXPECT_FLOAT_EQ(f.field, f.value) << f.name;
    for (std::size_t i = 0; i < std::size(flags); ++i)
        EXPECT_EQ(flags[i].field, expectedFlags[i]) << flags[i].name;
}

// The pull is 10000 N for each wheel. With a mass of 200, for example, 20000 / 200 * 0.02 adds 2
// m/s downwards in one step, on top of gravity.
TEST_F(BikeControlTest, BothWheelsInTheAirPullTheBikeDownTwicePerStep) {
    liftIntoTheAir();
    step();  // the wheels learn they are in the air
    // Lifting again clears the speed gained in the first step, so the velocity read below is the
    // gain of a single step.
    liftIntoTheAir();
    step();
    EXPECT_EQ(body->centerOfMass(), Vector3(0, 0.2f, 0));
    EXPECT_FLOAT_EQ(body->angularDrag(), 1);
    // Gravity plus 2 x 10000 N for one step of 0.02 s.
    float expected = -(WorldScale::Gravity + 20000 / body->mass()) * 0.02f;
    EXPECT_NEAR(body->velocity().y, expected, 0.02f);
    EXPECT_FALSE(bike->grounded);
    // With no ground under it, a wheel's axle drops below its start height by the whole suspension
    // distance.
    for (auto& w : bike->wheels)
        EXPECT_NEAR(w.axle->localPosition().y, w.startPos.y - bike->bikeWheels.setting.Distance,
                    1e-5)
            << "axle hangs at full travel";
}

// The factor is applied to the velocity itself, once per step: 9.9 becomes 9.9 * 1.05 = 10.395 and
// 44 becomes 44 * 1.015 = 44.66. At exactly 10 and at 50 the boost adds nothing, which pins the
// edge of the low band.
TEST_F(BikeControlTest, BoostMultipliesTheVelocityBySpeedBand) {
    const struct { float speed, factor; } cases[] = {{9.9f, 1.05f}, {10, 1}, {44, 1.015f}, {50, 1}};
    for (const auto& c : cases) {
        liftIntoTheAir({0, 0, c.speed});
        // This step runs without boost at the tested speed. The second lift then restores the
        // exact velocity, so the next step shows the boost alone.
        step();
        liftIntoTheAir({0, 0, c.speed});
        bike->isboost = true;
        step();
        EXPECT_NEAR(body->velocity().z, c.speed * c.factor, 1e-3) << c.speed;
        // Boost also forces the throttle to 1, but only in the bands where it multiplies the
        // velocity.
        EXPECT_FLOAT_EQ(bike->accel, c.factor != 1 ? 1.0f : 0.0f) << c.speed;
        bike->isboost = false;
    }
    step();
    EXPECT_FLOAT_EQ(bike->bikeSounds.nitro->volume(), 0) << "no boost, no nitro";
}

TEST_F(BikeControlTest, HandBrakeWithThrottleBrakesTheRearOnlyAndRaisesSlip) {
    run(1);  // settle on the ground
    // The arguments are throttle, steering and hand brake, so the bike is told to drive and to
    // brake at once.
    hold(1, 0, true);
    // A marker value: if it survives the step, nothing wrote to the front brake.
    bike->wheels[0].collider->brakeTorque = 123;
    float slipBefore = bike->brakes.slip;
    step();
    EXPECT_FLOAT_EQ(wheel(1).brakeTorque, 160000);
    EXPECT_FLOAT_EQ(wheel(0).brakeTorque, 123) << "front keeps its brake torque";
    EXPECT_GT(bike->brakes.slip, slipBefore);
    EXPECT_FLOAT_EQ(body->drag(), 1);
    // Grip is the configured stiffness divided by the slip, so a slip of 2 would halve it. The
    // raised slip is what lets the rear slide.
    EXPECT_FLOAT_EQ(wheel(1).forwardFriction.stiffness,
                    bike->bikeSetting.stiffness / bike->brakes.slip);
    EXPECT_FLOAT_EQ(wheel(1).motorTorque, 0);
}

// Two seconds of throttle first give the bike some speed. With the throttle released, both wheels
// get a light brake of 3000, far below the 160000 of the hand brake, and the drag goes back to 0.
TEST_F(BikeControlTest, ReleasingEverythingGivesEngineBraking) {
    hold(1);
    run(2);
    hold(0);
    step();
    EXPECT_FLOAT_EQ(wheel(0).brakeTorque, 3000);
    EXPECT_FLOAT_EQ(wheel(1).brakeTorque, 3000);
    EXPECT_FLOAT_EQ(body->drag(), 0);
    EXPECT_FLOAT_EQ(wheel(1).motorTorque, 0);
}

// While riding, the wheel colliders carry the bike and the solid ones are off; a crash swaps them.
// Roll is frozen during the ride and must be freed for the bike to tumble.
TEST_F(BikeControlTest, CrashFreesTheBodyAndSwapsWheelCollidersForSolidWheels) {
    run(0.5f);
    EXPECT_EQ(body->constraints(), eng::RigidbodyConstraints::FreezeRotationZ);
    EXPECT_FALSE(solidWheel(0)->enabled());
    crash();
    step();
    EXPECT_EQ(body->constraints(), eng::RigidbodyConstraints::None);
    // Centred by the crash, then raised by the airborne rule: the wheel colliders are off.
    EXPECT_EQ(body->centerOfMass(), Vector3(0, 0.2f, 0));
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(wheel(i).enabled());
        EXPECT_TRUE(solidWheel(i)->enabled());
    }
    // The lean is a rotation of the main body part relative to the bike, and the crash clears it.
    EXPECT_EQ(bike->bikeSetting.MainBody->localRotation(), eng::Quaternion::identity());
    // The swap has to work in both directions, or a bike put back on the track would have no
    // working suspension.
    endCrash();
    step();
    EXPECT_TRUE(wheel(0).enabled());
    EXPECT_FALSE(solidWheel(0)->enabled());
}

// Half a second without input leaves the automatic gearbox in gear 0, which the ASSERT makes sure
// of before the volumes are read.
TEST_F(BikeControlTest, AtIdleTheIdleAndLowLoopsPlayAtAQuarter) {
    run(0.5f);
    ASSERT_EQ(bike->gearbox.currentGear, 0);
    EXPECT_FLOAT_EQ(bike->bikeSounds.IdleEngine->volume(), 0.25f);
    EXPECT_FLOAT_EQ(bike->bikeSounds.LowEngine->volume(), 0.25f);
    EXPECT_FLOAT_EQ(bike->bikeSounds.HighEngine->pitch(), 1) << "pitch untouched at idle";
}

// A raised Wheelie value overrides the contact that the physics still reports: the front axle
// hangs at full travel although the wheel touches the ground. The downward pull stays off, because
// it needs both wheels in the air.
TEST_F(BikeControlTest, WheelieIgnoresTheFrontContact) {
    run(1);
    ASSERT_TRUE(wheel(0).isGrounded());
    bike->attitude.Wheelie = 10;  // lowered by 1.3 a frame, so still up at the next step
    step();
    // Guards the premise: had the value already run down to 0, the front contact would count again
    // and the checks below would mean nothing.
    ASSERT_GT(bike->attitude.Wheelie, 0);
    const auto& front = bike->wheels[0];
    EXPECT_NEAR(front.axle->localPosition().y, front.startPos.y - bike->bikeWheels.setting.Distance,
                1e-5);
    EXPECT_TRUE(bike->grounded) << "the rear wheel decides";
    EXPECT_EQ(body->centerOfMass(), bike->bikeSetting.shiftCentre) << "no airborne pull";
}

TEST_F(BikeControlTest, SkidMarkEmittersFollowTheGroundContact) {
    run(1);
    // Searches the wheel collider's object by type name and gives null when no emitter is
    // attached, so the result is asserted before its first use.
    auto emitter = [&](int i) -> eng::Component* {
        for (const auto& c : wheel(i).gameObject().components())
            if (c->typeName() == "WheelSkidmarks") return c.get();
        return nullptr;
    };
    ASSERT_TRUE(emitter(0) && emitter(1)) << "attached by the scene's skid marks";
    EXPECT_TRUE(emitter(0)->enabled());
    EXPECT_TRUE(emitter(1)->enabled());
    liftIntoTheAir();
    // Two steps, because the first one may still act on the ground contact found before the lift.
    step();
    step();
    EXPECT_FALSE(emitter(0)->enabled());
    EXPECT_FALSE(emitter(1)->enabled());
}

TEST_F(BikeControlTest, AWheelInTheAirSwitchesOffTheEffectItsSlotHolds) {
    run(1);  // the bike's own effects are created on the ground
    // Effects put in the slots later (or set in the scene) are switched off the same way.
    eng::ParticleSystem* effects[2];
    // Emission is turned on by hand, so finding it off later proves that the bike did it. The bike
    // must go by what the slot holds now, not by the effects it created itself.
    for (int i = 0; i < 2; ++i) {
        eng::GameObject& effect = eng::GameObject::create("SlotEffect");
        effects[i] = &effect.addComponent<eng::ParticleSystem>();
        effects[i]->emissionEnabled = true;
        bike->Particle[static_cast<std::size_t>(i)] = &effect;
    }
    liftIntoTheAir();
    step();
    step();
    EXPECT_FALSE(effects[0]->emissionEnabled);
    EXPECT_FALSE(effects[1]->emissionEnabled);
}

// Gear 0 stands for both neutral and reverse, and NeutralGear tells them apart. The path is
// neutral (0, true), first (1, false), back to neutral (0, true), then reverse (0, false).
TEST_F(BikeControlTest, ManualGearKeysShiftThroughNeutral) {
    bike->bikeSetting.automaticGear = false;
    bike->gearbox.NeutralGear = true;
    run(1.1f);
    eng::InputSystem& input = eng::InputSystem::current();
    // The key is down for one frame, so it counts as one press. The 1.1 s afterwards keep the
    // shifts apart, as does the wait before the first press.
    auto press = [&](eng::Key key) {
        input.setKey(key, true);
        engine.runFrame(kFrame);
        input.setKey(key, false);
        run(1.1f);
    };
    press(eng::Key::PageUp);
    EXPECT_EQ(bike->gearbox.currentGear, 1);
    EXPECT_FALSE(bike->gearbox.NeutralGear);
    press(eng::Key::PageDown);
    EXPECT_EQ(bike->gearbox.currentGear, 0);
    EXPECT_TRUE(bike->gearbox.NeutralGear);
    press(eng::Key::PageDown);
    EXPECT_EQ(bike->gearbox.currentGear, 0);
    EXPECT_FALSE(bike->gearbox.NeutralGear) << "reverse";
}

// Both pedals are held at first; once the forward one is cleared, the back pedal's -1 turns the
// throttle negative. Steering gains 0.07 per step towards the requested 1, so two steps give 0.14.
TEST_F(BikeControlTest, TouchModeTakesTheForwardPedalFirstAndSteersSlowly) {
    bike->controlMode = ControlMode::touch;
    bike->accelFwd = 0.7f;
    bike->accelBack = -1;
    bike->steerAmount = 1;
    step();
    EXPECT_FLOAT_EQ(bike->steer, 0.07f);
    bike->accelFwd = 0;
    step();
    EXPECT_LT(bike->accel, 0) << "the back pedal takes over";
    EXPECT_FLOAT_EQ(bike->steer, 0.14f);
}

TEST_F(BikeControlTest, CrashBlocksSimpleInput) {
    hold(1, 1, true);
    controls().setKey(eng::Key::LeftShift, true);
    run(0.5f);
    // Shows that the held keys reached the bike before the crash; otherwise the zeros below would
    // prove nothing. The keys stay down throughout.
    EXPECT_GT(bike->steer, 0);
    crash();
    step();
    EXPECT_FLOAT_EQ(bike->steer, 0);
    EXPECT_FALSE(bike->brake);
    EXPECT_FALSE(bike->shift);
}

// The lookup is delayed, so there is no respawn point in the first two seconds. Enabling the bike
// again starts a new delay, and when it ends the first position replaces a checkpoint reached in
// the meantime.
TEST_F(BikeControlTest, FirstCheckpointIsFoundTwoSecondsAfterEveryEnable) {
    eng::GameObject* first = eng::GameObject::find("FirstPosition");
    run(1.9f);
    EXPECT_FALSE(bike->ResetPosition);
    run(0.2f);
    EXPECT_EQ(bike->ResetPosition.get(), first);
    eng::GameObject* checkpoint = eng::GameObject::find("CheckPoint1");
    bike->ResetPosition = checkpoint;
    bike->setEnabled(false);
    bike->setEnabled(true);
    run(1.9f);
    EXPECT_EQ(bike->ResetPosition.get(), checkpoint);
    run(0.2f);
    EXPECT_EQ(bike->ResetPosition.get(), first);
}

// The trigger handler is called directly, without riding through the checkpoint. Deactivating the
// checkpoint object is what makes it work only once.
TEST_F(BikeControlTest, CheckpointBecomesTheRespawnPointAndIsUsedOnce) {
    eng::GameObject* checkpoint = eng::GameObject::find("CheckPoint1");
    ASSERT_TRUE(checkpoint);
    auto* resets = eng::GameObject::find("GameManager")->getComponent<ResetManager>();
    // Both counters are compared with their values from before the trigger, so earlier calls do
    // not disturb the test.
    int vibrations = eng::Device::vibrationCount();
    int voiceOvers = VoiceOverController::instance->checkPointCalls();
    bike->onTriggerEnter(*checkpoint->getComponent<eng::Collider>());
    EXPECT_EQ(bike->ResetPosition.get(), checkpoint);
    EXPECT_FALSE(checkpoint->activeSelf());
    EXPECT_EQ(resets->checkPointsShown(), 1);
    EXPECT_TRUE(eng::GameObject::find("Canvas/CheckPointText"));
    EXPECT_EQ(eng::Device::vibrationCount(), vibrations + 1);
    EXPECT_EQ(VoiceOverController::instance->checkPointCalls(), voiceOvers + 1);
    EXPECT_TRUE(eng::GameObject::find("CheckPointEffect")) << "effect spawned";
    run(1.6f);
    EXPECT_FALSE(eng::GameObject::find("Canvas/CheckPointText")) << "label hidden after 1.5 s";
}

// A star pays 300, so 100 coins become 400 and then 700. The second star must not restart the
// timer of the notice: it is checked at 4.05 s after the first star, when a restarted timer would
// have almost two seconds left.
TEST_F(BikeControlTest, TwoStarsTwoSecondsApartPayTwiceAndTheNoticeHidesFourSecondsAfterTheFirst) {
    auto* star1 = eng::GameObject::find("Star1");
    auto* star2 = eng::GameObject::find("Star2");
    SaveData::Instance->Coins = 100;
    bike->onTriggerEnter(*star1->getComponent<eng::Collider>());
    EXPECT_EQ(SaveData::Instance->Coins, 400);
    EXPECT_FALSE(star1->activeSelf());
    EXPECT_TRUE(bike->StarCollected->activeSelf());
    EXPECT_GE(bike->StarSound->getComponent<eng::AudioSource>()->oneShotCount(), 1);
    run(2);
    bike->onTriggerEnter(*star2->getComponent<eng::Collider>());
    EXPECT_EQ(SaveData::Instance->Coins, 700);
    run(2.05f);
    EXPECT_FALSE(bike->StarCollected->activeSelf()) << "hidden 4 s after the first star";
    // What reached the file.
    SaveData::Instance = std::make_unique<SaveData>();
    // The object in memory was just replaced by a new one, so the 700 coins can only come from the
    // saved file.
    KVX_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Coins, 700);
}

TEST_F(BikeControlTest, StarBeforeTheRunStartsIsCollectedButPaysNothingAndStartsNothing) {
    // Without a save object there is nowhere to book coins. The star must still disappear and show
    // its notice, and the handler must not create the save data itself.
    SaveData::Instance.reset();
    GameManager& game = GameManager::Instance();
    ASSERT_FALSE(game.Initialized) << "no run is started on the test track by itself";
    eng::LogCapture log;
    auto* star1 = eng::GameObject::find("Star1");
    bike->onTriggerEnter(*star1->getComponent<eng::Collider>());
    EXPECT_FALSE(star1->activeSelf());
    EXPECT_TRUE(bike->StarCollected->activeSelf());
    EXPECT_FALSE(SaveData::Instance) << "the bike does not start the run";
    EXPECT_FALSE(game.Initialized);
    EXPECT_FALSE(std::filesystem::exists(data.path() / "SavedGame.json")) << "nothing saved";
    EXPECT_TRUE(log.contains("before the run started", eng::LogLevel::Error));

    // The second star is used because the first is already inactive. It leaves exactly 300 coins,
    // so the early star was not paid later either.
    game.StartRun();
    bike->onTriggerEnter(*eng::GameObject::find("Star2")->getComponent<eng::Collider>());
    EXPECT_EQ(SaveData::Instance->Coins, 300) << "a star of a started run pays";
}

TEST_F(BikeControlTest, RotatorAnimatorIsSlowed) {
    // The object has only this name, an animator and a trigger collider, so that is all the bike
    // has to recognise it by.
    eng::GameObject& rotator = eng::GameObject::create("Rotator");
    auto& animator = rotator.addComponent<eng::Animator>();
    auto& trigger = rotator.addComponent<eng::BoxCollider>();
    trigger.setIsTrigger(true);
    bike->onTriggerEnter(trigger);
    EXPECT_FLOAT_EQ(animator.speed(), 0.6f);
}

TEST_F(BikeControlTest, CollisionStartPlaysTheCrashSound) {
    place({0, 2, 0}, {0, 0, 90});
    crash();
    // The crash state alone is silent; the sound waits until the falling bike touches something.
    EXPECT_FALSE(bike->bikeSounds.lowCrash->isPlaying());
    EXPECT_GT(runUntil(1.5f, [&] { return bike->bikeSounds.lowCrash->isPlaying(); }), 0);
}

TEST_F(BikeControlTest, UprightResetNeedsTwoSecondsTippedOverAndSlow) {
    crash();  // keeps the roll correction out of the way
    // The bike's own reset alone: the scene's 3 s poll would add its frames to the count.
    eng::GameObject::find("GameManager")->getComponent<ResetManager>()->cancelInvoke("ResetPlayer");
    place({0, 0.5f, 0}, {0, 30, 90});
    // The reset raises the bike by 3, from about 0.5 to 3.5, so passing 2.5 can be told apart from
    // a bounce.
    float lifted = runUntil(3, [&] { return bikeTransform().position().y > 2.5f; });
    EXPECT_GT(lifted, 2.0f);
    EXPECT_LT(lifted, 2.1f);
    // Only the roll is cleared. The heading of 30 degrees is kept, so the bike goes on facing the
    // same way.
    EXPECT_NEAR(bikeTransform().eulerAngles().z, 0, 1e-3);
    EXPECT_NEAR(bikeTransform().eulerAngles().y, 30, 1);
    EXPECT_FLOAT_EQ(bike->resetTime, 0);
}

// The timer pauses while the bike is upright and does not start over. If 1.45 s have been counted
// before the break, the reset comes about 0.55 s after the bike tips over again.
TEST_F(BikeControlTest, UprightResetTimeAccumulatesAcrossInterruptions) {
    crash();
    place({0, 0.5f, 0}, {0, 0, 90});
    run(1.5f);
    float accumulated = bike->resetTime;
    EXPECT_GT(accumulated, 1.3f);
    place({0, 0.7f, 0});
    run(1);
    EXPECT_FLOAT_EQ(bike->resetTime, accumulated) << "kept while upright";
    place({0, 0.5f, 0}, {0, 0, 90});
    float lifted = runUntil(1, [&] { return bikeTransform().position().y > 2.5f; });
    EXPECT_NEAR(lifted, 2 - accumulated, 0.1f);
}

TEST_F(BikeControlTest, NoUprightResetWhenFastKinematicOrWithinSixtyDegrees) {
    engine.runFrame(kFrame);  // gives the frame time the resets count
    struct Case {
        const char* what;
        float roll;
        bool kinematic;
        float speed;
        bool resets;
    };
    // The limits themselves do not reset: exactly 60 and 300 degrees count as upright enough, and
    // exactly 5 as too fast, while 4.9 still resets.
    const Case cases[] = {{"on its side", 90, false, 4.9f, true},
                          {"60 degrees", 60, false, 0, false},
                          {"300 degrees", 300, false, 0, false},
                          {"kinematic", 90, true, 0, false},
                          {"speed 5", 90, false, 5, false}};
    for (const auto& c : cases) {
        place({0, 0.5f, 0}, {0, 0, c.roll});
        body->setIsKinematic(c.kinematic);
        bike->resetTime = 0;
        bike->speed = c.speed;
        // No frame runs inside the loop, so physics cannot move the bike or measure its speed
        // anew. Every call counts the same last frame time, and the first case proves that 150 of
        // them are enough.
        for (int frame = 0; frame < 150; ++frame) bike->AutoResetBike();
        EXPECT_EQ(bikeTransform().position().y > 3, c.resets) << c.what;
        body->setIsKinematic(false);
    }
}

// Without any waiting time, a call lifts from 0.5 to 3.5. If the second call ignored that the bike
// is upright, it would end at 6.5.
TEST_F(BikeControlTest, ImmediateResetLiftsAndRightsATippedBike) {
    place({0, 0.5f, 0}, {0, 45, 100});
    bike->ResetPlayer();
    EXPECT_NEAR(bikeTransform().position().y, 3.5f, 1e-3);
    EXPECT_NEAR(bikeTransform().eulerAngles().z, 0, 1e-3);
    bike->ResetPlayer();
    EXPECT_NEAR(bikeTransform().position().y, 3.5f, 1e-3) << "upright: nothing to do";
}

// The parameter is a pair: the roll set at the start and the roll expected afterwards, both in
// degrees.
class BikeRollTest : public BikeControlTest,
                     public ::testing::WithParamInterface<std::pair<float, float>> {};

TEST_P(BikeRollTest, RollIsForcedToUprightOrUpsideDown) {
    auto [roll, expected] = GetParam();
    place({0, 30, 0}, {0, 0, roll});
    engine.runFrame(kFrame);  // the frame asks for the corrected rotation
    // The order matters: the frame only requests the rotation, and the physics step carries it
    // out.
    step();
    float z = bikeTransform().eulerAngles().z;
    // Adding 360 before fmod brings a negative angle into the positive range, so -180 is compared
    // as 180.
    EXPECT_NEAR(std::fmod(z + 360, 360), expected, 0.5f);
    EXPECT_FLOAT_EQ(bike->attitude.flipRotate, expected);
}

// The roll snaps to the nearer of the two positions: 80 and 300, which is 60 the other way, go to
// 0, while 100 goes to 180.
INSTANTIATE_TEST_SUITE_P(Rolls, BikeRollTest,
                         ::testing::Values(std::pair{80.0f, 0.0f}, std::pair{100.0f, 180.0f},
                                           std::pair{300.0f, 0.0f}));

// Steering without throttle keeps the speed near 0, so the lean stays near 0 too. The handlebar
// angle does not depend on speed and goes negative for positive steering.
TEST_F(BikeControlTest, BodyLeansWithSteeringOnlyAtSpeed) {
    run(1);
    hold(0, 1);
    run(0.5f);
    ASSERT_LT(bike->speed, 0.5f);
    EXPECT_NEAR(bike->attitude.MotorRotation, 0, 0.3f) << "standing still";
    EXPECT_LT(bike->attitude.steer2, -20) << "but the handlebar turns";
    Vector3 bar = bike->bikeSetting.bikeSteer->localEulerAngles();
    EXPECT_GT(std::fmod(bar.y + 360, 360), 0);
}

}  // namespace
