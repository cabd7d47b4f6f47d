#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/log.h"
#include "engine/time/time.h"
#include "tests/support/engine_test.h"

namespace tj::test {

/// An engine with scenery built in code; the tests hand trigger contacts to the components
/// themselves, as the physics step would.
class TrackTest : public EngineTest {
  protected:
    static constexpr float kFrame = 0.0625f;  // exact in binary: scaled time adds up exactly

    void frames(int count) {
        for (int i = 0; i < count; ++i) engine.runFrame(kFrame);
    }
    eng::GameObject& place(const std::string& name, eng::Vector3 position,
                           eng::GameObject* parent = nullptr) {
        eng::GameObject& object = eng::GameObject::create(name);
        if (parent) object.transform().setParent(&parent->transform());
        object.transform().setPosition(position);
        return object;
    }
    /// A collider with this tag, like the one on the bike's body.
    eng::Collider& collider(const std::string& tag, eng::Vector3 position = {}) {
        eng::GameObject& object = place("Body", position);
        object.setTag(tag);
        return object.addComponent<eng::SphereCollider>();
    }

    eng::LogCapture log;
    eng::Engine engine;
};

}  // namespace tj::test
