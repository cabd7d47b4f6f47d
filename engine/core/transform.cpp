/*
 * Stores each transform's pose relative to its parent and works out the world pose only when it is
 * read. Pose setters write local values and then mark this transform and those below it stale; the
 * next world read refreshes stale ancestors first and caches the result. World setters therefore
 * convert their argument into the parent's space before storing it. The hierarchy is linked from
 * both ends, parent pointer and child list, so a change of parent has to update both.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace eng {

namespace {
// A zero scale component gives 0 instead of a division by zero: (6, 4, 5) over (2, 0, 1) is (3, 0,
// 5).
Vector3 inverseScale(Vector3 v, Vector3 s) {
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}
}  // namespace

void Transform::refreshWorldPose() const {
    if (parent_) {
        // Asking the parent through worldPose() refreshes stale ancestors first, by recursion. A
        // parent at x = 10 with scale 2 and no rotation puts a local x of 3 at 16.
        const WorldPose& p = parent_->worldPose();
        world_ = {p.position + p.rotation * Vector3::Scale(p.scale, localPosition_),
                  p.rotation * localRotation_, Vector3::Scale(p.scale, localScale_)};
    } else {
        world_ = {localPosition_, localRotation_, localScale_};
    }
    worldStale_ = false;
}

void Transform::poseChanged() {
    // Below a stale transform everything is stale already: repeated changes stop here.
    if (worldStale_) return;
    worldStale_ = true;
    for (Transform* c : children_) c->poseChanged();
}

void Transform::setPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
    poseChanged();
}

void Transform::setRotation(Quaternion world) {
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding errors from building up over repeated turns.
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * world).normalized()
                             : world.normalized();
    poseChanged();
}

void Transform::setPositionAndRotation(Vector3 world, Quaternion rot) {
    setPosition(world);
    setRotation(rot);
}

Vector3 Transform::transformPoint(Vector3 local) const {
    const WorldPose& w = worldPose();
    return w.position + w.rotation * Vector3::Scale(w.scale, local);
}

Vector3 Transform::inverseTransformPoint(Vector3 world) const {
    const WorldPose& w = worldPose();
    // Undoes transformPoint() in the opposite order: translation, then rotation, then scale.
    return inverseScale(Quaternion::Inverse(w.rotation) * (world - w.position), w.scale);
}

Vector3 Transform::inverseTransformDirection(Vector3 world) const {
    return Quaternion::Inverse(rotation()) * world;
}

Vector3 Transform::transformVector(Vector3 local) const {
    const WorldPose& w = worldPose();
    return w.rotation * Vector3::Scale(w.scale, local);
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->isChildOf(*this)) return;  // would make a cycle
    // Read before the links change, because these values are worked out through parent_. The read
    // also leaves this transform fresh, so poseChanged() below does not stop at its stale check.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    GameObject::structureChanged();
    poseChanged();
    gameObject().activityChanged();
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        // A world scale of 3 under a parent of scale 2 is stored as 1.5.
        setLocalScale(parent_ ? inverseScale(worldScale, parent_->lossyScale()) : worldScale);
    }
}

// Each name is matched against direct children only, and the first match in sibling order wins,
// with no return to a later child of the same name. An empty path gives null, not this transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty() && node) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : node->children_)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(node == this ? nullptr : node);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    std::erase(s, this);
    // Clamped after the removal, so the size is itself a valid index and means last: with four
    // siblings, 9 becomes 3.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::translate(Vector3 delta, Space relativeTo) {
    setPosition(position() + (relativeTo == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(Vector3 eulerDeg, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulerDeg);
    // A turn about the object's own axes multiplies on the right of the local rotation; one about
    // the world axes multiplies on the left of the world rotation.
    if (relativeTo == Space::Self) {
        localRotation_ = (localRotation_ * q).normalized();
        poseChanged();
    } else {
        setRotation(q * rotation());
    }
}

void Transform::rotateAround(Vector3 point, Vector3 axis, float angleDeg) {
    Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(Vector3 target, Vector3 worldUp) {
    Vector3 dir = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::LookRotation(dir, worldUp));
}

}  // namespace eng
