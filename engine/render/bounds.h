#pragma once
#include "engine/math/vector3.h"

namespace eng {

/// An axis-aligned box given by its centre and half-size (extents), in the space of its mesh.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }

    /// The smallest box holding both corners.
    static Bounds fromMinMax(Vector3 lo, Vector3 hi) {
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
};

}  // namespace eng
