#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/render/ui_painter.h"
#include "engine/ui/graphic.h"

namespace eng {

/// Scene-file names of the text alignments, in the order of TextAlign.
inline std::array<std::string_view, 9> enumNames(TextAlign) {
    return {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
            "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
}

/// A text label: UTF-8 text at a size in reference pixels, laid out inside its rectangle.
class Text : public Graphic {
  public:
    Text() { color = Color::black(); }

    std::string text;
    float fontSize = 14;
    TextAlign alignment = TextAlign::UpperLeft;

    void paint(UiPainter& painter, const UiFrame& frame, const Color& finalColor,
               float angleDegrees) const override;
    void reflect(FieldVisitor& v) override;
};

}  // namespace eng
