/*
 * Gives render tests an engine without a window or graphics device and helpers that put a camera
 * or a box into its scene. Tests build objects with them, call frame() to advance time in fixed
 * steps, then read the results from render() or nullBackend().
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/primitive.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_system.h"
#include "tests/support/engine_test.h"

namespace eng::test {

/// A running engine with the null renderer, and one-line builders for cameras and boxes.
class RenderTest : public tj::test::EngineTest {
  protected:
    void SetUp() override {
        render();  // the system takes part in frames from its creation on
    }

    RenderSystem& render() { return engine.system<RenderSystem>(); }
    // Throws std::bad_cast if a test has put in a back-end that does not derive from the null one.
    NullRenderBackend& nullBackend() {
        return dynamic_cast<NullRenderBackend&>(render().backend());
    }
    // The step is fixed, so 60 frames make one second whatever the speed of the machine.
    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) engine.runFrame(1.0f / 60.0f);
    }

    // The camera gets no tag, so Camera::main() does not find it until a test sets one.
    Camera& camera(const std::string& name, float depth, Vector3 position = {0, 1, -5}) {
        GameObject& g = GameObject::create(name);
        g.transform().setPosition(position);
        Camera& c = g.addComponent<Camera>();
        c.depth = depth;
        return c;
    }

    MeshRenderer& box(const std::string& name, Vector3 position, Color color) {
        GameObject& g = GameObject::create(name);
        g.transform().setPosition(position);
        // Supplies the mesh; the renderer alone would draw nothing.
        g.addComponent<Primitive>();
        MeshRenderer& r = g.addComponent<MeshRenderer>();
        r.material.color = color;
        return r;
    }

    // GoogleTest makes a new fixture for each test, so every test starts with its own engine.
    Engine engine;
};

}  // namespace eng::test
