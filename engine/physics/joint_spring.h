#pragma once

namespace eng {

class FieldVisitor;

/// A wheel suspension spring.
struct JointSpring {
    /// Stiffness, newtons per metre of compression.
    float spring = 35000;
    /// Damping, newton seconds per metre.
    float damper = 4500;
    /// Where along the travel the spring is relaxed, 0..1: 0 at full extension, 1 at full
    /// compression.
    float targetPosition = 0.5f;

    void reflect(FieldVisitor& v);
};

}  // namespace eng
