/*
 * Gives the audio tests an engine, its audio system and helpers to make clips and sources and to
 * let time pass in fixed frames. The clips are silent and built in memory, so tests measure
 * positions and settings rather than sound.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/serialize/asset_ref.h"
#include "tests/support/engine_test.h"

namespace eng {

/// A fresh engine on the null back-end, with clips made in memory.
class AudioTest : public tj::test::EngineTest {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    /// A mono clip of silence lasting the given seconds at 1000 Hz.
    static AssetRef<AudioClip> clip(float seconds, const char* name = "tone") {
        auto frames = static_cast<std::size_t>(std::lround(seconds * 1000));
        return AssetRef<AudioClip>(
            std::string("sounds/") + name + ".wav",
            AudioClip::fromSamples(name, 1, 1000, std::vector<std::int16_t>(frames)));
    }
    AudioSource& speaker(AssetRef<AudioClip> withClip = {}) {
        auto& source = GameObject::create("Speaker").addComponent<AudioSource>();
        source.setClip(std::move(withClip));
        return source;
    }
    void run(float seconds) {
        // The frame count is rounded, since a float division can fall just below a whole number
        // and truncation would lose a frame. 1.1 s gives 66 frames.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i)
            engine.runFrame(kFrame);
    }
    // A cast to a reference throws std::bad_cast if another back-end is active, so this suits
    // tests that stay on the null one.
    NullAudioBackend& device() { return dynamic_cast<NullAudioBackend&>(audio.backend()); }

    Engine engine;
    AudioSystem& audio = engine.system<AudioSystem>();
};

}  // namespace eng
