#pragma once
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/support/engine_test.h"

namespace eng::test {

/// A fresh engine whose frames the test runs, 60 to the second unless told.
class TweenTest : public tj::test::EngineTest {
  protected:
    static constexpr float kFrame = 1.0f / 60;

    void frames(int count, float seconds = kFrame) {
        for (int i = 0; i < count; ++i) engine.runFrame(seconds);
    }
    Transform& object(Vector3 position = {}, std::string name = "Moved") {
        Transform& t = GameObject::create(std::move(name)).transform();
        t.setPosition(position);
        return t;
    }

    Engine engine;
};

}  // namespace eng::test
