#pragma once
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/serialize/asset_ref.h"

namespace eng {
class AudioSource;
class FieldVisitor;
}  // namespace eng
class BikeCamera;
class BikeControl;

/// The feel of a hard landing: when the bike touches down after at least minAirTime with both
/// wheels off the ground, falling at hardLandingSpeed or more, the thump plays and the follow
/// camera shakes, both stronger for a harder landing. A softer touch-down, a wheel that skips
/// for a moment while riding down a slope, and bumps on the ground do neither.
class LandingThump : public eng::Component {
  public:
    /// The bike ("Player" when empty).
    eng::Ref<BikeControl> bike;
    /// Plays the thump (the audio source on this object when empty).
    eng::Ref<eng::AudioSource> thumpSource;
    eng::AssetRef<eng::AudioClip> thumpClip;
    /// Shakes on a hard landing (the bike camera on this object when empty).
    eng::Ref<BikeCamera> bikeCamera;
    /// Falling speed at touch-down, world units per second, from which a landing is hard; at
    /// twice this speed the thump and the shake are at full strength, at this speed at half.
    float hardLandingSpeed = 6;
    /// Seconds in the air before a touch-down counts as a landing.
    float minAirTime = 0.15f;
    /// Camera shake of the hardest landing: world units and seconds.
    float shakeStrength = 0.15f;
    float shakeSeconds = 0.35f;

    void reflect(eng::FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;

  private:
    bool anyWheelDown() const;
    void thump(float landingSpeed);

    float airTime_ = 0;
    /// Downward speed in the last step in the air, world units per second.
    float fallSpeed_ = 0;
};
