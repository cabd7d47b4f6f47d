#pragma once
#include "engine/core/component.h"

namespace eng {

/// A full-screen blur of what its camera draws (the interface stays sharp). Put it on a camera
/// and switch it on and off with its enabled flag (the boost effect).
class BlurEffect : public Component {
  public:
    /// Blur passes; more is smoother and slower (1..8).
    int iterations = 3;
    /// How far each pass reaches, in pixels of the half-size picture.
    float blurSpread = 1.0f;

    void reflect(FieldVisitor& v) override;
};

}  // namespace eng
