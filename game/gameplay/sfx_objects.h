#pragma once
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/serialize/asset_ref.h"
#include "engine/serialize/fields.h"

/// The gameplay scene's sounds.
struct SFX_Objects {
    /// Background music sources; all are deactivated when the level ends.
    std::vector<eng::Ref<eng::GameObject>> BGMusicLoops;
    eng::AssetRef<eng::AudioClip> LevelCompleteSFX;
    eng::AssetRef<eng::AudioClip> LevelFailedSFX;
    /// The countdown warning sound, active in the last 15 seconds of a timed level.
    eng::Ref<eng::GameObject> CountDown;

    void reflect(eng::FieldVisitor& v) {
        TJ_FIELD(v, BGMusicLoops);
        TJ_FIELD(v, LevelCompleteSFX);
        TJ_FIELD(v, LevelFailedSFX);
        TJ_FIELD(v, CountDown);
    }
};
