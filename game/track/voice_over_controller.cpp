/*
 * Answers ride events with spoken lines and lowers the background music under them. Each event
 * method passes its two language lists to speak(), which picks one by the stored setting and hands
 * it to playOneOf(). When a clip plays, duckMusic() saves and lowers the music volumes. The saved
 * list doubles as the ducked state: update() polls it, and restoreMusic() empties it.
 */
#include "game/track/voice_over_controller.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/operation_registry.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/platform/random.h"
#include "engine/serialize/fields.h"
#include "game/gameplay/kvx_game_controller.h"
#include "game/state/game_keys.h"

TJ_REGISTER_COMPONENT(VoiceOverController);
TJ_REGISTER_OPERATION(VoiceOverController, CheckPointVoiceOver);
TJ_REGISTER_OPERATION(VoiceOverController, StuntLevelVoiceOver);
TJ_REGISTER_OPERATION(VoiceOverController, WinLevelVoiceOver);
TJ_REGISTER_OPERATION(VoiceOverController, RespawnVoiceOver);
TJ_REGISTER_OPERATION(VoiceOverController, FailVoiceOver);
TJ_REGISTER_OPERATION(VoiceOverController, StartLevelVoiceOver);
TJ_REGISTER_OPERATION(VoiceOverController, NextLevelVoiceOver);

eng::Ref<VoiceOverController> VoiceOverController::instance;

namespace {
constexpr int kEnglish = 0;
constexpr int kPunjabi = 1;
}  // namespace

void VoiceOverController::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, AllCheckPointSoundEnglish);
    TJ_FIELD(v, AllCheckPointSoundPunjabi);
    TJ_FIELD(v, FailEnglish);
    TJ_FIELD(v, FailPunjabi);
    TJ_FIELD(v, RespawnPunjabi);
    TJ_FIELD(v, RespawnEnglish);
    TJ_FIELD(v, NextEnglish);
    TJ_FIELD(v, NextPunjabi);
    TJ_FIELD(v, StartEnglish);
    TJ_FIELD(v, StartPunjabi);
    TJ_FIELD(v, StuntEnglish);
    TJ_FIELD(v, StuntPunjabi);
    TJ_FIELD(v, WinEnglish);
    TJ_FIELD(v, WinPunjabi);
}

void VoiceOverController::awake() {
    // The reference reads empty once its narrator is destroyed, so a later scene's narrator can
    // take its place. A second one alive at the same time loses its whole object, not just this
    // component.
    if (!instance) {
        instance = this;
        VoiceOverLink::publish(this);
    } else if (instance.get() != this) {
        eng::GameObject::destroy(&gameObject());
    }
}

void VoiceOverController::start() {
    CheckPointSound = getComponent<eng::AudioSource>();
    if (CheckPointSound) return;
    // A narrator placed beside the scene's voice source rather than on it speaks there.
    if (eng::GameObject* voice = eng::GameObject::find(SceneObjectNames::VoiceOverSfx))
        CheckPointSound = voice->getComponent<eng::AudioSource>();
}

void VoiceOverController::update() {
    // A missing source counts as not speaking, so the music comes back in that case too.
    if (musicDucked() && !(CheckPointSound && CheckPointSound->isPlaying())) restoreMusic();
}

// A disabled component gets no more update() calls, so without this the music would stay low. If
// onDestroy() follows, its restoreMusic() finds the list empty.
void VoiceOverController::onDisable() { restoreMusic(); }

void VoiceOverController::onDestroy() {
    restoreMusic();
    VoiceOverLink::withdraw(this);
}

void VoiceOverController::CheckPointVoiceOver() {
    // Counted before speak(), so a request that ends in silence still counts.
    ++checkPointCalls_;
    speak("checkpoint", AllCheckPointSoundEnglish, AllCheckPointSoundPunjabi);
}

void VoiceOverController::StuntLevelVoiceOver() {
    ++stuntCalls_;
    speak("stunt", StuntEnglish, StuntPunjabi);
}

void VoiceOverController::WinLevelVoiceOver() {
    ++winCalls_;
    speak("win", WinEnglish, WinPunjabi);
}

void VoiceOverController::RespawnVoiceOver() {
    ++respawnCalls_;
    speak("respawn", RespawnEnglish, RespawnPunjabi);
}

void VoiceOverController::FailVoiceOver() {
    ++failCalls_;
    speak("fail", FailEnglish, FailPunjabi);
}

void VoiceOverController::StartLevelVoiceOver() { speak("start", StartEnglish, StartPunjabi); }

void VoiceOverController::NextLevelVoiceOver() {
    ++nextLevelCalls_;
    speak("next-level", NextEnglish, NextPunjabi);
}

void VoiceOverController::speak(std::string_view event, const ClipList& english,
                                const ClipList& punjabi) {
    // With a language value other than 0 or 1 there is no list, and the call ends before
    // playOneOf() draws a random number.
    if (const ClipList* clips = listFor(english, punjabi)) playOneOf(event, *clips);
}

const VoiceOverController::ClipList* VoiceOverController::listFor(const ClipList& english,
                                                                  const ClipList& punjabi) const {
    switch (eng::Preferences::getInt(PrefKeys::AudioSoundLanguage, kEnglish)) {
        case kEnglish:
            return &english;
        case kPunjabi:
            return &punjabi;
        default:
            return nullptr;
    }
}

void VoiceOverController::playOneOf(std::string_view event, const ClipList& clips) {
    // Drawn even when nothing can play, so a missing clip leaves the random sequence as it was.
    int index = eng::Random::range(0, static_cast<int>(clips.size()));
    // An empty list leaves here before the index is used; with three clips the index has to be 0,
    // 1 or 2.
    if (clips.empty()) return reportOnce(&clips, event, "has no clips");
    const eng::AssetRef<eng::AudioClip>& clip = clips[static_cast<std::size_t>(index)];
    if (!clip) return reportOnce(&clips, event, "misses a clip");
    // Keyed by the narrator and not by the list, since all events share the one source and a
    // single warning covers them.
    if (!CheckPointSound) return reportOnce(this, event, "has no audio source to play on");
    CheckPointSound->playOneShot(clip, 1);
    eng::Log::info("VoiceOverController: " + std::string(event) + " voice-over " + clip.path());
    duckMusic();
}

void VoiceOverController::reportOnce(const void* what, std::string_view event,
                                     std::string_view problem) {
    // insert() reports false for a key already present. A list therefore gets one warning in
    // total, whichever of its problems shows up first.
    if (!reported_.insert(what).second) return;
    eng::Log::warning("VoiceOverController: the " + std::string(event) + " voice-over " +
                      std::string(problem) + "; the narrator stays silent");
}

void VoiceOverController::duckMusic() {
    // A line that starts while the music is still low must not duck again. A volume of 0.8 goes
    // down to 0.28; a second pass would save 0.28 as the value to restore and lower the music to
    // 0.098.
    if (musicDucked() || !KVX_GameController::instance) return;
    for (const eng::Ref<eng::GameObject>& music :
         KVX_GameController::instance->SFX_Elements.BGMusicLoops) {
        if (!music) continue;
        for (eng::AudioSource* source : music->getComponents<eng::AudioSource>()) {
            // The volume is saved before it is lowered, one entry for each audio source on the
            // object.
            duckedMusic_.emplace_back(source, source->volume());
            source->setVolume(source->volume() * kMusicDuckScale);
        }
    }
}

void VoiceOverController::restoreMusic() {
    // A source may have been destroyed since it was ducked, so each reference is tested first.
    for (auto& [source, volume] : duckedMusic_)
        if (source) source->setVolume(volume);
    // Clearing the list ends the ducked state and lets the next line save fresh volumes.
    duckedMusic_.clear();
}
