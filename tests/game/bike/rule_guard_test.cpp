// Rules of the bike's physics step that a broken line could lose without the bike riding any
// differently in the other tests: brake lights, steering smoothing, the airborne pull, a crashed
// bike's angular drag, the skid sound, and a star's coins at the top of the balance. Each runs on
// a bike built in code, nothing of the bike prefab.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/light.h"
#include "engine/serialize/prefab.h"
#include "engine/time/time.h"
#include "game/bike/bike_control.h"
#include "game/state/game_keys.h"
#include "game/state/kvx_save_load.h"
#include "game/state/save_data.h"
#include "tests/support/engine_test.h"

namespace {

using eng::Vector3;

/// A bike of 200 kg on two wheels 1.2 m apart, with one brake light and a surface effect for
/// "street" ground, standing (or floating) wherever the test puts it. Time runs in whole physics
/// steps.
class SmallBikeTest : public tj::test::EngineTest {
  protected:
    /// Height of the bike's origin that rests its wheels on ground whose top is at y = 0.
    static constexpr float kRideHeight = 0.6f;

    SmallBikeTest() {
        SaveData::Instance = std::make_unique<SaveData>();
        eng::GameObject& root = eng::GameObject::create("Player");
        root.setActive(false);
        root.transform().setPosition({0, kRideHeight, 0});
        body = &root.addComponent<eng::Rigidbody>();
        body->setMass(200);
        root.addComponent<eng::BoxCollider>().setSize({0.3f, 0.3f, 1.2f});
        eng::Transform& frontAxle = child(root.transform(), "FrontAxle", {0, -0.15f, 0.6f});
        eng::Transform& rearAxle = child(root.transform(), "RearAxle", {0, -0.15f, -0.6f});
        light = &child(root.transform(), "BrakeLight", {0, 0.2f, -0.6f})
                     .gameObject()
                     .addComponent<eng::Light>();

        bike = &root.addComponent<BikeControl>();
        bike->activeControl = true;
        BikeControl::ConnectWheel& wheels = bike->bikeWheels.wheels;
        wheels.wheelFront = &child(frontAxle, "FrontWheel", {});
        wheels.wheelBack = &child(rearAxle, "RearWheel", {});
        wheels.AxleFront = &frontAxle;
        wheels.AxleBack = &rearAxle;
        bike->bikeLights.brakeLights = {light};
        std::string error;
        bike->bikeParticles.brakeParticlePrefab = {"dust",
                                                   eng::Prefab::fromText(kDust, "dust", error)};
        BikeControl::HitGround street;
        street.brakeSound = clip("skid");
        street.groundSound = clip("roll");
        bike->bikeSetting.hitGround = {street};
        root.setActive(true);
    }

    /// Flat street ground, its top at y = 0, from fromZ to toZ along the bike's length.
    void ground(float fromZ = -100, float toZ = 100) {
        eng::GameObject& g = eng::GameObject::create("Ground");
        g.setTag(std::string(SceneTags::Street));
        g.transform().setPosition({0, -0.5f, (fromZ + toZ) / 2});
        g.addComponent<eng::BoxCollider>().setSize({200, 1, toZ - fromZ});
    }
    /// Puts the bike at a height, level, moving at velocity.
    void place(float height, Vector3 velocity = {}) {
        body->setPosition({0, height, 0});
        body->setRotation(eng::Quaternion::identity());
        body->setVelocity(velocity);
        body->setAngularVelocity({});
    }
    /// Runs one physics step (the bike's step, then the world's).
    void step() {
        const auto before = engine.system<eng::PhysicsWorld>().stepCount();
        engine.runFrame(eng::TimeState::kFixedStep);
        ASSERT_EQ(engine.system<eng::PhysicsWorld>().stepCount(), before + 1);
    }
    void hold(float vertical, float horizontal = 0, bool handBrake = false) {
        auto& controls = eng::InputSystem::current().virtualControls();
        controls.setAxis("Vertical", vertical);
        controls.setAxis("Horizontal", horizontal);
        controls.setButton("Jump", handBrake);
    }
    /// The surface effect's sound of wheel i (0 front, 1 rear); nullptr before its first contact.
    eng::AudioSource* wheelSound(int i) {
        eng::GameObject* effect = bike->Particle[static_cast<std::size_t>(i)].get();
        return effect ? effect->getComponent<eng::AudioSource>() : nullptr;
    }

    eng::Engine engine;
    eng::Rigidbody* body = nullptr;
    eng::Light* light = nullptr;
    BikeControl* bike = nullptr;

  private:
    static constexpr const char* kDust =
        R"({ "objects": [ { "name": "Dust", "components": [ { "type": "ParticleSystem" } ] } ] })";

    static eng::Transform& child(eng::Transform& parent, const std::string& name, Vector3 local) {
        eng::GameObject& g = eng::GameObject::create(name);
        g.transform().setParent(&parent, false);
        g.transform().setLocalPosition(local);
        return g.transform();
    }
    static eng::AssetRef<eng::AudioClip> clip(const std::string& name) {
        return {name,
                eng::AudioClip::fromSamples(name, 1, 22050, std::vector<std::int16_t>(22050))};
    }
};

TEST_F(SmallBikeTest, BrakeLightsGlowWhenBrakingOrStillAndFadeWhileRiding) {
    const struct {
        float speed, vertical, before, after;
    } cases[] = {
        {0, 0, 0, 0.8f},     // standing: a tenth of the way up to 8
        {0.5f, 1, 0, 0.8f},  // below 1, throttle or not
        {10, -1, 0, 0.8f},   // back pedal at speed
        {10, -1, 8, 8},      // full stays full
        {1, 0, 8, 7.2f},     // from 1 on, riding: a tenth of the way down to 0
        {10, 1, 5, 4.5f},
    };
    for (const auto& c : cases) {
        place(30, {0, 0, c.speed});
        hold(c.vertical);
        light->intensity = c.before;
        step();
        EXPECT_NEAR(light->intensity, c.after, 1e-4f) << c.speed << " " << c.vertical;
    }
}

TEST_F(SmallBikeTest, SteeringFollowsTheStickATenthPerStep) {
    const struct {
        float horizontal;
        int steps;
        float steer;
    } sequence[] = {{1, 1, 0.1f}, {1, 1, 0.2f},  {1, 3, 0.5f}, {1, 5, 1},
                    {1, 1, 1},    {-1, 1, 0.9f}, {-1, 19, -1}, {0, 4, -0.6f}};
    for (const auto& s : sequence) {
        hold(0, s.horizontal);
        for (int i = 0; i < s.steps; ++i) {
            place(30);
            step();
        }
        EXPECT_NEAR(bike->steer, s.steer, 1e-4f) << s.horizontal << " for " << s.steps;
    }
}

struct LedgeCase {
    const char* wheelDown;
    /// Where the ground runs along the bike's length: under one of its wheels only.
    float fromZ, toZ;
};

class AirbornePullTest : public SmallBikeTest, public ::testing::WithParamInterface<LedgeCase> {};

TEST_P(AirbornePullTest, OneWheelOnTheGroundGetsNoAirbornePull) {
    ground(GetParam().fromZ, GetParam().toZ);
    step();  // the wheels find the ground
    place(kRideHeight);
    step();
    ASSERT_NE(bike->wheels[0].collider->isGrounded(), bike->wheels[1].collider->isGrounded());
    EXPECT_EQ(body->centerOfMass(), bike->bikeSetting.shiftCentre);
    EXPECT_FLOAT_EQ(body->angularDrag(), 10);
    // 10000 N on 200 kg would take 1 m/s in a step of 0.02 s.
    EXPECT_GT(body->velocity().y, -0.5f);
}

INSTANTIATE_TEST_SUITE_P(Ledges, AirbornePullTest,
                         ::testing::Values(LedgeCase{"rear", -10, 0}, LedgeCase{"front", 0, 10}),
                         [](const auto& info) { return std::string(info.param.wheelDown); });

// The wheel colliders of a crashed bike are off, so it counts as in the air wherever it lies.
TEST_F(SmallBikeTest, ACrashedBikeTumblesWithTheAngularDragOfTheAir) {
    ground();
    for (int i = 0; i < 10; ++i) step();
    ASSERT_TRUE(bike->wheels[1].collider->isGrounded());
    ASSERT_FLOAT_EQ(body->angularDrag(), 10);
    bike->crash = true;
    for (int i = 0; i < 25; ++i) {
        step();
        EXPECT_FLOAT_EQ(body->angularDrag(), 1) << "step " << i;
    }
    bike->crash = false;
    place(kRideHeight);
    step();
    step();
    EXPECT_TRUE(bike->wheels[1].collider->isGrounded());
    EXPECT_FLOAT_EQ(body->angularDrag(), 10);
}

struct SkidCase {
    const char* name;
    Vector3 velocity;
    float vertical;
    bool handBrake;
    /// Whether each wheel (front, rear) plays the skid sound, and at what volume.
    bool frontSkids, rearSkids;
    float volume;
};

class SkidSoundTest : public SmallBikeTest, public ::testing::WithParamInterface<SkidCase> {};

TEST_P(SkidSoundTest, SkidsAtSpeedWithTheHandBrakeOrSideways) {
    const SkidCase& c = GetParam();
    ground();
    for (int i = 0; i < 10; ++i) step();  // the surface effects are made at the first contact
    // Riding forwards in first gear, so that the back pedal brakes instead of reversing.
    bike->gearbox.currentGear = 1;
    bike->drivetrain.Backward = false;
    hold(c.vertical, 0, c.handBrake);
    for (int i = 0; i < 2; ++i) {  // the second step sees the slip of the first
        place(kRideHeight, c.velocity);
        step();
    }
    const bool skids[] = {c.frontSkids, c.rearSkids};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "front" : "rear");
        eng::AudioSource* sound = wheelSound(i);
        ASSERT_TRUE(sound);
        bool skidding = sound->isPlaying() && sound->clip().path() == "skid";
        EXPECT_EQ(skidding, skids[i])
            << "playing " << sound->isPlaying() << " " << sound->clip().path();
        if (skids[i]) {
            EXPECT_NEAR(sound->volume(), c.volume, 1e-4f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkidSoundTest,
    ::testing::Values(
        SkidCase{"hand_brake_at_30", {0, 0, 30}, 0, true, false, true, 0.5f},
        SkidCase{"hand_brake_and_back_pedal_at_30", {0, 0, 30}, -1, true, true, true, 0.5f},
        SkidCase{"hand_brake_at_a_walk", {0, 0, 0.9f}, 0, true, false, false, 0},
        SkidCase{"sliding_sideways_at_12", {12, 0, 0}, 0, false, false, true, 0.2f},
        SkidCase{"rolling_at_30", {0, 0, 30}, 0, false, false, false, 0},
        SkidCase{"back_pedal_at_30", {0, 0, 30}, -1, false, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmallBikeTest, AStarAtTheTopOfTheBalanceHoldsItAtTheLargestBalance) {
    eng::GameObject& star = eng::GameObject::create("Star1");
    star.setTag(std::string(SceneTags::Star));
    auto& trigger = star.addComponent<eng::BoxCollider>();
    trigger.setIsTrigger(true);
    SaveData::Instance->Coins = 2147483600;
    bike->onTriggerEnter(trigger);
    EXPECT_EQ(SaveData::Instance->Coins, std::numeric_limits<int>::max());

    SaveData::Instance = std::make_unique<SaveData>();
    KVX_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Coins, std::numeric_limits<int>::max()) << "what was saved";
}

}  // namespace
