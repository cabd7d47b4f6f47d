#pragma once
#include <string>
#include <vector>

namespace eng {

/// What one quality level draws.
struct QualityLevel {
    std::string name;
    /// Samples per pixel of multisample anti-aliasing (1 for none).
    int antiAliasing = 1;
    /// Smooths edges with a pass over the finished picture (cheaper than multisampling,
    /// above all on a software renderer).
    bool postAntiAliasing = false;
    bool shadows = false;
    /// Side of the shadow map, pixels.
    int shadowResolution = 1024;
    /// How far from the camera shadows reach, world units.
    float shadowDistance = 60;
    /// Four filtered shadow lookups per pixel instead of two: a smoother blend at the edges.
    bool wideShadowEdges = false;
    /// Clouds in the sky (where the scene has them).
    bool clouds = false;
    /// Point and spot lights used per frame (the brightest near the camera first).
    int pixelLightCount = 4;
};

/// The graphics quality levels: 0 "Fastest" (one lamp), 1 "Simple" (no anti-aliasing, no
/// shadows, no clouds), 2 "Good" (edge smoothing over the finished picture, soft sun shadows,
/// clouds) and 3 "Best" (4x multisampling, finer and softer shadows, for graphics cards). The game
/// picks 1 or 2 by the device's memory.
class QualitySettings {
  public:
    static int getQualityLevel();
    /// Selects a level (clamped to the known ones). The expensive settings (multisampling)
    /// change only when applyExpensiveChanges is true; otherwise they keep their old value
    /// until a later change applies them.
    static void setQualityLevel(int index, bool applyExpensiveChanges = true);
    static std::vector<std::string> names();
    /// The settings in effect now.
    static const QualityLevel& current();
    /// Back to the start-up level (2, "Good"); for tests.
    static void reset();
};

}  // namespace eng
