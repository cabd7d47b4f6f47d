#pragma once

namespace eng {

class FieldVisitor;

/// A tyre friction curve: friction coefficient by slip. It rises smoothly from 0 at no slip to
/// extremumValue at extremumSlip, falls smoothly to asymptoteValue at asymptoteSlip and stays
/// flat beyond; stiffness scales the whole curve.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    /// Friction coefficient (force per newton of load) at the given slip, odd in slip: a
    /// negative slip gives a negative coefficient.
    float evaluate(float slip) const;

    void reflect(FieldVisitor& v);
};

}  // namespace eng
