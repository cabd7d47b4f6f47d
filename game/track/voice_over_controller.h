#pragma once
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/serialize/asset_ref.h"
#include "game/state/track_links.h"

/// The gameplay scene's narrator, reached through its static `instance`. For every ride event it
/// holds one list of clips per voice language (English, Punjabi; the player's choice is stored
/// under "AudioSoundLanguage": 0 English, 1 Punjabi, anything else silence) and plays one clip
/// picked with the game's seeded random generator, as a one-shot on the audio source of its own
/// object (the scene's "VoiceOver-SFX"). While a line plays the background music is turned down.
class VoiceOverController : public eng::Component, public VoiceOverLink {
  public:
    using ClipList = std::vector<eng::AssetRef<eng::AudioClip>>;

    // The clip lists, in the order scene files know them.
    ClipList AllCheckPointSoundEnglish;
    ClipList AllCheckPointSoundPunjabi;
    ClipList FailEnglish;
    ClipList FailPunjabi;
    ClipList RespawnPunjabi;
    ClipList RespawnEnglish;
    ClipList NextEnglish;
    ClipList NextPunjabi;
    ClipList StartEnglish;
    ClipList StartPunjabi;
    ClipList StuntEnglish;
    ClipList StuntPunjabi;
    ClipList WinEnglish;
    ClipList WinPunjabi;
    /// The source every line plays on; taken from the narrator's object at start.
    eng::Ref<eng::AudioSource> CheckPointSound;

    /// The scene's narrator; empty when there is none (or it was destroyed with its scene).
    static eng::Ref<VoiceOverController> instance;

    /// The music's volume is multiplied by this while a line plays.
    static constexpr float kMusicDuckScale = 0.35f;

    void reflect(eng::FieldVisitor& v) override;
    /// Publishes this narrator as `instance`, or removes a second one's object.
    void awake() override;
    void start() override;
    /// Gives the music its volume back once the narrator has finished speaking.
    void update() override;
    void onDisable() override;
    void onDestroy() override;

    /// The bike passed a checkpoint.
    void CheckPointVoiceOver() override;
    /// The bike flew into a stunt camera's volume.
    void StuntLevelVoiceOver();
    /// The bike reached the finish.
    void WinLevelVoiceOver();
    /// An intro handed control to the rider. Speaks in both languages.
    void StartLevelVoiceOver() override;
    /// The player moves on to the next level.
    void NextLevelVoiceOver() override;

    /// Checkpoint and next-level voice-overs asked for since creation.
    int checkPointCalls() const { return checkPointCalls_; }
    int nextLevelCalls() const { return nextLevelCalls_; }
    /// True while the music is turned down for a line.
    bool musicDucked() const { return !duckedMusic_.empty(); }
    /// Stunt voice-overs asked for since creation.
    int stuntCalls() const { return stuntCalls_; }
    /// Win voice-overs asked for since creation.
    int winCalls() const { return winCalls_; }

    /// The bike was put back at its checkpoint.
    void RespawnVoiceOver() override;
    /// Respawn voice-overs asked for since creation.
    int respawnCalls() const { return respawnCalls_; }
    /// The level was lost in the water.
    void FailVoiceOver() override;
    /// Failure voice-overs asked for since creation.
    int failCalls() const { return failCalls_; }

  private:
    void speak(std::string_view event, const ClipList& english, const ClipList& punjabi);
    /// The list of the chosen voice language; nullptr when the narrator stays silent.
    const ClipList* listFor(const ClipList& english, const ClipList& punjabi) const;
    void playOneOf(std::string_view event, const ClipList& clips);
    /// Logs a problem the first time only for each list (or for the missing source).
    void reportOnce(const void* what, std::string_view event, std::string_view problem);
    void duckMusic();
    void restoreMusic();

    int respawnCalls_ = 0;
    int failCalls_ = 0;
    int checkPointCalls_ = 0;
    int nextLevelCalls_ = 0;
    std::vector<std::pair<eng::Ref<eng::AudioSource>, float>> duckedMusic_;
    std::set<const void*> reported_;
    int stuntCalls_ = 0;
    int winCalls_ = 0;
};
