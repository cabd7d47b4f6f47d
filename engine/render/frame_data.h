#pragma once
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace eng {

class Camera;
class Mesh;
class ParticleSystem;
class Water;
struct Material;
struct QualityLevel;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
enum class LightType { Directional, Point, Spot };
enum class FogMode { Linear, Exponential, ExponentialSquared };

/// Sky, ambient light and fog of the frame (from the scene's RenderSettings, or these
/// defaults: a clear blue sky and no fog).
struct Environment {
    Color skyColor{0.32f, 0.52f, 0.86f, 1};
    Color horizonColor{0.74f, 0.84f, 0.95f, 1};
    Color groundColor{0.36f, 0.34f, 0.31f, 1};
    /// Size of the sun disk drawn in the sky, 0 for none.
    float sunSize = 0.04f;
    /// Share of the sky under clouds, 0 (clear) to 1 (overcast).
    float cloudCover = 0;
    Color ambientColor{0.42f, 0.45f, 0.52f, 1};
    float ambientIntensity = 1;
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.7f, 0.78f, 0.86f, 1};
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
};

/// One camera to draw, with everything the back-end needs to know about it.
struct CameraItem {
    const Camera* camera = nullptr;
    Vector3 position;
    Quaternion rotation;
    Matrix4x4 view;
    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color background;
    bool blur = false;
    int blurIterations = 2;
    float blurSpread = 1;
};

/// One mesh to draw with its material and world matrix.
struct DrawItem {
    Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Matrix4x4 model;
    bool castShadows = true;
    bool receiveShadows = true;
};

struct LightItem {
    LightType type = LightType::Directional;
    Vector3 position;
    /// The way the light shines (its forward direction).
    Vector3 direction{0, 0, 1};
    /// Colour times intensity.
    Color color;
    float range = 10;
    float spotAngle = 30;
    bool shadows = false;
};

struct ParticleItem {
    const ParticleSystem* system = nullptr;
    /// Where local-space particles are.
    Matrix4x4 localToWorld;
};

struct WaterItem {
    const Water* water = nullptr;
    Matrix4x4 model;
};

/// Everything one frame draws, gathered by the RenderSystem for the back-end. Cameras come in
/// drawing order (lowest depth first).
struct FrameData {
    std::vector<CameraItem> cameras;
    std::vector<DrawItem> items;
    std::vector<LightItem> lights;
    std::vector<ParticleItem> particles;
    std::vector<WaterItem> waters;
    Environment environment;
    const QualityLevel* quality = nullptr;
    /// Scaled seconds since start (animated water).
    float time = 0;
};

}  // namespace eng
