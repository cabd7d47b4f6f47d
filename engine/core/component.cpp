/*
 * Implements what a component does through its object and the current engine: identity comes from
 * the game object, while delayed calls and sequences go to the engine's scheduler with this
 * component as owner. The enabled flag and the callbacks are kept apart: enabled_ is the wanted
 * state, enabledCalled_ records that onEnable ran, so setEnabled() can pair each onEnable with one
 * onDisable.
 */
#include "engine/core/component.h"

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::compareTag(std::string_view t) const { return gameObject_->compareTag(t); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyPending_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before awake, or under an inactive object, only the flag changes and no callback runs.
    if (!awoken_ || !gameObject_->activeInHierarchy()) return;
    if (on && !enabledCalled_) {
        // Set before the callback, so an onEnable that disables its own component still gets the
        // matching onDisable.
        enabledCalled_ = true;
        onEnable();
        Engine::current().registerForUpdates(*this);
    } else if (!on && enabledCalled_) {
        enabledCalled_ = false;
        onDisable();
    }
}

std::string Component::typeName() const {
    if (auto* entry = ComponentRegistry::find(typeid(*this))) return entry->name;
    return typeid(*this).name();
}

void Component::invoke(std::string name, float delaySeconds, std::function<void()> call) {
    auto& engine = Engine::current();
    engine.scheduler().invoke(scheduleOwner(), std::move(name),
                              engine.timeState().scaledTime + delaySeconds, 0, std::move(call));
}

void Component::invokeRepeating(std::string name, float delaySeconds, float rateSeconds,
                                std::function<void()> call) {
    auto& engine = Engine::current();
    // A rate of zero or less becomes the fixed step, since a period of 0 is what invoke() passes
    // for a single call.
    engine.scheduler().invoke(
        scheduleOwner(), std::move(name), engine.timeState().scaledTime + delaySeconds,
        rateSeconds > 0 ? rateSeconds : TimeState::kFixedStep, std::move(call));
}

ScheduleOwner Component::scheduleOwner() const { return ScheduleOwner{this, lifeToken()}; }

void Component::cancelInvoke(std::string_view name) {
    Engine::current().scheduler().cancel(this, name);
}
void Component::cancelInvoke() { Engine::current().scheduler().cancelAll(this); }
bool Component::isInvoking(std::string_view name) const {
    return Engine::current().scheduler().isInvoking(this, name);
}

SequenceHandle Component::startSequence(Sequence sequence) {
    // An inactive object gets an empty handle, and the sequence is dropped without running.
    if (!gameObject_->activeInHierarchy()) return {};
    return SequenceHandle(
        Engine::current().scheduler().start(scheduleOwner(), std::move(sequence)));
}

void Component::stopSequence(const SequenceHandle& handle) {
    if (auto s = handle.state().lock()) Engine::current().scheduler().stop(s);
}

void Component::stopAllSequences() { Engine::current().scheduler().stopAll(this); }

}  // namespace eng
