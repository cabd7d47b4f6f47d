/*
 * Maps engine RPM to a loop pitch, then uses that pitch to choose volume targets for three loops.
 * Fades cover a fraction of the remaining distance per call, so the caller has to feed the last
 * volumes back in.
 */
#include "game/bike/bike_engine_sound.h"

#include "engine/math/math_helpers.h"

using eng::math::Clamp;
using eng::math::Lerp;

float BikeEngineSound::pitch(float motorRPM, float idleRPM, float shiftUpRPM) {
    float range = shiftUpRPM - idleRPM;
    float share = range != 0 ? (motorRPM - idleRPM) / range : 0;
    return Clamp(share + 1.2f, 1.0f, 10.0f);
}

BikeEngineSound::Mix BikeEngineSound::mix(EngineVolumes current, float pitch, float pitchDelay,
                                          float accel, float shiftTime, int currentGear) {
    Mix out;
    out.volumes = current;
    // The exact comparison works because Clamp returns the bound itself: with idle 700 and
    // up-shift 4000, pitch is 1 below about 40 RPM.
    if (pitch == 1 || currentGear == 0) {
        out.volumes.idle = 0.25f;
        out.volumes.low = 0.25f;
        out.volumes.high = Lerp(current.high, 0, 0.1f);
        return out;
    }
    // The idle loop fades out: its target lies below 0.
    out.volumes.idle = Lerp(current.idle, 0.25f - pitch, 0.1f);
    bool revving = (pitch > pitchDelay || accel > 0) && shiftTime == 0;
    out.volumes.low = Lerp(current.low, revving ? 0 : 0.25f, 0.2f);
    out.volumes.high = Lerp(current.high, revving ? 0.25f : 0, 0.2f);
    out.setPitch = true;
    return out;
}
