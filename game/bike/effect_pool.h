#pragma once
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace eng {
class GameObject;
class ParticleSystem;
class Prefab;
}  // namespace eng

/// Instances of an effect template (a prefab whose objects carry particle systems), built ahead
/// of time and played again once their particles are gone, so that starting an effect during a
/// ride builds no object and reads or parses nothing. Idle instances wait inactive in the scene;
/// only when every instance is still playing is one more built.
class EffectPool {
  public:
    /// Builds `count` idle instances of the template in the active scene (none without one).
    void prepare(const std::shared_ptr<eng::Prefab>& effect, int count);
    /// Plays the template at a world pose on an idle instance; the instance, or nullptr when the
    /// template cannot be built. A template other than the prepared one starts a new pool.
    eng::GameObject* play(const std::shared_ptr<eng::Prefab>& effect, eng::Vector3 position,
                          eng::Quaternion rotation);
    /// Instances built so far that still exist.
    int size() const;

  private:
    struct Instance {
        eng::Ref<eng::GameObject> object;
        std::vector<eng::Ref<eng::ParticleSystem>> systems;
    };
    bool build();
    /// Finished or never played: inactive, or every particle system done and empty.
    static bool idle(const Instance& instance);

    std::shared_ptr<eng::Prefab> effect_;
    std::vector<Instance> instances_;
};
