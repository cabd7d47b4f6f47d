/*
 * Draws the dial from one white disc texture and plain rectangles, with no artwork of its own.
 * paint works out a Face (centre, radius, pixel scale, fade) from the frame and hands it to the
 * helpers, which draw from back to front: ring, face, ticks, numbers, hub. Ticks and numbers share
 * marksUpTo for their count and screenAngleFor for their place, so they stay in line with each
 * other. awake has to run first, because it makes the disc that paintDisc draws with.
 */
#include "game/bike/tachometer_dial.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/component_registry.h"
#include "engine/math/math_helpers.h"
#include "engine/render/texture.h"
#include "engine/render/ui_painter.h"
#include "engine/serialize/fields.h"
#include "engine/ui/ui_frame.h"
#include "game/bike/bike_camera.h"

TJ_REGISTER_COMPONENT(TachometerDial);

namespace {

constexpr int kDiscSize = 128;
// Where things sit, as shares of the face's radius.
constexpr float kTickOuter = 0.93f, kMajorTick = 0.17f, kMinorTick = 0.09f;
constexpr float kLabelRadius = 0.6f, kHubRadius = 0.08f;

std::shared_ptr<eng::Texture> makeDisc() {
    auto disc = std::make_shared<eng::Texture>(kDiscSize, kDiscSize, eng::Color::clear());
    const float centre = kDiscSize / 2.0f;
    for (int y = 0; y < kDiscSize; ++y)
        for (int x = 0; x < kDiscSize; ++x) {
            // Distance from the pixel's middle to the disc's centre. With a centre of 64, pixel
            // (0, 64) lies about 63.5 away and gets alpha 0.5, while pixels more than one unit
            // inside the edge are fully opaque.
            float r = std::hypot(static_cast<float>(x) + 0.5f - centre,
                                 static_cast<float>(y) + 0.5f - centre);
            // One pixel of soft edge, so the rim does not show steps.
            disc->setPixel(x, y, {1, 1, 1, eng::math::Clamp01(centre - r)});
        }
    disc->wrap = eng::TextureWrap::Clamp;
    return disc;
}

/// Thousands of RPM as the dial prints them: "3", or "2.5" between whole thousands.
std::string thousands(float rpm) {
    char text[16];
    const float value = rpm / 1000;
    // The tolerance absorbs rounding in the division: 3000 gives "3", 2500 gives "2.5", and 2999.5
    // still prints as "3".
    if (std::fabs(value - std::round(value)) < 1e-3f)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(std::lround(value)));
    else
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

/// How many marks fit from 0 to max, step apart: none for a step that is not above 0, and at
/// most 200 whatever the scene says.
int marksUpTo(float max, float step) {
    // The negated comparisons also turn NaN away, which a plain step <= 0 would let through.
    if (!(step > 0) || !(max >= 0)) return 0;
    // The extra 1 counts the mark at 0: 5000 by 500 gives 10 + 1 = 11 marks. The small addition
    // keeps the last mark when the quotient comes out just under a whole number. The limit is
    // applied before the cast, so a tiny step cannot overflow int.
    return static_cast<int>(std::min(std::floor(max / step + 1e-3f) + 1, 200.0f));
}

eng::Color faded(eng::Color c, float fade) {
    c.a *= fade;
    return c;
}

}  // namespace

void TachometerDial::reflect(eng::FieldVisitor& v) {
    Graphic::reflect(v);
    TJ_FIELD(v, maxRPM);
    TJ_FIELD(v, tickStep);
    TJ_FIELD(v, labelStep);
    TJ_FIELD(v, redZoneRPM);
    TJ_FIELD(v, tickColor);
    TJ_FIELD(v, redZoneColor);
    TJ_FIELD(v, rimColor);
    TJ_FIELD(v, rimWidth);
    TJ_FIELD(v, fontSize);
    TJ_FIELD(v, caption);
}

void TachometerDial::awake() { disc_ = makeDisc(); }

float TachometerDial::screenAngleFor(float motorRPM) {
    // The camera turns the needle by -thisAngle about the screen's z axis.
    return -BikeCamera::needleAngleFor(motorRPM);
}

void TachometerDial::paint(eng::UiPainter& painter, const eng::UiFrame& frame,
                           const eng::Color& finalColor, float /*angleDegrees*/) const {
    const eng::ScreenRect& r = frame.rect;
    // The fade is what finalColor adds to the graphic's own alpha: a face of alpha 0.8 that
    // arrives as 0.4 gives 0.5, and the ticks, numbers and rim are dimmed by that share too. An
    // alpha of 0 gives 1 to avoid dividing by zero.
    Face face{r.x + r.width / 2, r.y + r.height / 2, std::min(r.width, r.height) / 2,
              frame.unitScale.y, color.a > 0 ? finalColor.a / color.a : 1};
    if (face.radius <= 0) return;
    const float rim = rimColor.a > 0 ? face.radius * std::clamp(rimWidth, 0.0f, 0.5f) : 0;
    if (rim > 0) paintDisc(painter, face, face.radius, faded(rimColor, face.fade));
    // The face is drawn over the ring's disc and leaves its edge showing: radius 100 with a
    // rimWidth of 0.05 gives a face of radius 95.
    paintDisc(painter, face, face.radius - rim, finalColor);
    paintTicks(painter, face);
    paintLabels(painter, face);
    paintDisc(painter, face, face.radius * kHubRadius, faded(tickColor, face.fade));
}

void TachometerDial::paintDisc(eng::UiPainter& painter, const Face& face, float radius,
                               eng::Color colour) const {
    painter.image({face.centreX - radius, face.centreY - radius, 2 * radius, 2 * radius}, colour,
                  disc_.get(), eng::FillMethod::None, 1);
}

void TachometerDial::paintTicks(eng::UiPainter& painter, const Face& face) const {
    const float outer = face.radius * kTickOuter;
    for (int i = 0, n = marksUpTo(maxRPM, tickStep); i < n; ++i) {
        const float rpm = static_cast<float>(i) * tickStep;
        // std::remainder measures the distance to the nearest multiple, so a value just below a
        // label step counts as major as well. With a labelStep of 1000, 2000 gives 0 and is major,
        // 1500 gives 500 in size and is minor.
        const bool major = labelStep > 0 && std::fabs(std::remainder(rpm, labelStep)) < 1e-3f;
        const float length = face.radius * (major ? kMajorTick : kMinorTick);
        const float thickness =
            std::max(major ? 2.0f : 1.5f, face.radius * (major ? 0.035f : 0.02f));
        // A tick lying right of the centre, turned about the centre like the needle.
        const eng::ScreenRect tick{face.centreX + outer - length, face.centreY - thickness / 2,
                                   length, thickness};
        const eng::Color colour = rpm >= redZoneRPM ? redZoneColor : tickColor;
        painter.rotatedImage(tick, screenAngleFor(rpm), face.centreX, face.centreY,
                             faded(colour, face.fade), nullptr, eng::FillMethod::None, 1);
    }
}

void TachometerDial::paintLabels(eng::UiPainter& painter, const Face& face) const {
    const float size = fontSize * face.unit;
    const eng::TextOutline outline{faded(eng::Color::black(), face.fade), size * 0.08f};
    for (int i = 0, n = marksUpTo(maxRPM, labelStep); i < n; ++i) {
        const float rpm = static_cast<float>(i) * labelStep;
        const float radians = screenAngleFor(rpm) * eng::math::Deg2Rad;
        const float x = face.centreX + face.radius * kLabelRadius * std::cos(radians);
        // Screen y grows downwards while the angle runs counter-clockwise, hence the minus sign.
        const float y = face.centreY - face.radius * kLabelRadius * std::sin(radians);
        const eng::Color ink = rpm >= redZoneRPM ? redZoneColor : tickColor;
        painter.outlinedText({x - size, y - size * 0.7f, 2 * size, 1.4f * size}, thousands(rpm),
                             size, faded(ink, face.fade), eng::TextAlign::MiddleCenter, outline);
    }
    if (caption.empty()) return;
    // The needle never sweeps the lower left quarter: the caption sits there.
    const float small = size * 0.6f;
    // For a radius of 100 the caption's middle is 38 left of and 40 below the centre, and its box
    // reaches from 88 left to 12 right.
    const float x = face.centreX - face.radius * 0.38f, y = face.centreY + face.radius * 0.4f;
    painter.outlinedText({x - face.radius * 0.5f, y - small, face.radius, 2 * small}, caption,
                         small, faded(tickColor, face.fade), eng::TextAlign::MiddleCenter, outline);
}
