#pragma once
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/serialize/asset_ref.h"
#include "engine/ui/dropdown.h"

/// The voice-language dropdown: shows the stored voice language ("AudioSoundLanguage", 0 for
/// the first option) and, when the player picks another, plays that language's sample on the
/// narrator's source and stores the choice.
class LanguageSoundSetting : public eng::Component {
  public:
    /// The dropdown on the same object; taken at start.
    eng::Ref<eng::Dropdown> d;
    /// The audio source of the scene object "VoiceOver-SFX"; taken at start.
    eng::Ref<eng::AudioSource> audioData;
    /// One sample clip per option of the dropdown, in its order.
    std::vector<eng::AssetRef<eng::AudioClip>> IntroAudios;

    /// Bound to the dropdown's change: plays the chosen language's sample, then stores it.
    void ChangeVoice();

    void start() override;
    void reflect(eng::FieldVisitor& v) override;
};
