/*
 * Shapes a tween's linear progress; the ends are settled before the switch, so the curves only see
 * t between 0 and 1.
 */
#include "engine/kits/ease.h"

namespace eng {

float evaluateEase(Ease ease, float t) {
    if (!(t > 0)) return 0;  // also a NaN
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2 * t * t;
            const float rest = 1 - t;
            // At t = 0.75, rest is 0.25 and the result 0.875.
            return 1 - 2 * rest * rest;
        }
    }
    return t;
}

}  // namespace eng
