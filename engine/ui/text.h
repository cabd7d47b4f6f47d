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
    /// Above 0: a line wider than the rectangle is drawn smaller, down to this size, so that it
    /// stays on one line (a caption in a longer language); 0: long lines wrap.
    float minFontSize = 0;

    void paint(UiPainter& painter, const UiFrame& frame, const Color& finalColor,
               float angleDegrees) const override;
    void reflect(FieldVisitor& v) override;

  private:
    /// The pixel size to draw at: fontSize scaled, made smaller for a line that would not fit.
    float fittedSize(UiPainter& painter, const UiFrame& frame) const;
};

}  // namespace eng
