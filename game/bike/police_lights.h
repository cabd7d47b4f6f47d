#pragma once
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/serialize/asset_ref.h"

namespace eng {
class AudioSource;
class FieldVisitor;
class Light;
}  // namespace eng

/// A flashing red and blue light bar with a siren. The flash runs in 12 phases of 1 / time
/// seconds each: red, dark, red, dark, blue, dark, blue, dark, then four dark phases.
class PoliceLights : public eng::Component {
  public:
    /// Lights flash and the siren sounds while true.
    bool activeLight = true;
    /// Flash rate, phases per second.
    float time = 20;
    eng::Ref<eng::AudioSource> policeAudioSource;
    /// Siren clips; one is picked at random.
    std::vector<eng::AssetRef<eng::AudioClip>> policeAudioClips;
    std::vector<eng::Ref<eng::Light>> RedLights;
    std::vector<eng::Ref<eng::Light>> BlueLights;
    /// Time left in the current phase, as a share of the phase (1 down to 0).
    float timer = 0;
    /// Flash phase, 1..12 (0 before the first phase).
    int lightNum = 0;

    void reflect(eng::FieldVisitor& v) override;
    void awake() override;
    void update() override;

  private:
    void flash();
    void darken();
    /// Gives the siren a random clip (nothing without clips).
    void pickSiren();
};
