#include "engine/physics/physics_world_impl.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_body.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_proxy.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace eng {

namespace {

// Broad-phase groups: which kinds of object are paired at all. Static scenery is never paired
// with static scenery or with kinematic bodies, and static triggers only with bodies. A body
// without solid colliders is paired with nothing.
enum Group : int {
    kUnpaired = 0,
    kDynamic = 1,
    kKinematic = 2,
    kStatic = 4,
    kStaticTrigger = 8,
    kBodyTrigger = 16,
    kEverything = 31,
};
constexpr int maskOf(int group) {
    switch (group) {
        case kUnpaired:
            return 0;
        case kKinematic:
            return kDynamic | kStaticTrigger | kBodyTrigger;
        case kStatic:
            return kDynamic | kBodyTrigger;
        case kStaticTrigger:
            return kDynamic | kKinematic | kBodyTrigger;
        default:
            return kEverything;
    }
}

// Overlap of a trigger pair starts below zero distance and holds within a small slop, so that
// a body resting on a trigger's face does not flicker in and out.
constexpr btScalar kTriggerStart = 0;
constexpr btScalar kTriggerHold = 0.005f;
constexpr btScalar kTouchStart = 0.001f;
constexpr btScalar kTouchHold = 0.02f;

bool layerIn(int layer, unsigned mask) {
    if (layer < 0 || layer > 31) return false;
    return (mask >> layer) & 1u;
}

/// Calls f on every live component of the objects behind a collider: its own object and, when
/// it is another one, its rigid body's object. Inactive and destroyed objects hear nothing.
template <class F>
void forEachListener(Collider& collider, F&& f) {
    std::vector<GameObject*> objects{&collider.gameObject()};
    if (Rigidbody* body = collider.attachedRigidbody(); body && &body->gameObject() != objects[0])
        objects.push_back(&body->gameObject());
    for (GameObject* object : objects) {
        Ref<GameObject> alive(object);
        if (!alive || !object->activeInHierarchy()) continue;
        std::vector<Ref<Component>> listeners;
        for (auto& c : object->components()) listeners.emplace_back(c.get());
        for (Ref<Component>& c : listeners)
            if (c && !c->destroyPending()) f(*c);
    }
}

/// True when two solid colliders were told not to collide, one by one or body by body. The
/// lists are kept on both sides, so one side tells.
bool ignoredPair(const ColliderProxy& a, const ColliderProxy& b) {
    const bool bodies = a.body && b.body && !a.body->ignoredBodies.empty();
    if (a.ignoredSerials.empty() && !bodies) return false;
    if (a.isTrigger() || b.isTrigger()) return false;
    const auto& serials = a.ignoredSerials;
    if (std::find(serials.begin(), serials.end(), b.serial()) != serials.end()) return true;
    if (!bodies) return false;
    const auto& owners = a.body->ignoredBodies;
    return std::find(owners.begin(), owners.end(), &b.body->owner()) != owners.end();
}

// Every solid collider of a body is a child of the body's compound shape, so every pair that
// can push involves a compound: the filter sits where the library pairs compound children.
bool childShapesCollide(const btCollisionShape* first, const btCollisionShape* second) {
    auto* a = static_cast<const ColliderProxy*>(first->getUserPointer());
    auto* b = static_cast<const ColliderProxy*>(second->getUserPointer());
    return !a || !b || !ignoredPair(*a, *b);
}

/// Calls f on every live partner of `one` in a list of ignored pairs.
template <class T, class Pairs, class F>
void forPartners(const Pairs& pairs, const T& one, F&& f) {
    for (const auto& pair : pairs) {
        if (!pair.a || !pair.b) continue;
        if (pair.a.get() == &one) f(*pair.b);
        if (pair.b.get() == &one) f(*pair.a);
    }
}

}  // namespace

struct PhysicsWorldImpl::Touch {
    ColliderProxy* a = nullptr;
    ColliderProxy* b = nullptr;
    btScalar distance = BT_LARGE_FLOAT;
    btScalar impulse = 0;
    std::vector<ContactPoint> contacts;  // normals from b towards a
};

struct PhysicsWorldImpl::CollisionInfo {
    int serialA = 0, serialB = 0;
    Ref<Collider> a, b;
    float impulse = 0;
    Vector3 relativeVelocity;            // of b against a, before the solver ran
    std::vector<ContactPoint> contacts;  // normals from b towards a
};

namespace {

// Bullet's default pools hold 4096 contact manifolds and pair algorithms each (about 4 MB,
// all touched when the pools are set up); a ride keeps a few dozen. Past the pool Bullet
// allocates the rest one by one, so a busy scene still works.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

}  // namespace

PhysicsWorldImpl::PhysicsWorldImpl()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>(poolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), configuration_.get())) {
    world_->setGravity(toBt(gravity_));
    gCompoundChildShapePairCallback = &childShapesCollide;
    gCompoundCompoundChildShapePairCallback = &childShapesCollide;
    // Static scenery does not move by itself; its bounds are refreshed only when it is moved.
    world_->setForceUpdateAllAabbs(false);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    for (ColliderProxy* p : colliders_) unplace(*p);
    for (BulletBody* b : bodies_) removeBodyFromWorld(*b);
}

void PhysicsWorldImpl::setGravity(Vector3 gravity) {
    gravity_ = gravity;
    world_->setGravity(toBt(gravity));
    for (BulletBody* b : bodies_) b->updateMassProperties(toBt(gravity_));
}

// ---- Registration ------------------------------------------------------------------------

void PhysicsWorldImpl::addBody(Rigidbody& body) {
    bodies_.push_back(body.body());
    refreshIgnores(body);
    attachmentsDirty_ = true;
}

void PhysicsWorldImpl::removeBody(Rigidbody& body) {
    BulletBody* b = body.body();
    std::erase(bodies_, b);
    // The body may be destroyed next: no list may keep its address.
    for (BulletBody* other : bodies_) std::erase(other->ignoredBodies, &body);
    removeBodyFromWorld(*b);
    for (ColliderProxy* p : colliders_)
        if (p->body == b) unplace(*p);
    attachmentsDirty_ = true;
}

void PhysicsWorldImpl::bodyChanged(Rigidbody& body) {
    // Kinematic bodies may carry meshes and moving ones may not: their colliders are placed
    // again.
    for (ColliderProxy* p : colliders_)
        if (p->body == body.body()) p->dirty = true;
    body.body()->shapeDirty = true;
    anyColliderDirty_ = true;
}

void PhysicsWorldImpl::addCollider(Collider& collider) {
    auto& slot = collider.proxySlot();
    slot = std::make_unique<ColliderProxy>(collider, nextSerial_++);
    colliders_.push_back(slot.get());
    refreshIgnores(collider);
    anyColliderDirty_ = true;
}

void PhysicsWorldImpl::removeCollider(Collider& collider) {
    ColliderProxy* p = collider.proxy();
    if (!p) return;
    unplace(*p);
    std::erase(colliders_, p);
    collider.proxySlot().reset();
    refreshIgnores(collider);
}

void PhysicsWorldImpl::colliderChanged(Collider& collider) {
    if (ColliderProxy* p = collider.proxy()) {
        unplace(*p);
        p->dirty = true;
        anyColliderDirty_ = true;
    }
}

void PhysicsWorldImpl::addWheel(WheelCollider& wheel) {
    wheels_.push_back(&wheel);
    attachmentsDirty_ = true;
}

void PhysicsWorldImpl::removeWheel(WheelCollider& wheel) {
    std::erase(wheels_, &wheel);
    attachmentsDirty_ = true;
}

// ---- Ignored pairs -------------------------------------------------------------------------

template <class T>
bool PhysicsWorldImpl::setIgnored(std::vector<IgnoredPair<T>>& pairs, const T& a, const T& b,
                                  bool ignore) {
    std::erase_if(pairs, [](const IgnoredPair<T>& p) { return !p.a || !p.b; });
    auto same = [&](const IgnoredPair<T>& p) {
        return (p.a.get() == &a && p.b.get() == &b) || (p.a.get() == &b && p.b.get() == &a);
    };
    const bool known = std::any_of(pairs.begin(), pairs.end(), same);
    if (&a == &b || known == ignore) return false;
    if (ignore)
        pairs.push_back({Ref<const T>(&a), Ref<const T>(&b)});
    else
        std::erase_if(pairs, same);
    return true;
}

void PhysicsWorldImpl::ignoreCollision(const Collider& a, const Collider& b, bool ignore) {
    if (!setIgnored(ignoredColliders_, a, b, ignore)) return;
    for (const Collider* c : {&a, &b}) {
        refreshIgnores(*c);
        if (ColliderProxy* p = c->proxy())
            forgetPairs(p->object ? p->object.get() : p->body ? &p->body->rb() : nullptr);
    }
}

void PhysicsWorldImpl::ignoreCollision(const Rigidbody& a, const Rigidbody& b, bool ignore) {
    if (!setIgnored(ignoredBodies_, a, b, ignore)) return;
    for (const Rigidbody* r : {&a, &b}) {
        refreshIgnores(*r);
        if (BulletBody* body = r->body()) forgetPairs(&body->rb());
    }
}

void PhysicsWorldImpl::refreshIgnores(const Collider& collider) {
    auto refresh = [this](const Collider& one) {
        ColliderProxy* p = one.proxy();
        if (!p) return;
        p->ignoredSerials.clear();
        forPartners(ignoredColliders_, one, [p](const Collider& other) {
            if (other.proxy()) p->ignoredSerials.push_back(other.proxy()->serial());
        });
    };
    refresh(collider);
    forPartners(ignoredColliders_, collider, refresh);
}

void PhysicsWorldImpl::refreshIgnores(const Rigidbody& body) {
    auto refresh = [this](const Rigidbody& one) {
        BulletBody* b = one.body();
        if (!b) return;
        b->ignoredBodies.clear();
        // Only registered partners: removeBody takes a body out of every list when it goes.
        forPartners(ignoredBodies_, one, [b](const Rigidbody& other) {
            if (other.body()) b->ignoredBodies.push_back(&other);
        });
    };
    refresh(body);
    forPartners(ignoredBodies_, body, refresh);
}

void PhysicsWorldImpl::forgetPairs(btCollisionObject* object) {
    if (!object || !object->getBroadphaseHandle()) return;
    world_->getPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(), dispatcher_.get());
    object->activate(true);
}

// ---- Placement -----------------------------------------------------------------------------

BulletBody* PhysicsWorldImpl::resolveBody(const Collider& collider) const {
    Rigidbody* rb = collider.attachedRigidbody();
    return rb && rb->isActiveAndEnabled() ? rb->body() : nullptr;
}

void PhysicsWorldImpl::unplace(ColliderProxy& p) {
    BulletBody* body = p.body;
    const bool wasChild = body && !p.object && p.childIndex >= 0;
    if (p.object) {
        world_->removeCollisionObject(p.object.get());
        p.object.reset();
    }
    if (body) {
        std::erase(body->children, &p);
        std::erase(body->triggers, &p);
        p.body = nullptr;
    }
    p.childIndex = -1;
    p.placed = false;
    // The compound must not keep a shape that is about to go: rebuild it at once.
    if (wasChild) rebuildBody(*body);
}

void PhysicsWorldImpl::place(ColliderProxy& p) {
    BulletBody* body = resolveBody(p.owner());
    if (p.placed && !p.dirty && body == p.body) return;
    unplace(p);
    p.dirty = false;
    const bool moving = body && !body->owner().isKinematic();
    if (!p.buildShape(moving, meshTrees_)) return;
    if (p.isTrigger() || !body) {
        placeStandalone(p, body);
    } else {
        p.body = body;
        body->children.push_back(&p);
        body->shapeDirty = true;
        p.watch.capture(p.owner().transform(), &body->owner().transform());
    }
    p.placed = true;
}

void PhysicsWorldImpl::placeStandalone(ColliderProxy& p, BulletBody* body) {
    p.object = std::make_unique<btCollisionObject>();
    p.object->setCollisionShape(p.shape());
    p.object->setUserPointer(&p);
    p.object->setUserIndex(ColliderProxy::OwnedByProxy);
    p.object->setFriction(0.6f);
    int flags = 0;
    int group = kStatic;
    if (p.isTrigger()) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        group = body ? kBodyTrigger : kStaticTrigger;
    }
    if (body) {
        p.body = body;
        body->triggers.push_back(&p);
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        p.object->setWorldTransform(body->attachedWorldTransform(p));
        p.object->setActivationState(DISABLE_DEACTIVATION);
        p.watch.capture(p.owner().transform(), &body->owner().transform());
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        const Transform& t = p.owner().transform();
        p.object->setWorldTransform(toBt(Pose{t.position(), t.rotation()}) * p.shapeOffset());
        p.object->setActivationState(ISLAND_SLEEPING);
        p.watch.capture(t);
    }
    p.object->setCollisionFlags(flags);
    world_->addCollisionObject(p.object.get(), group, maskOf(group));
}

void PhysicsWorldImpl::addBodyToWorld(BulletBody& b) {
    const bool kinematic = b.owner().isKinematic();
    // Without solid colliders the body only carries its triggers and wheels: its stand-in
    // shape must not push, be pushed or be seen by a trigger.
    const int group = b.children.empty() ? kUnpaired : kinematic ? kKinematic : kDynamic;
    world_->addRigidBody(&b.rb(), group, maskOf(group));
    b.inWorld = true;
}

void PhysicsWorldImpl::removeBodyFromWorld(BulletBody& b) {
    if (!b.inWorld) return;
    world_->removeRigidBody(&b.rb());
    b.inWorld = false;
}

void PhysicsWorldImpl::rebuildBody(BulletBody& b) {
    removeBodyFromWorld(b);
    b.wheelCount = 0;
    for (WheelCollider* w : wheels_)
        if (w->attachedRigidbody() == &b.owner()) ++b.wheelCount;
    b.rebuildShape();
    // A switch to or from kinematic already cleared the velocity when it was made; what was
    // set after it (a rider thrown off the bike) is kept.
    b.updateMassProperties(toBt(gravity_));
    // A body being unregistered is only emptied, not put back.
    if (std::find(bodies_.begin(), bodies_.end(), &b) != bodies_.end()) addBodyToWorld(b);
}

void PhysicsWorldImpl::sync() {
    if (attachmentsDirty_) {
        for (ColliderProxy* p : colliders_) p->dirty = true;
        for (BulletBody* b : bodies_) b->shapeDirty = true;
        anyColliderDirty_ = true;
        attachmentsDirty_ = false;
    }
    if (anyColliderDirty_) {
        for (ColliderProxy* p : colliders_)
            if (p->dirty || !p->placed) place(*p);
        anyColliderDirty_ = false;
    }
    for (BulletBody* b : bodies_)
        if (b->shapeDirty || !b->inWorld) rebuildBody(*b);
    detectTeleports();
    followStatics();
}

void PhysicsWorldImpl::followStatics() {
    for (ColliderProxy* p : colliders_) {
        if (!p->placed || !p->watch.changed()) continue;
        if (p->body) {
            p->watch.capture(p->owner().transform(), &p->body->owner().transform());
            // Attached triggers follow their body after each step; a child not yet in the
            // compound takes its pose when the compound is built.
            if (p->object || p->childIndex < 0) continue;
            static_cast<btCompoundShape*>(p->body->rb().getCollisionShape())
                ->updateChildTransform(p->childIndex, p->body->childTransform(*p), true);
            if (p->body->inWorld) world_->updateSingleAabb(&p->body->rb());
            continue;
        }
        const Transform& t = p->owner().transform();
        p->object->setWorldTransform(toBt(Pose{t.position(), t.rotation()}) * p->shapeOffset());
        world_->updateSingleAabb(p->object.get());
        p->watch.capture(t);
    }
}

void PhysicsWorldImpl::detectTeleports() {
    for (BulletBody* b : bodies_) noticeTeleport(*b);
}

void PhysicsWorldImpl::noticeTeleport(BulletBody& b) {
    if (!b.watch.changed()) return;
    const Transform& t = b.owner().transform();
    b.setObjectPose({t.position(), t.rotation()}, true);
    b.rb().activate(true);
    b.watch.capture(t);
    b.teleported = true;
    b.stepStartPose = b.objectPose();
    b.owner().setPoses(b.stepStartPose, b.stepStartPose);
    // Moves queued before the teleport are older than it: applied after it, they would undo a
    // respawn.
    b.pendingPosition.reset();
    b.pendingRotation.reset();
    ++teleports;
    refreshBounds(b);
}

void PhysicsWorldImpl::teleport(BulletBody& b, Vector3 position, Quaternion rotation) {
    Transform& t = b.owner().transform();
    t.setPosition(position);
    t.setRotation(rotation);
    noticeTeleport(b);
}

void PhysicsWorldImpl::placeBody(BulletBody& b, const Pose& pose) {
    Transform& t = b.owner().transform();
    t.setPosition(pose.position);
    t.setRotation(pose.rotation);
    b.setObjectPose({t.position(), t.rotation()}, true);
    b.watch.capture(t);
    // Not swept there: the next step sees it only where it now is, and draws it from there.
    b.teleported = true;
    b.pendingPosition.reset();
    b.pendingRotation.reset();
    b.rb().activate(true);
    refreshBounds(b);
}

void PhysicsWorldImpl::refreshBounds(BulletBody& b) {
    // Ray casts before the next step must find it where it now is.
    if (b.inWorld) world_->updateSingleAabb(&b.rb());
    for (ColliderProxy* trig : b.triggers) {
        trig->object->setWorldTransform(b.attachedWorldTransform(*trig));
        world_->updateSingleAabb(trig->object.get());
    }
}

// ---- The step ------------------------------------------------------------------------------

void PhysicsWorldImpl::step(float dt) {
    sync();
    inStep_ = true;
    for (BulletBody* b : bodies_) {
        b->stepStartPose = b->objectPose();
        b->touched = false;
        b->groundedWheels = 0;
    }
    stepWheels(dt);
    prepareBodies(dt);
    for (BulletBody* b : bodies_) {
        // Overlaps are found where the bodies stand when the step begins; crossings are looked
        // for along the way from the last such place.
        b->detectedTwice = b->inWorld && !b->teleported && b->stepsDetected > 0;
        b->detectedBefore = b->detected;
        b->detected = b->rb().getWorldTransform();
        ++b->stepsDetected;
        b->linearBeforeStep = b->rb().getLinearVelocity();
        b->angularBeforeStep = b->rb().getAngularVelocity();
    }
    world_->stepSimulation(dt, 0, dt);
    ++steps;
    gatherTouches();
    finishBodies(dt);
    sweepCrossings();
    for (BulletBody* b : bodies_) b->teleported = false;
    inStep_ = false;
    deliver();
}

void PhysicsWorldImpl::stepWheels(float dt) {
    PhysicsWorld& world = PhysicsWorld::current();
    for (WheelCollider* w : wheels_) w->probe(world);
    for (WheelCollider* w : wheels_)
        if (Rigidbody* rb = w->probedBody(); rb && rb->body() && w->isGrounded())
            ++rb->body()->groundedWheels;
    for (WheelCollider* w : wheels_) {
        Rigidbody* rb = w->probedBody();
        w->applyForces(world, dt, rb && rb->body() ? std::max(1, rb->body()->groundedWheels) : 1);
    }
}

void PhysicsWorldImpl::prepareBodies(float dt) {
    for (BulletBody* b : bodies_) {
        btRigidBody& rb = b->rb();
        const Rigidbody& o = b->owner();
        const bool kinematic = o.isKinematic();
        if (b->pendingPosition || b->pendingRotation) {
            Pose pose = b->objectPose();
            if (b->pendingPosition) pose.position = *b->pendingPosition;
            if (b->pendingRotation) pose.rotation = *b->pendingRotation;
            // A kinematic body sweeps to its target and so gets the speed of the move; a dynamic
            // one is placed there.
            b->setObjectPose(pose, !kinematic);
            if (!kinematic) b->teleported = true;  // placed, not moved through the scene
            b->pendingPosition.reset();
            b->pendingRotation.reset();
            rb.activate(true);
        }
        if (kinematic || !rb.isActive()) {
            b->forceBeforeStep.setZero();
            continue;
        }
        rb.setLinearVelocity(rb.getLinearVelocity() / (1 + o.drag() * dt));
        rb.setAngularVelocity(rb.getAngularVelocity() / (1 + o.angularDrag() * dt));
        b->enforceRotationLocks();
        b->forceBeforeStep = rb.getTotalForce();
    }
}

void PhysicsWorldImpl::finishBodies(float dt) {
    for (BulletBody* b : bodies_) {
        btRigidBody& rb = b->rb();
        const Rigidbody& o = b->owner();
        if (!o.isKinematic() && rb.isActive() && !b->touched && b->groundedWheels == 0) {
            // In free flight the position advances with the mean of the velocities at the
            // start and the end of the step, which is exact under constant acceleration; the
            // solver's own rule (end velocity only) overshoots a fall by half a step.
            btVector3 accel = b->forceBeforeStep * rb.getInvMass() + rb.getGravity();
            accel *= rb.getLinearFactor();
            btTransform t = rb.getWorldTransform();
            t.setOrigin(t.getOrigin() - accel * (0.5f * dt * dt));
            rb.setWorldTransform(t);
        }
        b->enforceRotationLocks();
        const Pose pose = b->objectPose();
        Transform& tr = b->owner().transform();
        tr.setPosition(pose.position);
        tr.setRotation(pose.rotation);
        b->watch.capture(tr);
        Pose previous = b->teleported ? pose : b->stepStartPose;
        b->owner().setPoses(previous, pose);
        for (ColliderProxy* trig : b->triggers) {
            trig->object->setWorldTransform(b->attachedWorldTransform(*trig));
            world_->updateSingleAabb(trig->object.get());
        }
    }
}

// ---- Touches and notifications -----------------------------------------------------------

ColliderProxy* PhysicsWorldImpl::proxyOf(const btCollisionObject* object, int childIndex) const {
    if (!object) return nullptr;
    if (object->getUserIndex() == ColliderProxy::OwnedByProxy)
        return static_cast<ColliderProxy*>(object->getUserPointer());
    if (object->getUserIndex() == ColliderProxy::OwnedByBody) {
        auto* b = static_cast<BulletBody*>(object->getUserPointer());
        if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size()))
            return b->children[childIndex];
        if (b->children.size() == 1) return b->children[0];
    }
    return nullptr;
}

Vector3 PhysicsWorldImpl::impactVelocity(const Touch& t) const {
    const btVector3 at = t.contacts.empty() ? btVector3(0, 0, 0) : toBt(t.contacts[0].point);
    const btVector3 va = t.a->body ? t.a->body->velocityBeforeStep(at) : btVector3(0, 0, 0);
    const btVector3 vb = t.b->body ? t.b->body->velocityBeforeStep(at) : btVector3(0, 0, 0);
    return toEng(vb - va);
}

void PhysicsWorldImpl::gatherTouches() {
    std::unordered_map<std::uint64_t, Touch> touches;
    const int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderProxy* a = proxyOf(m->getBody0(), pt.m_index0);
            ColliderProxy* b = proxyOf(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b) continue;
            Touch& t = touches[PairTracker::key(a->serial(), b->serial())];
            if (!t.a) {
                t.a = a;
                t.b = b;
            }
            const bool flipped = t.a != a;
            t.distance = std::min(t.distance, pt.getDistance());
            t.impulse += pt.getAppliedImpulse();
            const btVector3 n = flipped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            t.contacts.push_back(
                {toEng(flipped ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA()), toEng(n),
                 pt.getDistance()});
        }
    }
    triggers_.beginStep();
    collisions_.beginStep();
    collisionInfos_.clear();
    for (auto& [key, t] : touches) {
        const bool trigger = t.a->isTrigger() || t.b->isTrigger();
        if (trigger) {
            if (!t.a->body && !t.b->body) continue;
            const bool was = triggers_.wasTouching(t.a->serial(), t.b->serial());
            if (t.distance < (was ? kTriggerHold : kTriggerStart))
                triggers_.report(t.a->owner(), t.a->serial(), t.b->owner(), t.b->serial());
            continue;
        }
        if (t.distance < kTouchHold) {
            if (t.a->body) t.a->body->touched = true;
            if (t.b->body) t.b->body->touched = true;
        }
        const bool dynamicSide = (t.a->body && !t.a->body->owner().isKinematic()) ||
                                 (t.b->body && !t.b->body->owner().isKinematic());
        if (!dynamicSide) continue;
        const bool was = collisions_.wasTouching(t.a->serial(), t.b->serial());
        if (t.distance < (was ? kTouchHold : kTouchStart)) {
            if (!collisions_.report(t.a->owner(), t.a->serial(), t.b->owner(), t.b->serial()))
                collisionInfos_.push_back(std::make_unique<CollisionInfo>(CollisionInfo{
                    t.a->serial(), t.b->serial(), Ref<Collider>(&t.a->owner()),
                    Ref<Collider>(&t.b->owner()), t.impulse, impactVelocity(t), t.contacts}));
        }
    }
}

namespace {

/// Collects the trigger volumes a moving shape sweeps through, not those of its own body.
class TriggerSweep : public btCollisionWorld::ConvexResultCallback {
  public:
    explicit TriggerSweep(const BulletBody* self) : self_(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() != ColliderProxy::OwnedByProxy) return false;
        auto* p = static_cast<const ColliderProxy*>(o->getUserPointer());
        return p->isTrigger() && p->body != self_;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        auto* p = static_cast<ColliderProxy*>(r.m_hitCollisionObject->getUserPointer());
        if (std::find(hits.begin(), hits.end(), p) == hits.end()) hits.push_back(p);
        return m_closestHitFraction;  // keep looking further along the sweep
    }
    std::vector<ColliderProxy*> hits;

  private:
    const BulletBody* self_;
};

}  // namespace

void PhysicsWorldImpl::sweepCrossings() {
    crossings_.clear();
    for (BulletBody* b : bodies_) {
        if (!b->detectedTwice || b->children.empty()) continue;
        const btVector3 path = b->detected.getOrigin() - b->detectedBefore.getOrigin();
        const btScalar moved = path.length();
        if (moved <= 0) continue;
        for (ColliderProxy* child : b->children) {
            auto* convex = dynamic_cast<btConvexShape*>(child->shape());
            if (!convex) continue;
            // Only a move longer than half the shape's thinnest side can skip over a volume
            // between two looks; shorter moves are seen by the overlap test.
            btVector3 lo, hi;
            convex->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 extent = hi - lo;
            if (moved < 0.5f * std::min({extent.x(), extent.y(), extent.z()})) continue;
            const btTransform local = b->childTransform(*child);
            TriggerSweep sweep(b);
            world_->convexSweepTest(convex, b->detectedBefore * local, b->detected * local, sweep);
            for (ColliderProxy* trig : sweep.hits) {
                if (triggers_.reportedNow(child->serial(), trig->serial()) ||
                    triggers_.wasTouching(child->serial(), trig->serial()))
                    continue;
                crossings_.push_back({Ref<Collider>(&child->owner()), Ref<Collider>(&trig->owner()),
                                      child->serial(), trig->serial(), 0});
            }
        }
    }
}

void PhysicsWorldImpl::deliver() {
    std::vector<PairTracker::Pair> enters, exits, starts, ends;
    triggers_.endStep(enters, exits);
    collisions_.endStep(starts, ends);
    auto exit = [](Collider& self, Collider& other) {
        forEachListener(self, [&](Component& c) { c.onTriggerExit(other); });
    };
    auto enter = [](Collider& self, Collider& other) {
        forEachListener(self, [&](Component& c) { c.onTriggerEnter(other); });
    };
    for (auto& p : exits) {
        // A destroyed collider leaves silently: there is nothing left to name in the call.
        if (!p.a || !p.b) continue;
        exit(*p.a, *p.b);
        if (p.a && p.b) exit(*p.b, *p.a);
    }
    for (auto& p : enters) {
        if (!p.a || !p.b) continue;
        enter(*p.a, *p.b);
        if (p.a && p.b) enter(*p.b, *p.a);
    }
    for (auto& p : crossings_) {
        if (p.a && p.b) enter(*p.a, *p.b);
        if (p.a && p.b) enter(*p.b, *p.a);
        if (p.a && p.b) exit(*p.a, *p.b);
        if (p.a && p.b) exit(*p.b, *p.a);
    }
    // Collision starts, with what each side knows of the other.
    std::vector<std::unique_ptr<CollisionInfo>> infos = std::move(collisionInfos_);
    for (auto& p : starts) {
        for (auto& info : infos) {
            const bool same = (info->serialA == p.serialA && info->serialB == p.serialB) ||
                              (info->serialA == p.serialB && info->serialB == p.serialA);
            if (!same) continue;
            if (info->a && info->b) deliverCollision(*info->a, *info->b, *info, false);
            if (info->a && info->b) deliverCollision(*info->b, *info->a, *info, true);
            break;
        }
    }
}

void PhysicsWorldImpl::deliverCollision(Collider& self, Collider& other, const CollisionInfo& info,
                                        bool flip) {
    Collision c;
    c.collider = &other;
    c.thisCollider = &self;
    c.rigidbody = other.attachedRigidbody();
    c.impulse = info.impulse;
    c.relativeVelocity = flip ? -info.relativeVelocity : info.relativeVelocity;
    for (ContactPoint cp : info.contacts) {
        if (flip) cp.normal = -cp.normal;
        c.contacts.push_back(cp);
    }
    forEachListener(self, [&](Component& comp) { comp.onCollisionEnter(c); });
}

// ---- Ray casts -----------------------------------------------------------------------------

namespace {

struct RayFilter {
    const PhysicsWorldImpl* world;
    unsigned layerMask;
    bool hitTriggers;
    const BulletBody* ignore;

    bool acceptObject(const btCollisionObject* o) const {
        if (o->getUserIndex() == ColliderProxy::OwnedByBody) {
            auto* b = static_cast<const BulletBody*>(o->getUserPointer());
            return b != ignore && !b->children.empty();
        }
        if (o->getUserIndex() != ColliderProxy::OwnedByProxy) return false;
        auto* p = static_cast<const ColliderProxy*>(o->getUserPointer());
        if (ignore && p->body == ignore) return false;
        if (p->isTrigger() && !hitTriggers) return false;
        return layerIn(p->layer(), layerMask);
    }
    Collider* accept(const btCollisionObject* o,
                     const btCollisionWorld::LocalShapeInfo* info) const {
        const int child = info ? info->m_triangleIndex : -1;
        const int index = o->getUserIndex() == ColliderProxy::OwnedByBody ? child : -1;
        ColliderProxy* p = world->proxyOf(o, index);
        if (!p || !layerIn(p->layer(), layerMask)) return nullptr;
        return &p->owner();
    }
};

/// An exact ray test against a standalone box (the library's iterative one is off by
/// millimetres on large boxes, which makes a wheel resting on a floor tremble). The ray runs
/// from `from` to `to`; a ray starting inside the box does not hit it.
bool rayBox(const btCollisionObject& o, const btVector3& from, const btVector3& to,
            btScalar& fraction, btVector3& normal) {
    const auto& box = static_cast<const btBoxShape&>(*o.getCollisionShape());
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btTransform inverse = o.getWorldTransform().inverse();
    const btVector3 a = inverse * from, d = inverse.getBasis() * (to - from);
    btScalar enter = 0, leave = 1;
    int enterAxis = -1;
    btScalar enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (a[i] < -half[i] || a[i] > half[i]) return false;
            continue;
        }
        btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
        btScalar sign = -1;  // entering through the -i face
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1;
        }
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
            enterSign = sign;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    if (enterAxis < 0) return false;  // the ray starts inside
    btVector3 local(0, 0, 0);
    local[enterAxis] = enterSign;
    fraction = enter;
    normal = o.getWorldTransform().getBasis() * local;
    return true;
}

bool isStandaloneBox(const btCollisionObject* o) {
    return o->getUserIndex() == ColliderProxy::OwnedByProxy &&
           o->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

class ClosestRay : public btCollisionWorld::ClosestRayResultCallback {
  public:
    ClosestRay(const btVector3& from, const btVector3& to, RayFilter filter)
        : ClosestRayResultCallback(from, to), filter_(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!filter_.acceptObject(o)) return false;
        if (!isStandaloneBox(o)) return true;
        // Boxes are tested here, exactly, and not handed to the library's test. The library
        // asks through a const function; the result is this callback's own state.
        auto* self = const_cast<ClosestRay*>(this);
        btScalar fraction;
        btVector3 normal;
        if (rayBox(*o, m_rayFromWorld, m_rayToWorld, fraction, normal) &&
            fraction < m_closestHitFraction) {
            if (Collider* c = filter_.accept(o, nullptr)) {
                self->m_closestHitFraction = fraction;
                self->m_collisionObject = o;
                self->m_hitNormalWorld = normal;
                self->m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, fraction);
                self->collider = c;
            }
        }
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        Collider* c = filter_.accept(r.m_collisionObject, r.m_localShapeInfo);
        if (!c) return m_closestHitFraction;
        collider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    Collider* collider = nullptr;

  private:
    RayFilter filter_;
};

class AllRays : public btCollisionWorld::RayResultCallback {
  public:
    AllRays(const btVector3& from, const btVector3& to, RayFilter filter)
        : from_(from), to_(to), filter_(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!filter_.acceptObject(o)) return false;
        if (!isStandaloneBox(o)) return true;
        btScalar fraction;
        btVector3 normal;
        if (rayBox(*o, from_, to_, fraction, normal))
            if (Collider* c = filter_.accept(o, nullptr))
                const_cast<AllRays*>(this)->record(c, fraction, normal);
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        Collider* c = filter_.accept(r.m_collisionObject, r.m_localShapeInfo);
        if (!c) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
        record(c, r.m_hitFraction, n);
        return m_closestHitFraction;  // keep looking beyond this hit
    }
    void record(Collider* c, btScalar fraction, const btVector3& n) {
        RaycastHit hit;
        hit.point = toEng(from_.lerp(to_, fraction));
        hit.normal = toEng(n.normalized());
        hit.distance = (to_ - from_).length() * fraction;
        hit.collider = c;
        hits.push_back(hit);
    }
    std::vector<RaycastHit> hits;

  private:
    btVector3 from_, to_;
    RayFilter filter_;
};

}  // namespace

bool PhysicsWorldImpl::raycast(Vector3 origin, Vector3 direction, float maxDistance,
                               RaycastHit* hit, unsigned layerMask, bool hitTriggers,
                               const Rigidbody* ignore) {
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !(maxDistance > 0)) return false;
    // Inside the step the scene was brought up to date when the step began.
    if (!inStep_) sync();
    const float length = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    const btVector3 from = toBt(origin), to = toBt(origin + dir * length);
    ClosestRay cb(from, to, {this, layerMask, hitTriggers, ignore ? ignore->body() : nullptr});
    world_->rayTest(from, to, cb);
    if (!cb.collider) return false;
    if (hit) {
        hit->point = toEng(cb.m_hitPointWorld);
        hit->normal = toEng(cb.m_hitNormalWorld.normalized());
        hit->distance = length * cb.m_closestHitFraction;
        hit->collider = cb.collider;
    }
    return true;
}

std::vector<RaycastHit> PhysicsWorldImpl::raycastAll(Vector3 origin, Vector3 direction,
                                                     float maxDistance, unsigned layerMask,
                                                     bool hitTriggers) {
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !(maxDistance > 0)) return {};
    // Inside the step the scene was brought up to date when the step began.
    if (!inStep_) sync();
    const float length = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    const btVector3 from = toBt(origin), to = toBt(origin + dir * length);
    AllRays cb(from, to, {this, layerMask, hitTriggers, nullptr});
    world_->rayTest(from, to, cb);
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return cb.hits;
}

}  // namespace eng
