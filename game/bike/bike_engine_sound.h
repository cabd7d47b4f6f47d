#pragma once

/// The engine sound's pitch now and at the last step that set it.
struct EngineSoundState {
    /// Pitch of the high and low loops, 1..10.
    float Pitch = 0;
    /// Pitch at the last step that set the loops' pitch.
    float PitchDelay = 0;
};

/// Volumes of the three engine loops.
struct EngineVolumes {
    float idle = 0;
    float low = 0;
    float high = 0;
};

/// The engine sound: pitch from the engine RPM, and the cross-fade of the idle, low and high
/// loops each physics step.
class BikeEngineSound {
  public:
    /// Engine sound pitch, 1..10.
    static float pitch(float motorRPM, float idleRPM, float shiftUpRPM);

    struct Mix {
        EngineVolumes volumes;
        /// False while idling: the loops keep their pitch and the previous pitch is kept.
        bool setPitch = false;
    };
    /// Next volumes from the current ones. shiftTime is the gear-change hold after this step's
    /// countdown; audio sources clamp the volumes to 0..1 afterwards.
    static Mix mix(EngineVolumes current, float pitch, float pitchDelay, float accel,
                   float shiftTime, int currentGear);
};
