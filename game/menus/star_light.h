#pragma once
#include "engine/core/component.h"
#include "engine/math/color.h"

/// The lighting of a rating star: while the animator on the star's object is enabled, the
/// star's image turns from its unlit colour to `litColor` over `seconds`;
/// a disabled animator leaves the star unlit.
class StarLight : public eng::Component {
  public:
    eng::Color unlitColor{0.35f, 0.35f, 0.4f, 1};
    eng::Color litColor{1, 0.8f, 0.15f, 1};
    float seconds = 0.3f;

    void reflect(eng::FieldVisitor& v) override;
    void start() override;
};
