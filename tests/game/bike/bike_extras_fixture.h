#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
#include "game/bike/bike_control.h"
#include "tests/support/engine_test.h"

namespace tj::test {

/// A fresh engine for the bike's companions (camera, rider, skid marks, extras), with helpers
/// that build a floating bike and flat ground in one line.
class BikeExtrasTest : public tj::test::EngineTest {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void frame(float seconds = kFrame) { engine.runFrame(seconds); }
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) frame();
    }

    /// A bike object (named "Player" unless told) with a weightless rigid body and a
    /// BikeControl that has no wheels, so it never drives: tests set its fields directly.
    BikeControl& makeBike(const std::string& name = "Player") {
        eng::GameObject& g = eng::GameObject::create(name);
        auto& body = g.addComponent<eng::Rigidbody>();
        body.setUseGravity(false);
        return g.addComponent<BikeControl>();
    }

    /// A static box whose top face lies at y = 0, centred on the origin.
    eng::GameObject& makeGround(float size = 200, const std::string& name = "Ground") {
        eng::GameObject& g = eng::GameObject::create(name);
        g.transform().setPosition({0, -0.5f, 0});
        g.addComponent<eng::BoxCollider>().setSize({size, 1, size});
        return g;
    }

    eng::Engine engine;
    eng::LogCapture log;
};

}  // namespace tj::test
