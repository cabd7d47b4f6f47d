#pragma once
#include "engine/core/component.h"
#include "engine/math/vector2.h"

namespace eng {

/// The root of a user-interface tree, drawn over the 3D scene and covering the whole screen.
/// Its widgets are laid out in reference pixels of a 1280x720 screen and scaled to the real
/// screen: the scale factor blends the width ratio and the height ratio geometrically,
///   scale = 2 ^ lerp(log2(width / 1280), log2(height / 720), matchWidthOrHeight),
/// with matchWidthOrHeight 0.5 by default, so that a wider or taller screen than 16:9 grows
/// the widgets by the mean of both ratios. A canvas of higher sortingOrder draws over (and takes
/// presses before) one of lower order; equal orders follow the scene's order. A canvas inside
/// another canvas is drawn as part of the outer one.
class Canvas : public Component {
  public:
    int sortingOrder = 0;
    Vector2 referenceResolution{1280, 720};
    /// 0 scales by width only, 1 by height only.
    float matchWidthOrHeight = 0.5f;

    /// Screen pixels per reference pixel for a screen of this size in pixels.
    float scaleFactor(float screenWidth, float screenHeight) const;

    void reflect(FieldVisitor& v) override;
};

}  // namespace eng
