#pragma once
#include "engine/core/component.h"
#include "engine/math/color.h"

namespace eng {

struct UiFrame;
class UiPainter;

/// Something a canvas draws: an image or a text label. A graphic with raycastTarget set takes
/// the presses that land on it, for itself or the nearest widget above it in the hierarchy.
class Graphic : public Component {
  public:
    Color color = Color::white();
    bool raycastTarget = true;

    /// Draws the graphic at its frame in a final colour (tint and fading already applied),
    /// turned by angleDegrees counter-clockwise about the frame's pivot where it can turn.
    virtual void paint(UiPainter& painter, const UiFrame& frame, const Color& finalColor,
                       float angleDegrees) const = 0;

    void reflect(FieldVisitor& v) override;
};

}  // namespace eng
