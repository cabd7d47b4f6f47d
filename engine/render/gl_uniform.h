#pragma once
#include <array>
#include <cstddef>

namespace eng {

/// The uniforms of the window renderer's programs. A GlShader looks up where each one is when
/// it is built, so that setting one costs no lookup by name; a program without it ignores it.
enum class GlUniform {
    // Sky and fog (every program that shades the scene)
    SkyColor,
    HorizonColor,
    GroundColor,
    SunDirection,
    SunColor,
    SunSize,
    FogMode,
    FogColor,
    FogParams,
    CameraPosition,
    ViewProjection,
    AmbientSky,
    AmbientGround,
    // Lit meshes
    Texture,
    HasTexture,
    LightCount,
    LightPosition,
    LightColor,
    LightDirection,
    ShadowMap,
    ShadowMatrix,
    ShadowTexel,
    WideShadowEdges,
    NormalMap,
    HasNormalMap,
    // Sky
    Depth,
    InverseViewProjection,
    CloudCover,
    // Water
    Time,
    WaveHeight,
    WaveLength,
    WaveSpeed,
    ShallowColor,
    DeepColor,
    Opacity,
    // Particles
    CameraRight,
    CameraUp,
    // Picture passes (blur, edge smoothing)
    Source,
    Texel,
    Offset,
};

inline constexpr std::size_t kGlUniformCount = static_cast<std::size_t>(GlUniform::Offset) + 1;

/// The names in the shader sources, in the order of GlUniform.
inline constexpr std::array<const char*, kGlUniformCount> kGlUniformNames = {
    "uSkyColor",
    "uHorizonColor",
    "uGroundColor",
    "uSunDirection",
    "uSunColor",
    "uSunSize",
    "uFogMode",
    "uFogColor",
    "uFogParams",
    "uCameraPosition",
    "uViewProjection",
    "uAmbientSky",
    "uAmbientGround",
    "uTexture",
    "uHasTexture",
    "uLightCount",
    "uLightPosition",
    "uLightColor",
    "uLightDirection",
    "uShadowMap",
    "uShadowMatrix",
    "uShadowTexel",
    "uWideShadowEdges",
    "uNormalMap",
    "uHasNormalMap",
    "uDepth",
    "uInverseViewProjection",
    "uCloudCover",
    "uTime",
    "uWaveHeight",
    "uWaveLength",
    "uWaveSpeed",
    "uShallowColor",
    "uDeepColor",
    "uOpacity",
    "uCameraRight",
    "uCameraUp",
    "uSource",
    "uTexel",
    "uOffset",
};
static_assert(kGlUniformNames.back() != nullptr, "a GlUniform has no name");

}  // namespace eng
