#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class Image;
}

/// Fades what is drawn under its object together with an image: every frame the canvas group on
/// its object takes the image's alpha (the splash's title fades with the splash).
class MatchImageAlpha : public eng::Component {
  public:
    eng::Ref<eng::Image> image;

    void reflect(eng::FieldVisitor& v) override;
    void update() override;
};
