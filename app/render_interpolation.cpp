#include "app/render_interpolation.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_system.h"

namespace tj {

namespace {

/// The nearest body at or above the transform that physics moves; kinematic bodies in between
/// (a seated rider) ride along with it.
const eng::Rigidbody* movingBodyAbove(const eng::Transform& t) {
    for (const eng::Transform* at = &t; at; at = at->parent()) {
        const auto* body = at->gameObject().getComponent<eng::Rigidbody>();
        if (body && !body->isKinematic() && body->isActiveAndEnabled()) return body;
    }
    return nullptr;
}

}  // namespace

void installPhysicsInterpolation(eng::RenderSystem& render) {
    render.setPoseProvider(
        [](const eng::Transform& t, eng::Vector3& position, eng::Quaternion& rotation) {
            if (!eng::PhysicsWorld::find()) return false;
            const eng::Rigidbody* body = movingBodyAbove(t);
            if (!body) return false;
            const eng::Transform& bodyTransform = body->transform();
            eng::Pose drawn = body->renderPose(eng::PhysicsWorld::interpolationAlpha());
            // Carry the part along with its body: its pose relative to the body stays as it is.
            eng::Quaternion toDrawn =
                drawn.rotation * eng::Quaternion::Inverse(bodyTransform.rotation());
            position = drawn.position + toDrawn * (t.position() - bodyTransform.position());
            rotation = toDrawn * t.rotation();
            return true;
        });
}

}  // namespace tj
