/*
 * Plays sounds through OpenAL, with one source per voice and one device buffer shared by the
 * voices that play the same clip. open() makes the device's context current, which the calls after
 * it depend on; start() then finds or uploads the clip's buffer, attaches it and applies
 * parameters and pauses. Whether a voice has run out is asked of OpenAL through ended(), and
 * update() clears the started flag afterwards. Voices hold their clip strongly and buffers weakly,
 * which lets update() delete a buffer once nobody holds the clip.
 */
#include "engine/audio/openal_audio_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/platform/log.h"

namespace eng {

// Owns the device and context. Either may be null, so open() can return early after a partial
// success and still release what it got. The context is made non-current before it is destroyed,
// and goes before the device it was created on.
struct OpenALAudioBackend::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ~Device() {
        if (context) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }
};

namespace {

// The game's world is left-handed (+z forward), OpenAL's right-handed (-z forward).
void toOpenAL(Vector3 v, float out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// Samples as OpenAL takes them: mono or stereo; more channels are mixed down to mono.
std::vector<std::int16_t> playableSamples(const AudioClip& clip, int& channels) {
    channels = clip.channels();
    if (channels <= 2) return clip.data();
    std::vector<std::int16_t> mono(static_cast<std::size_t>(clip.samples()));
    const auto& data = clip.data();
    for (std::size_t frame = 0; frame < mono.size(); ++frame) {
        // The sum is an int because several 16-bit samples can exceed 16 bits. Four channels of
        // 20000 add up to 80000, and the average is again 20000.
        int sum = 0;
        for (int c = 0; c < channels; ++c) sum += data[frame * channels + c];
        mono[frame] = static_cast<std::int16_t>(sum / channels);
    }
    channels = 1;
    return mono;
}

}  // namespace

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::open(std::string& error) {
    auto device = std::make_unique<Device>();
    device->device = alcOpenDevice(nullptr);
    if (!device->device) {
        error = "no audio device could be opened";
        return nullptr;
    }
    device->context = alcCreateContext(device->device, nullptr);
    // OpenAL's al* calls act on the current context, so it must be set before the constructor
    // makes its first one.
    if (!device->context || !alcMakeContextCurrent(device->context)) {
        error = "the audio device refused a playback context";
        return nullptr;
    }
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(std::move(device)));
}

OpenALAudioBackend::OpenALAudioBackend(std::unique_ptr<Device> device)
    : device_(std::move(device)) {
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

OpenALAudioBackend::~OpenALAudioBackend() {
    // Sources go first, since OpenAL refuses to delete a buffer that a source still uses. The
    // context outlives both loops because device_ is released after this body.
    for (auto& [id, voice] : voices_) alDeleteSources(1, &voice.source);
    for (auto& [id, buffer] : buffers_) alDeleteBuffers(1, &buffer.buffer);
}

void OpenALAudioBackend::prepare(const std::shared_ptr<const AudioClip>& clip) {
    if (clip) bufferFor(clip);
}

AudioBackend::VoiceId OpenALAudioBackend::createVoice() {
    Voice voice;
    // Clears an older error, so the check below judges only this call.
    alGetError();
    alGenSources(1, &voice.source);
    if (alGetError() != AL_NO_ERROR) {
        Log::warning("Out of audio voices; a sound will stay silent");
        // The voice still gets an id; source 0 marks it as silent, and the other methods skip
        // their OpenAL work for it.
        voice.source = 0;
    }
    VoiceId id = nextVoice_++;
    voices_[id] = voice;
    return id;
}

void OpenALAudioBackend::destroyVoice(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    if (it->second.source) {
        alSourceStop(it->second.source);
        alDeleteSources(1, &it->second.source);
    }
    voices_.erase(it);
}

// Returns the clip's buffer, uploading it on first use, or 0 when OpenAL reports an error. A
// failure is not cached, so the next call tries again.
unsigned OpenALAudioBackend::bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = buffers_.find(clip->id()); it != buffers_.end()) return it->second.buffer;
    int channels = 1;
    std::vector<std::int16_t> samples = playableSamples(*clip, channels);
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
        Log::warning("The audio device refused the clip \"" + clip->name() + "\"");
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_[clip->id()] = Buffer{clip, buffer};
    // The device holds its own copy now.
    clip->releaseSamples();
    return buffer;
}

void OpenALAudioBackend::applyParams(const Voice& voice) const {
    if (!voice.source) return;
    const VoiceParams& p = voice.params;
    alSourcef(voice.source, AL_GAIN, std::clamp(p.gain, 0.0f, 1.0f));
    alSourcef(voice.source, AL_PITCH, std::max(p.pitch, 0.001f));
    alSourcei(voice.source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    // The blend acts as a switch: 0.49 plays flat, 0.5 is placed in the world. A flat voice sits
    // at the listener, relative to it and without rolloff, so distance does not change its
    // loudness.
    const bool placed = p.spatialBlend >= 0.5f;
    float position[3] = {0, 0, 0};
    if (placed) toOpenAL(p.position, position);
    alSourcei(voice.source, AL_SOURCE_RELATIVE, placed ? AL_FALSE : AL_TRUE);
    alSourcefv(voice.source, AL_POSITION, position);
    alSourcef(voice.source, AL_ROLLOFF_FACTOR, placed ? 1.0f : 0.0f);
    // With the inverse clamped model and rolloff 1, gain is min / (min + (distance - min)): for a
    // minimum of 2, a distance of 4 halves it.
    alSourcef(voice.source, AL_REFERENCE_DISTANCE, std::max(p.minDistance, 0.01f));
    alSourcef(voice.source, AL_MAX_DISTANCE, std::max(p.maxDistance, p.minDistance));
}

void OpenALAudioBackend::applyRunState(const Voice& voice) const {
    if (!voice.source || !voice.started) return;
    ALint state = AL_INITIAL;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    const bool run = !voice.userPaused && !globalPause_;
    // A stopped source is left alone, because playing it would begin a finished clip again.
    // AL_INITIAL is let through for a voice that was started during a pause.
    if (run && state != AL_PLAYING && state != AL_STOPPED) alSourcePlay(voice.source);
    if (!run && state == AL_PLAYING) alSourcePause(voice.source);
}

// A voice without a source counts as ended. AL_INITIAL does not, so a voice started under the
// global pause is still reported as playing.
bool OpenALAudioBackend::ended(const Voice& voice) const {
    if (!voice.started || !voice.source) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED;
}

void OpenALAudioBackend::start(VoiceId id, std::shared_ptr<const AudioClip> clip,
                               float offsetSeconds, const VoiceParams& params) {
    auto it = voices_.find(id);
    if (it == voices_.end() || !clip) return;
    Voice& voice = it->second;
    if (!voice.source) return;
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, 0);
    ALuint buffer = bufferFor(clip);
    if (!buffer) return;
    voice.clip = std::move(clip);
    voice.params = params;
    voice.userPaused = false;
    alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
    applyParams(voice);
    alSourcef(voice.source, AL_SEC_OFFSET, std::max(offsetSeconds, 0.0f));
    voice.started = true;
    applyRunState(voice);
}

void OpenALAudioBackend::stop(VoiceId id) {
    if (auto it = voices_.find(id); it != voices_.end() && it->second.source) {
        alSourceStop(it->second.source);
        // Rewinding leaves the source in AL_INITIAL, which ended() does not take for the end;
        // clearing started is what marks the voice as over.
        alSourceRewind(it->second.source);
        it->second.started = false;
        it->second.userPaused = false;
    }
}

void OpenALAudioBackend::setVoicePaused(VoiceId id, bool paused) {
    auto it = voices_.find(id);
    if (it == voices_.end() || ended(it->second)) return;
    it->second.userPaused = paused;
    applyRunState(it->second);
}

void OpenALAudioBackend::setParams(VoiceId id, const VoiceParams& params) {
    if (auto it = voices_.find(id); it != voices_.end()) {
        it->second.params = params;
        applyParams(it->second);
    }
}

void OpenALAudioBackend::seek(VoiceId id, float seconds) {
    if (auto it = voices_.find(id); it != voices_.end() && !ended(it->second))
        alSourcef(it->second.source, AL_SEC_OFFSET, std::max(seconds, 0.0f));
}

VoiceInfo OpenALAudioBackend::info(VoiceId id) const {
    auto it = voices_.find(id);
    if (it == voices_.end()) return {};
    const Voice& voice = it->second;
    VoiceInfo out;
    out.clip = voice.clip;
    out.params = voice.params;
    out.playing = !ended(voice);
    // Only the voice's own pause shows here; under the global pause a voice still reads as playing
    // and not paused.
    out.paused = out.playing && voice.userPaused;
    if (out.playing) alGetSourcef(voice.source, AL_SEC_OFFSET, &out.time);
    return out;
}

void OpenALAudioBackend::setGlobalPause(bool paused) {
    globalPause_ = paused;
    // Each voice keeps its own userPaused, so lifting the global pause does not resume one that
    // was paused by itself.
    for (auto& [id, voice] : voices_) applyRunState(voice);
}

void OpenALAudioBackend::setMasterGain(float gain) {
    alListenerf(AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

void OpenALAudioBackend::setListener(Vector3 position, Quaternion rotation) {
    float at[3], up[3], pos[3];
    toOpenAL(position, pos);
    toOpenAL(rotation * Vector3::forward(), at);
    toOpenAL(rotation * Vector3::up(), up);
    // OpenAL takes the orientation as six floats, the forward vector first and then up.
    float orientation[6] = {at[0], at[1], at[2], up[0], up[1], up[2]};
    alListenerfv(AL_POSITION, pos);
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenALAudioBackend::update(float) {
    for (auto& [id, voice] : voices_)
        if (voice.started && ended(voice)) voice.started = false;
    // A buffer whose clip is gone is no longer attached to any voice: voices hold their clip.
    std::erase_if(buffers_, [](auto& entry) {
        if (!entry.second.clip.expired()) return false;
        alDeleteBuffers(1, &entry.second.buffer);
        return true;
    });
}

}  // namespace eng
