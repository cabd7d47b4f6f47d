#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/render/frame_data.h"

namespace eng {

std::array<std::string_view, 4> enumNames(CameraClearFlags);

/// Draws the scene as seen from its object, looking along the object's +z with +y up. Every
/// enabled camera draws each frame, in order of depth: one of higher depth draws over one of
/// lower depth (a cinematic camera over the follow camera).
class Camera : public Component {
  public:
    /// Full vertical angle of view, degrees.
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    /// What the camera clears before it draws: the sky, a solid background colour, only the
    /// depth (drawing over the cameras below), or nothing.
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};

    /// The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* main();
    /// Every enabled camera of the running engine, in drawing order (lowest depth first;
    /// equal depths in the order they were enabled).
    static std::vector<Camera*> allCameras();

    /// World-to-camera matrix of the current pose.
    Matrix4x4 worldToCameraMatrix() const;
    /// Projection for a picture of this width / height.
    Matrix4x4 projectionMatrix(float aspect) const;

    void reflect(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace eng
