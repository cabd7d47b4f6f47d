#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/process_services.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/platform/temp_directory.h"
#include "engine/serialize/scene_loader.h"
#include "engine/time/time.h"
#include "game/bike/bike_animation.h"
#include "game/bike/bike_control.h"
#include "game/state/save_data.h"
#include "game/state/world_scale.h"

/// The test track loaded in an engine of its own under the game's gravity, with the bike
/// ("Player") at the start, its own data folder and a fresh progress record. Input goes through the
/// virtual controls, time in headless frames of 1/60 s. Shared by the ride tests and the bike
/// benchmarks.
class RideFixture {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    RideFixture() {
        SaveData::Instance = std::make_unique<SaveData>();
        loadError_ = load();
    }
    RideFixture(const RideFixture&) = delete;
    RideFixture& operator=(const RideFixture&) = delete;

    /// Empty when the track and its bike are ready; otherwise what is missing.
    const std::string& loadError() const { return loadError_; }

    eng::VirtualControls& controls() { return eng::InputSystem::current().virtualControls(); }
    /// Holds the two axes (and the hand brake) from now on.
    void hold(float vertical, float horizontal = 0, bool handBrake = false) {
        controls().setAxis("Vertical", vertical);
        controls().setAxis("Horizontal", horizontal);
        controls().setButton("Jump", handBrake);
    }
    /// Runs headless frames for this many seconds; each frame calls check when given.
    void run(float seconds, const std::function<void()>& check = {}) {
        int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) {
            engine.runFrame(kFrame);
            if (check) check();
        }
    }
    /// Runs frames until the condition holds or the time is up; the seconds it took, or -1.
    float runUntil(float maxSeconds, const std::function<bool()>& done) {
        int frames = static_cast<int>(std::lround(maxSeconds / kFrame));
        for (int i = 1; i <= frames; ++i) {
            engine.runFrame(kFrame);
            if (done()) return static_cast<float>(i) * kFrame;
        }
        return -1;
    }
    std::int64_t steps() { return engine.system<eng::PhysicsWorld>().stepCount(); }
    eng::Transform& bikeTransform() { return bike->transform(); }
    eng::WheelCollider& wheel(int i) { return *bike->wheels[static_cast<std::size_t>(i)].collider; }
    bool bothWheelsDown() { return wheel(0).isGrounded() && wheel(1).isGrounded(); }
    bool anyWheelDown() { return wheel(0).isGrounded() || wheel(1).isGrounded(); }
    /// Signed roll of the bike's rigid body, degrees in (-180, 180].
    float roll() {
        float z = body->rotation().eulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    /// Crashes the bike as a thrown-off rider does: the rider's animation holds the crash flag
    /// for its rest time, and clears it on any frame the rider is back on the bike.
    void crash() {
        bike->crash = true;
        if (auto* rider = bike->getComponent<BikeAnimation>()) rider->timer = rider->RestTime;
    }
    /// Ends a crash at once, the rider back on the bike.
    void endCrash() {
        bike->crash = false;
        if (auto* rider = bike->getComponent<BikeAnimation>()) rider->timer = 0;
    }
    /// Puts the bike at rest at a pose.
    void place(eng::Vector3 position, eng::Vector3 eulerDegrees = {}) {
        body->setPosition(position);
        body->setRotation(eng::Quaternion::Euler(eulerDegrees));
        body->setVelocity({});
        body->setAngularVelocity({});
    }

    eng::TempDirectory data{"tidejump-ride"};
    tj::ProcessServices services{{.dataDir = data.path(),
                                  .echoLog = false,
                                  .contentRoot = std::string(TIDEJUMP_SOURCE_DIR) + "/content"}};
    eng::Engine engine;
    BikeControl* bike = nullptr;
    eng::Rigidbody* body = nullptr;

  private:
    /// Loads and activates the track and finds the bike; what went wrong, or empty.
    std::string load() {
        std::string error;
        engine.system<eng::PhysicsWorld>().setGravity({0, -WorldScale::Gravity, 0});
        auto scene = eng::SceneLoader::loadScene("scenes/test_track.json", "test_track", -1, error);
        if (!scene) return error;
        engine.activateScene(std::move(scene));
        eng::GameObject* player = eng::GameObject::find("Player");
        if (!player) return "the test track has no Player";
        bike = player->getComponent<BikeControl>();
        if (!bike) return "the Player has no BikeControl";
        body = player->getComponent<eng::Rigidbody>();
        if (!body) return "the Player has no Rigidbody";
        if (bike->wheels.size() != 2)
            return "the bike has " + std::to_string(bike->wheels.size()) + " wheels, not 2";
        return {};
    }

    std::string loadError_;
};
