/*
 * Registers the camera component and keeps it enrolled with the current RenderSystem while
 * enabled. The static lookups ask that system for its list, and both matrices are computed afresh
 * on each call.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "engine/render/render_system.h"
#include "engine/serialize/fields.h"

namespace eng {

TJ_REGISTER_COMPONENT(Camera);

std::array<std::string_view, 4> enumNames(CameraClearFlags) {
    // Same order as the enumerators of CameraClearFlags.
    return {"Skybox", "SolidColor", "Depth", "Nothing"};
}

Camera* Camera::main() {
    for (Camera* camera : allCameras())
        if (camera->compareTag("MainCamera")) return camera;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    if (!Engine::exists()) return {};
    return RenderSystem::current().cameras();
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return Matrix4x4::view(transform().position(), transform().rotation());
}

Matrix4x4 Camera::projectionMatrix(float aspect) const {
    // Limits local copies only, so the fields keep their values. Near 0.3 with far 0.1 gives a far
    // plane of 0.3003, which keeps the depth range from being empty or reversed.
    float nearPlane = std::max(nearClipPlane, 0.001f);
    float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return Matrix4x4::perspective(std::clamp(fieldOfView, 1.0f, 179.0f), aspect, nearPlane,
                                  farPlane);
}

void Camera::reflect(FieldVisitor& v) {
    TJ_FIELD(v, fieldOfView);
    TJ_FIELD(v, nearClipPlane);
    TJ_FIELD(v, farClipPlane);
    TJ_FIELD(v, depth);
    TJ_FIELD(v, clearFlags);
    TJ_FIELD(v, backgroundColor);
}

void Camera::onEnable() { RenderSystem::enrollCurrent(*this); }
void Camera::onDisable() { RenderSystem::withdrawCurrent(*this); }

}  // namespace eng
