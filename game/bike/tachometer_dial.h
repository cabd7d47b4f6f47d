#pragma once
#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/ui/graphic.h"

namespace eng {
class FieldVisitor;
class Texture;
}  // namespace eng

/// The rev counter's face, drawn behind its needle: a round face in the graphic's colour, a
/// tick every tickStep RPM from 0 to maxRPM (those from redZoneRPM on in redZoneColor), the
/// thousands at every labelStep RPM and a caption, all placed where the bike camera turns the
/// needle for that engine speed, with an optional ring round the face. Like any graphic, a face of
/// alpha 0 hides the whole dial.
class TachometerDial : public eng::Graphic {
  public:
    /// Engine speed of the last tick.
    float maxRPM = 5000;
    /// RPM between ticks; every labelStep RPM the tick is long and numbered.
    float tickStep = 500;
    float labelStep = 1000;
    /// Ticks from this engine speed on are drawn in redZoneColor.
    float redZoneRPM = 4500;
    eng::Color tickColor = eng::Color::white();
    eng::Color redZoneColor{1, 0.25f, 0.1f, 1};
    /// A ring round the face, so that the dial stands out on a dark road as on a pale sky;
    /// rimWidth is its share of the radius (clear or 0: no ring).
    eng::Color rimColor = eng::Color::clear();
    float rimWidth = 0.05f;
    /// Size of the numbers and the caption, reference pixels.
    float fontSize = 22;
    /// Small text inside the face, under the hub (the unit of the numbers).
    std::string caption;

    /// Screen angle of the needle at an engine speed, degrees counter-clockwise from pointing
    /// right.
    static float screenAngleFor(float motorRPM);

    void reflect(eng::FieldVisitor& v) override;
    void awake() override;
    void paint(eng::UiPainter& painter, const eng::UiFrame& frame, const eng::Color& finalColor,
               float angleDegrees) const override;

  private:
    struct Face {
        float centreX, centreY, radius, unit, fade;
    };
    void paintTicks(eng::UiPainter& painter, const Face& face) const;
    void paintLabels(eng::UiPainter& painter, const Face& face) const;
    void paintDisc(eng::UiPainter& painter, const Face& face, float radius, eng::Color color) const;

    /// A white disc with a soft edge, tinted when drawn.
    std::shared_ptr<eng::Texture> disc_;
};
