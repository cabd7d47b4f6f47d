#pragma once
#include <array>
#include <string_view>

#include "engine/render/texture.h"
#include "engine/render/ui_painter.h"
#include "engine/serialize/asset_ref.h"
#include "engine/ui/graphic.h"

namespace eng {

/// Scene-file names of the fill methods, in the order of FillMethod.
inline std::array<std::string_view, 4> enumNames(FillMethod) {
    return {"None", "Horizontal", "Vertical", "Radial360"};
}

/// A rectangle of colour, or of a texture tinted by the colour. With a fill method other than
/// None only the part fillAmount (0..1) of it is drawn: from the left, from the bottom, or
/// clockwise from the top.
class Image : public Graphic {
  public:
    /// A PNG image under content/; without one the rectangle is plain colour.
    AssetRef<Texture> sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;

    void paint(UiPainter& painter, const UiFrame& frame, const Color& finalColor,
               float angleDegrees) const override;
    void reflect(FieldVisitor& v) override;
};

}  // namespace eng
