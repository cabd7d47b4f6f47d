#include "engine/physics/wheel_friction_curve.h"

#include <algorithm>
#include <cmath>

#include "engine/serialize/fields.h"

namespace eng {

namespace {
// Rises from 0 to 1 over t = 0..1 with zero slope at 1, so the curve peaks smoothly.
float rise(float t) { return 1.5f * t - 0.5f * t * t * t; }
// Smooth step from 0 to 1 with zero slope at both ends.
float blend(float t) { return t * t * (3 - 2 * t); }
}  // namespace

float WheelFrictionCurve::evaluate(float slip) const {
    const float s = std::fabs(slip);
    const float peakSlip = std::max(extremumSlip, 1e-4f);
    float value;
    if (s <= peakSlip) {
        value = extremumValue * rise(s / peakSlip);
    } else if (s < asymptoteSlip) {
        const float t = (s - peakSlip) / (asymptoteSlip - peakSlip);
        value = extremumValue + (asymptoteValue - extremumValue) * blend(t);
    } else {
        value = asymptoteValue;
    }
    return std::copysign(value * stiffness, slip);
}

void WheelFrictionCurve::reflect(FieldVisitor& v) {
    TJ_FIELD(v, extremumSlip);
    TJ_FIELD(v, extremumValue);
    TJ_FIELD(v, asymptoteSlip);
    TJ_FIELD(v, asymptoteValue);
    TJ_FIELD(v, stiffness);
}

}  // namespace eng
