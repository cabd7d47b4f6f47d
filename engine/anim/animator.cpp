/*
 * Runs an animator's frame: lateUpdate hands the scaled frame time to evaluate, which moves the
 * clock, fires events, then runs the IK passes before the pose solvers. That order lets a solver
 * read goals set in the same frame. Parameters live in two plain lists searched by name, and goals
 * in an array indexed by limb. Passes are held with a reference to their owner, which decides how
 * long they stay.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/serialize/fields.h"
#include "engine/time/time.h"

namespace eng {

TJ_REGISTER_COMPONENT(Animator);

namespace {
// The parameter of that name in the list (const or not), or null.
template <class List>
auto findParameter(List& list, std::string_view name) -> decltype(&*list.begin()) {
    // A linear search, so the first of several equal names wins. The result points into the vector
    // and holds only until the list next grows.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.name == name; });
    return it == list.end() ? nullptr : &*it;
}
}  // namespace

void AnimatorFloat::reflect(FieldVisitor& v) {
    TJ_FIELD(v, name);
    TJ_FIELD(v, value);
}

void AnimatorBool::reflect(FieldVisitor& v) {
    TJ_FIELD(v, name);
    TJ_FIELD(v, value);
}

void AnimatorEvent::reflect(FieldVisitor& v) {
    TJ_FIELD(v, time);
    TJ_FIELD(v, calls);
}

void Animator::setFloat(std::string_view name, float value) {
    if (AnimatorFloat* p = findParameter(floats_, name))
        p->value = value;
    else
        floats_.push_back({std::string(name), value});
}

float Animator::getFloat(std::string_view name) const {
    const AnimatorFloat* p = findParameter(floats_, name);
    return p ? p->value : 0.0f;
}

void Animator::setBool(std::string_view name, bool value) {
    if (AnimatorBool* p = findParameter(bools_, name))
        p->value = value;
    else
        bools_.push_back({std::string(name), value});
}

bool Animator::getBool(std::string_view name) const {
    const AnimatorBool* p = findParameter(bools_, name);
    return p && p->value;
}

bool Animator::hasParameter(std::string_view name) const {
    // Floats and bools are separate lists, so one name may exist in both with unrelated values.
    return findParameter(floats_, name) || findParameter(bools_, name);
}

void Animator::setSpeed(float speed) { speed_ = std::max(speed, 0.0f); }

void Animator::setIKPosition(AvatarIKGoal goal, Vector3 worldPosition) {
    goals_[index(goal)].position = worldPosition;
}

void Animator::setIKRotation(AvatarIKGoal goal, Quaternion worldRotation) {
    goals_[index(goal)].rotation = worldRotation.normalized();
}

void Animator::setIKPositionWeight(AvatarIKGoal goal, float weight) {
    goals_[index(goal)].positionWeight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::setIKRotationWeight(AvatarIKGoal goal, float weight) {
    goals_[index(goal)].rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::setLookAtWeight(float weight) { lookAtWeight_ = std::clamp(weight, 0.0f, 1.0f); }

void Animator::addIKPass(Component& owner, Pass pass) {
    // Nothing looks for duplicates: a pass added twice runs twice per frame, in the order added.
    ikPasses_.push_back({Ref<Component>(owner), std::move(pass)});
}

void Animator::addPoseSolver(Component& owner, Pass solver) {
    solvers_.push_back({Ref<Component>(owner), std::move(solver)});
}

void Animator::removePasses(const Component& owner) {
    auto owned = [&](const OwnedPass& p) { return p.owner.get() == &owner; };
    std::erase_if(ikPasses_, owned);
    std::erase_if(solvers_, owned);
}

void Animator::runPasses(std::vector<OwnedPass>& passes, Animator& animator) {
    // Entries whose owner is gone are dropped first, so their callbacks are not called.
    std::erase_if(passes, [](const OwnedPass& p) { return !p.owner; });
    // By index: a pass may add further passes, which then run from the next frame.
    const std::size_t count = passes.size();
    // The size and the owner are checked again each turn, because a pass may shorten the list or
    // destroy a later pass's owner.
    for (std::size_t i = 0; i < count && i < passes.size(); ++i)
        if (passes[i].owner) passes[i].pass(animator);
}

void Animator::fireEvents(float from, float to) const {
    // With a step from 1.48 to 1.50, an event at 1.50 waits for the next step, which starts there;
    // it fires once, not twice. At speed 0 the range is empty and nothing fires.
    for (const AnimatorEvent& event : events_)
        if (event.time >= from && event.time < to) event.calls.invoke();
}

void Animator::evaluate(float deltaSeconds) {
    const float from = playbackTime_;
    playbackTime_ += std::max(deltaSeconds, 0.0f) * speed_;
    fireEvents(from, playbackTime_);
    runPasses(ikPasses_, *this);
    runPasses(solvers_, *this);
}

void Animator::reflect(FieldVisitor& v) {
    field(v, "speed", speed_);
    field(v, "floatParameters", floats_);
    field(v, "boolParameters", bools_);
    field(v, "events", events_);
}

void Animator::onEnable() {
    // reflect hands speed_ to the visitor directly, past the clamp in setSpeed, so a negative
    // value is raised to 0 here.
    speed_ = std::max(speed_, 0.0f);
    playbackTime_ = 0;
}

void Animator::lateUpdate() { evaluate(Time::deltaTime()); }

}  // namespace eng
