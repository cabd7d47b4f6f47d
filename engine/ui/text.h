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

/// A text label: UTF-8 text at a size in reference pixels, laid out inside its rectangle, with
/// an outline round its glyphs where outlineWidth is above 0 (it fades with the text).
class Text : public Graphic {
  public:
    Text() { color = Color::black(); }

    std::string text;
    float fontSize = 14;
    TextAlign alignment = TextAlign::UpperLeft;
    Color outlineColor = Color::black();
    /// Outline thickness, reference pixels; 0 draws none.
    float outlineWidth = 0;

    void paint(UiPainter& painter, const UiFrame& frame, const Color& finalColor,
               float angleDegrees) const override;
    void reflect(FieldVisitor& v) override;
};

}  // namespace eng
