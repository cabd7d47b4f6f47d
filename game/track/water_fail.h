#pragma once
#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/serialize/asset_ref.h"
#include "engine/serialize/prefab.h"

namespace eng {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace eng
class ResetManager;

/// A water volume (a trigger). A bike that falls in is respawned at its checkpoint while the
/// level has respawns left; after that the fall ends the level with a splash, a vibration and
/// the failure voice-over.
class WaterFail : public eng::Component {
  public:
    /// The splash effect of the final failure; optional.
    eng::AssetRef<eng::Prefab> SplashPrefab;
    /// The splash sound of the final failure; optional.
    eng::AssetRef<eng::AudioClip> SplashClick;
    /// The scene's respawn manager; the one on "GameManager" when left empty.
    eng::Ref<ResetManager> RMObj;
    /// The bike collider's object that last fell into this volume.
    eng::Ref<eng::GameObject> tempObject;

    void reflect(eng::FieldVisitor& v) override;
    void start() override;
    void onTriggerEnter(eng::Collider& other) override;

    /// Stops the camera, vibrates, splashes at the bike and reports the level lost.
    void FinalFail();

  private:
    /// True for the second and later colliders of one bike entering in the same frame: one fall.
    bool sameFall(const eng::Collider& other);
    void stopFollowCamera();
    void splash();

    eng::Ref<eng::Rigidbody> lastBody_;
    std::int64_t lastFrame_ = -1;
};
