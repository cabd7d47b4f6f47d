/*
 * Plays one main clip and a list of overlapping one-shots, each on a voice of its own. The
 * back-end is fetched for the first sound and then kept; until then the setters only store values,
 * and afterwards pushParams sends the new settings to the existing voices. stop() keeps the main
 * voice for the next play() but destroys those of the one-shots, while releaseVoices() gives back
 * everything. lateUpdate clears finished one-shots and follows the movement of placed sounds.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/serialize/fields.h"
#include "engine/time/time.h"

namespace eng {

TJ_REGISTER_COMPONENT(AudioSource);

namespace {
constexpr float kMaxPitch = 10;
// More overlapping one-shots than this on one source drop the oldest; OpenAL voices are few.
constexpr std::size_t kMaxOneShots = 16;
}  // namespace

AudioSource::~AudioSource() { releaseVoices(); }

void AudioSource::setClip(AssetRef<AudioClip> clip) {
    // Compared before the assignment, while the old clip is still known. Setting the same clip
    // again leaves it playing, and one-shots go on in either case. A non-zero voice_ implies that
    // backend_ is set.
    if (clip.get() != clip_.get() && voice_) backend_->stop(voice_);
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    pushParams();
}

void AudioSource::setPitch(float pitch) {
    pitch_ = std::clamp(pitch, 0.0f, kMaxPitch);
    pushParams();
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    pushParams();
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    pushParams();
}

void AudioSource::setSpatialBlend(float blend) {
    spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
    pushParams();
}

AudioBackend& AudioSource::backend() {
    // Kept once fetched, because a voice id means something only to the back-end that created it.
    if (!backend_) backend_ = AudioSystem::current().sharedBackend();
    return *backend_;
}

bool AudioSource::readyToPlay(const char* what) {
    if (isActiveAndEnabled()) return true;
    Log::warning(std::string("Cannot ") + what + " on the disabled audio source of \"" + name() +
                 "\"");
    return false;
}

void AudioSource::play() {
    if (!readyToPlay("play") || !clip_) return;
    // One voice serves all plays of the main clip, so playing again restarts it instead of
    // overlapping.
    if (!voice_) voice_ = backend().createVoice();
    backend_->start(voice_, clip_.shared(), 0, paramsFor(1, false));
    // Matches the position just sent, so lateUpdate sends nothing until the object moves.
    lastPosition_ = transform().position();
    record(*clip_.get(), 1, false);
}

void AudioSource::stop() {
    if (!backend_) return;
    if (voice_) backend_->stop(voice_);
    for (const OneShot& shot : oneShots_) backend_->destroyVoice(shot.voice);
    oneShots_.clear();
}

void AudioSource::pause() { setVoicesPaused(true); }

void AudioSource::unPause() { setVoicesPaused(false); }

void AudioSource::setVoicesPaused(bool paused) {
    if (!backend_) return;
    if (voice_) backend_->setVoicePaused(voice_, paused);
    for (const OneShot& shot : oneShots_) backend_->setVoicePaused(shot.voice, paused);
}

bool AudioSource::isPlaying() const {
    if (!backend_) return false;
    auto sounding = [this](AudioBackend::VoiceId voice) {
        VoiceInfo info = backend_->info(voice);
        return info.playing && !info.paused;
    };
    if (voice_ && sounding(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](const OneShot& shot) { return sounding(shot.voice); });
}

float AudioSource::time() const {
    if (!backend_ || !voice_) return 0;
    return backend_->info(voice_).time;
}

void AudioSource::setTime(float seconds) {
    if (backend_ && voice_) backend_->seek(voice_, seconds);
}

void AudioSource::playOneShot(const AssetRef<AudioClip>& clip, float volumeScale) {
    if (!readyToPlay("play a one-shot") || !clip) return;
    dropFinishedOneShots();
    // Finished shots are already gone, so a sound is cut off only when 16 are still playing or
    // paused. New shots are appended, which makes the front the oldest; a full list also implies
    // that backend_ is set.
    if (oneShots_.size() >= kMaxOneShots) {
        backend_->destroyVoice(oneShots_.front().voice);
        oneShots_.erase(oneShots_.begin());
    }
    // A scale above 1 is kept, and only its product with the volume is clamped: volume 0.5 times
    // scale 3 gives gain 1, and lowering the volume to 0.2 later gives 0.6.
    const float scale = std::max(volumeScale, 0.0f);
    OneShot shot{backend().createVoice(), scale};
    backend_->start(shot.voice, clip.shared(), 0, paramsFor(scale, true));
    oneShots_.push_back(shot);
    lastPosition_ = transform().position();
    record(*clip.get(), scale, true);
}

int AudioSource::oneShotCount() const {
    if (!backend_) return 0;
    return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(), [this](auto& shot) {
        return backend_->info(shot.voice).playing;
    }));
}

VoiceInfo AudioSource::clipPlayback() const {
    return backend_ && voice_ ? backend_->info(voice_) : VoiceInfo{};
}

std::vector<VoiceInfo> AudioSource::oneShotPlayback() const {
    std::vector<VoiceInfo> out;
    if (backend_)
        for (const OneShot& shot : oneShots_) out.push_back(backend_->info(shot.voice));
    return out;
}

VoiceParams AudioSource::paramsFor(float scale, bool oneShot) const {
    VoiceParams p;
    p.gain = mute_ ? 0.0f : std::clamp(volume_ * scale, 0.0f, 1.0f);
    p.pitch = pitch_;
    // A looping one-shot would never finish, and so never be cleared away.
    p.loop = loop_ && !oneShot;
    p.spatialBlend = spatialBlend_;
    p.position = gameObject().transform().position();
    p.minDistance = minDistance_;
    p.maxDistance = maxDistance_;
    return p;
}

void AudioSource::pushParams() {
    if (!backend_) return;
    if (voice_) backend_->setParams(voice_, paramsFor(1, false));
    for (const OneShot& shot : oneShots_)
        backend_->setParams(shot.voice, paramsFor(shot.scale, true));
}

void AudioSource::dropFinishedOneShots() {
    if (!backend_) return;
    // The predicate also destroys the voice of an entry it removes. A paused one-shot still
    // reports playing and is kept.
    std::erase_if(oneShots_, [this](const OneShot& shot) {
        if (backend_->info(shot.voice).playing) return false;
        backend_->destroyVoice(shot.voice);
        return true;
    });
}

void AudioSource::releaseVoices() {
    if (!backend_) return;
    stop();
    if (voice_) backend_->destroyVoice(voice_);
    // Resetting the id lets onDestroy and the destructor both call this without destroying the
    // voice twice.
    voice_ = 0;
}

void AudioSource::record(const AudioClip& clip, float scale, bool oneShot) {
    // The recorded volume leaves mute out: a muted source at volume 0.5 is recorded with 0.5
    // although its gain is 0.
    AudioSystem::current().recordPlay({name(), clip.name(), std::clamp(volume_ * scale, 0.0f, 1.0f),
                                       oneShot, Time::unscaledTime()});
}

void AudioSource::reflect(FieldVisitor& v) {
    field(v, "clip", clip_);
    field(v, "volume", volume_);
    field(v, "pitch", pitch_);
    field(v, "loop", loop_);
    field(v, "mute", mute_);
    field(v, "playOnAwake", playOnAwake_);
    field(v, "spatialBlend", spatialBlend_);
    field(v, "minDistance", minDistance_);
    field(v, "maxDistance", maxDistance_);
}

void AudioSource::awake() {
    // Scene files may hold any number; the setters' limits apply to them too.
    volume_ = std::clamp(volume_, 0.0f, 1.0f);
    pitch_ = std::clamp(pitch_, 0.0f, kMaxPitch);
    spatialBlend_ = std::clamp(spatialBlend_, 0.0f, 1.0f);
    minDistance_ = std::max(minDistance_, 0.01f);
    // Needs the minimum already corrected: a scene with minimum 5 and maximum 2 ends up with 5 for
    // both.
    maxDistance_ = std::max(maxDistance_, minDistance_);
}

void AudioSource::onEnable() {
    if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::lateUpdate() {
    if (!backend_) return;
    // Comes before the early returns, so that flat and unmoving sources lose their finished
    // one-shots too.
    dropFinishedOneShots();
    // A flat voice has no use for its position; raising the blend later pushes the current one.
    if (spatialBlend_ <= 0) return;
    Vector3 position = transform().position();
    if (position == lastPosition_) return;
    lastPosition_ = position;
    pushParams();
}

void AudioSource::onDestroy() { releaseVoices(); }

}  // namespace eng
