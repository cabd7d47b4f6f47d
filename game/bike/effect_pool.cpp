/*
 * Keeps one list of built instances for the current template and lends them out again. play
 * switches to another template if asked, drops entries whose object has been destroyed, then takes
 * the first idle instance or has build append one. prepare fills the same list in advance through
 * build.
 */
#include "game/bike/effect_pool.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/serialize/prefab.h"

void EffectPool::prepare(const std::shared_ptr<eng::Prefab>& effect, int count) {
    effect_ = effect;
    instances_.clear();
    if (!effect_) return;
    for (int i = 0; i < count; ++i)
        if (!build()) return;
}

bool EffectPool::build() {
    eng::GameObject* g = effect_->instantiate(eng::Vector3::zero(), eng::Quaternion::identity());
    if (!g) return false;
    Instance instance{g, {}};
    // Built active, its systems have just started: stopped and hidden before anything is drawn.
    for (eng::ParticleSystem* system : g->getComponentsInChildren<eng::ParticleSystem>(true)) {
        system->stop(true);
        instance.systems.emplace_back(system);
    }
    g->setActive(false);
    instances_.push_back(std::move(instance));
    return true;
}

bool EffectPool::idle(const Instance& instance) {
    // Reads the object without a null check, so play erases destroyed entries first. An entry with
    // no systems counts as idle, since all_of is true for an empty list.
    if (!instance.object->activeSelf()) return true;
    return std::all_of(instance.systems.begin(), instance.systems.end(), [](const auto& system) {
        return !system || (!system->isPlaying() && system->particleCount() == 0);
    });
}

eng::GameObject* EffectPool::play(const std::shared_ptr<eng::Prefab>& effect, eng::Vector3 position,
                                  eng::Quaternion rotation) {
    // Count 0 only switches the template; the first instance is then built on demand below.
    if (effect != effect_) prepare(effect, 0);
    if (!effect_) return nullptr;
    std::erase_if(instances_, [](const Instance& i) { return !i.object; });
    auto free = std::find_if(instances_.begin(), instances_.end(), idle);
    if (free == instances_.end()) {
        if (!build()) return nullptr;
        // build appends, and push_back may move the vector's storage, so the iterator is taken
        // afresh.
        free = instances_.end() - 1;
    }
    eng::GameObject& g = *free->object;
    // A finished instance may still be active; switching it off first makes the setActive(true)
    // below a real change of state.
    g.setActive(false);
    g.transform().setPositionAndRotation(position, rotation);
    g.setActive(true);
    // As a new instance starts them: the systems that play on their own.
    for (const auto& system : free->systems)
        if (system && system->playOnAwake) system->play();
    return &g;
}

int EffectPool::size() const {
    return static_cast<int>(std::count_if(instances_.begin(), instances_.end(),
                                          [](const Instance& i) { return bool(i.object); }));
}
