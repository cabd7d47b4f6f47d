/*
 * Links the dropdown on this object to a stored preference: start reads the preference into the
 * dropdown, and ChangeVoice writes the dropdown's choice back. start has to run first, since it
 * fetches the dropdown and the audio source that ChangeVoice uses. While there is no dropdown,
 * ChangeVoice returns without storing anything.
 */
#include "game/menus/language_sound_setting.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/operation_registry.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/serialize/fields.h"
#include "game/state/game_keys.h"

TJ_REGISTER_COMPONENT(LanguageSoundSetting);
TJ_REGISTER_OPERATION(LanguageSoundSetting, ChangeVoice);

void LanguageSoundSetting::reflect(eng::FieldVisitor& v) { TJ_FIELD(v, IntroAudios); }

void LanguageSoundSetting::start() {
    if (!eng::Preferences::hasKey(PrefKeys::AudioSoundLanguage))
        eng::Preferences::setInt(PrefKeys::AudioSoundLanguage, 0);
    // With no such object, audioData keeps its null and a choice is stored without a sample.
    if (eng::GameObject* voice = eng::GameObject::find(SceneObjectNames::VoiceOverSfx))
        audioData = voice->getComponent<eng::AudioSource>();
    d = getComponent<eng::Dropdown>();
    if (!d) {
        eng::Log::error("Please add a Dropdown beside the LanguageSoundSetting in the inspector !");
        return;
    }
    // Shown without the change: opening the menu plays no sample.
    d->setValueWithoutNotify(eng::Preferences::getInt(PrefKeys::AudioSoundLanguage, 0));
}

void LanguageSoundSetting::ChangeVoice() {
    if (!d) return;
    const int choice = d->value();
    // Playing and storing are separate: with two clips, choice 2 plays nothing, logs the warning
    // and is still stored as 2.
    if (choice >= 0 && choice < static_cast<int>(IntroAudios.size())) {
        if (audioData) audioData->playOneShot(IntroAudios[static_cast<std::size_t>(choice)]);
    } else {
        eng::Log::warning("LanguageSoundSetting has no sample clip for the voice language " +
                          std::to_string(choice) + " in the inspector !");
    }
    eng::Preferences::setInt(PrefKeys::AudioSoundLanguage, choice);
}
