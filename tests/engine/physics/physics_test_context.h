#pragma once
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/wheel_collider.h"

namespace eng::test {

/// Counts the trigger and collision notifications its object receives.
class Listener : public Component {
  public:
    void onTriggerEnter(Collider& other) override {
        enters.push_back(other.gameObject().name());
        enterTags.push_back(other.gameObject().tag());
        enterLayers.push_back(other.gameObject().layer());
    }
    void onTriggerExit(Collider& other) override { exits.push_back(other.gameObject().name()); }
    void onCollisionEnter(const Collision&) override { ++collisions; }
    std::vector<std::string> enters, exits, enterTags;
    std::vector<int> enterLayers;
    int collisions = 0;
};

/// A fresh engine with its physics world, and one-line builders for the usual scenery.
class PhysicsTestContext {
  public:
    static constexpr float kStep = TimeState::kFixedStep;

    PhysicsWorld& world() { return PhysicsWorld::current(); }

    /// A static solid box centred at position.
    BoxCollider& staticBox(Vector3 position, Vector3 size, std::string name = "Static") {
        GameObject& g = GameObject::create(std::move(name));
        g.transform().setPosition(position);
        auto& box = g.addComponent<BoxCollider>();
        box.setSize(size);
        return box;
    }
    /// A static box whose top face is at height top.
    BoxCollider& ground(float top = 0, Vector3 size = {200, 1, 200}) {
        return staticBox({0, top - size.y / 2, 0}, size, "Ground");
    }
    /// A dynamic box with its centre at position.
    Rigidbody& box(Vector3 position, Vector3 size = Vector3::one(), float mass = 1,
                   std::string name = "Box") {
        GameObject& g = GameObject::create(std::move(name));
        g.transform().setPosition(position);
        g.addComponent<BoxCollider>().setSize(size);
        auto& rb = g.addComponent<Rigidbody>();
        rb.setMass(mass);
        return rb;
    }
    /// A dynamic ball without gravity, moving at velocity.
    Rigidbody& ball(Vector3 position, Vector3 velocity, float radius = 0.25f,
                    std::string name = "Ball") {
        GameObject& g = GameObject::create(std::move(name));
        g.transform().setPosition(position);
        g.addComponent<SphereCollider>().setRadius(radius);
        auto& rb = g.addComponent<Rigidbody>();
        rb.setUseGravity(false);
        rb.setVelocity(velocity);
        return rb;
    }
    /// A static trigger box centred at position.
    BoxCollider& trigger(Vector3 position, Vector3 size, std::string name = "Trigger") {
        BoxCollider& box = staticBox(position, size, std::move(name));
        box.setIsTrigger(true);
        return box;
    }
    /// A wheel collider on a new child of body at the given local position.
    WheelCollider& wheel(Rigidbody& body, Vector3 local, std::string name = "Wheel") {
        GameObject& g = GameObject::create(std::move(name));
        g.transform().setParent(&body.transform(), false);
        g.transform().setLocalPosition(local);
        auto& w = g.addComponent<WheelCollider>();
        w.radius = 0.3f;
        w.mass = 1000;
        w.suspensionDistance = 0.2f;
        w.suspensionSpring = {35000, 4000, 0};
        return w;
    }

    /// Runs whole fixed steps as engine frames.
    void steps(int count) {
        for (int i = 0; i < count; ++i) engine.runFrame(kStep);
    }
    void seconds(float s) { steps(static_cast<int>(s / kStep + 0.5f)); }

    Engine engine;
};

}  // namespace eng::test
