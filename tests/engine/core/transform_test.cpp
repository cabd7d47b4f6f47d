/*
 * Compares the world pose that Transform reports with one worked out afresh from local values, to
 * catch cached poses that go out of date. recompute climbs the parents and composes the pose, and
 * expectFresh sets that result against position, rotation, lossy scale and transformPoint. Scenery
 * supplies a small hierarchy for the table of changes, while other tests use fixed numbers or a
 * long chain. Each test needs a live Engine before it creates game objects. Poses are read before
 * a change as well as after it, because only a filled cache can become stale.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace {

using eng::Quaternion;
using eng::Transform;
using eng::Vector3;

/// The world pose worked out from the local poses alone, without any cached value.
struct Recomputed {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};
// Recurses to the root first and applies each local pose on the way back down. For a parent at
// (10, 0, 0), turned 90 degrees about y and scaled by 2, a child at local (0, 0, 1) becomes (0, 0,
// 2) after scaling, (2, 0, 0) after turning and (12, 0, 0) after adding the parent's position.
Recomputed recompute(const Transform& t) {
    if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
    const Recomputed p = recompute(*t.parent());
    // The order matters: the parent's scale applies along its own axes, so it must come before its
    // rotation, and the position comes last. Scales multiply component by component and ignore
    // rotation, which is what lossyScale is held to.
    return {p.position + p.rotation * Vector3::Scale(p.scale, t.localPosition()),
            p.rotation * t.localRotation(), Vector3::Scale(p.scale, t.localScale())};
}

void expectFresh(const Transform& t) {
    // Puts the object's name into a failure message, since the same checks run for many
    // transforms.
    SCOPED_TRACE(t.gameObject().name());
    const Recomputed r = recompute(t);
    EXPECT_TRUE(Vector3::approx(t.position(), r.position));
    EXPECT_LT(Quaternion::Angle(t.rotation(), r.rotation), 0.01f);
    EXPECT_TRUE(Vector3::approx(t.lossyScale(), r.scale));
    // The point has three different components, so swapped axes or a scale applied to the wrong
    // one would show.
    EXPECT_TRUE(Vector3::approx(t.transformPoint({1, 2, 3}),
                                r.position + r.rotation * Vector3::Scale(r.scale, {1, 2, 3})));
}

TEST(TransformTest, WorldPoseComposesDownADeepHierarchy) {
    eng::Engine engine;
    auto& a = eng::GameObject::create("A");
    a.transform().setPosition({10, 0, 0});
    a.transform().setRotation(eng::Quaternion::Euler(0, 90, 0));
    a.transform().setLocalScale({2, 2, 2});
    auto& b = eng::GameObject::create("B");
    b.transform().setParent(&a.transform(), false);
    b.transform().setLocalPosition({0, 0, 1});  // 2 m along A's forward, which is world +x
    b.transform().setLocalRotation(eng::Quaternion::Euler(0, 90, 0));
    auto& c = eng::GameObject::create("C");
    c.transform().setParent(&b.transform(), false);
    // B's world turn is 90 + 90 = 180 degrees about y. The offset (0, 1, 1) scales to (0, 2, 2),
    // turns to (0, 2, -2) and, added to B's (12, 0, 0), gives (12, 2, -2).
    c.transform().setLocalPosition({0, 1, 1});  // up 2 m and 2 m along B's forward (world -z)

    EXPECT_TRUE(eng::Vector3::approx(b.transform().position(), {12, 0, 0}));
    EXPECT_TRUE(eng::Vector3::approx(c.transform().position(), {12, 2, -2}));
    EXPECT_TRUE(eng::Vector3::approx(c.transform().forward(), {0, 0, -1}));
    EXPECT_TRUE(eng::Vector3::approx(c.transform().lossyScale(), {2, 2, 2}));
    // C's own world position must map back to its local origin, undoing the whole chain of
    // parents.
    EXPECT_TRUE(eng::Vector3::approx(c.transform().inverseTransformPoint({12, 2, -2}), {0, 0, 0}));

    // World setters have to work back to a local value through turned and scaled parents; reading
    // the world value again shows that they did.
    c.transform().setPosition({0, 0, 0});
    EXPECT_TRUE(eng::Vector3::approx(c.transform().position(), {0, 0, 0}));
    c.transform().setRotation(eng::Quaternion::identity());
    EXPECT_TRUE(eng::Vector3::approx(c.transform().forward(), {0, 0, 1}));
}

/// A chain Root > Middle > Leaf and a turned, scaled Other beside it.
struct Scenery {
    // Members are initialised in the order they are declared, so the engine must stay first, and
    // each parent must stay above the child that takes its address.
    eng::Engine engine;
    Transform& root = make("Root", nullptr, {1, 2, 3}, {0, 30, 0}, {2, 2, 2});
    Transform& middle = make("Middle", &root, {0, 1, 2}, {10, 0, 0}, {1, 1, 1});
    Transform& leaf = make("Leaf", &middle, {0.5f, 0, 1}, {0, 0, 20}, {1, 1, 1});
    Transform& other = make("Other", nullptr, {-5, 0, 4}, {0, -90, 0}, {3, 3, 3});

    static Transform& make(const char* name, Transform* parent, Vector3 position, Vector3 euler,
                           Vector3 scale) {
        Transform& t = eng::GameObject::create(name).transform();
        // Passing false keeps the local pose instead of the world one; the setters below then
        // overwrite all of it, so the given numbers are relative to the parent.
        t.setParent(parent, false);
        t.setLocalPosition(position);
        t.setLocalEulerAngles(euler);
        t.setLocalScale(scale);
        return t;
    }
    std::vector<Transform*> all() { return {&root, &middle, &leaf, &other}; }
};

TEST(TransformTest, CachedWorldPoseFollowsEveryKindOfChange) {
    struct Case {
        std::string name;
        std::function<void(Scenery&)> change;
    };
    const std::vector<Case> cases{
        {"root local position",
         [](Scenery& s) {
             s.root.setLocalPosition({4, 0, -1});
         }},
        {"root local rotation",
         [](Scenery& s) { s.root.setLocalRotation(Quaternion::Euler(0, 75, 10)); }},
        {"root local scale",
         [](Scenery& s) {
             s.root.setLocalScale({1, 3, 0.5f});
         }},
        {"middle euler angles",
         [](Scenery& s) {
             s.middle.setLocalEulerAngles({0, 0, 45});
         }},
        {"leaf world position",
         [](Scenery& s) {
             s.leaf.setPosition({7, 7, 7});
         }},
        {"middle world rotation",
         [](Scenery& s) { s.middle.setRotation(Quaternion::Euler(30, 0, 0)); }},
        {"middle position and rotation",
         [](Scenery& s) {
             s.middle.setPositionAndRotation({0, 5, 0}, Quaternion::Euler(0, 0, 90));
         }},
        {"root translate and rotate",
         [](Scenery& s) {
             s.root.translate({1, 0, 0});
             s.root.rotate({0, 20, 0});
             s.root.rotate({5, 0, 0}, eng::Space::World);
         }},
        {"middle rotate around and look at",
         [](Scenery& s) {
             s.middle.rotateAround({0, 0, 0}, {0, 1, 0}, 40);
             s.middle.lookAt({10, 0, 10});
         }},
        {"middle under other, world pose kept",
         [](Scenery& s) { s.middle.setParent(&s.other, true); }},
        {"middle under other, local pose kept",
         [](Scenery& s) { s.middle.setParent(&s.other, false); }},
        {"middle to the root", [](Scenery& s) { s.middle.setParent(nullptr); }},
        {"other above root", [](Scenery& s) { s.root.setParent(&s.other, false); }},
        {"repeated changes up and down",
         [](Scenery& s) {
             // The leaf is not read between these steps, so by the final check its pose is behind
             // by several changes, some its own and some from above, while its parents were
             // refreshed halfway.
             s.leaf.setLocalPosition({0, 0, 3});
             s.root.setLocalPosition({0, 9, 0});
             (void)s.middle.position();  // refreshes root and middle, not the leaf
             s.root.setLocalRotation(Quaternion::Euler(0, 10, 0));
             s.middle.setLocalScale({2, 1, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own scenery, so one change can't hide or cause a failure in the
        // next.
        Scenery s;
        for (Transform* t : s.all()) expectFresh(*t);  // every pose read, so every cache filled
        c.change(s);
        // Unchanged transforms are checked too: a change must reach everything below it and leave
        // Other right as well.
        for (Transform* t : s.all()) expectFresh(*t);
    }
}

TEST(TransformTest, ReparentingKeepsTheCachedWorldPoseWhenAsked) {
    Scenery s;
    // The leaf is not reparented itself; its pose must survive its parent moving from Root, scaled
    // by 2, to Other, scaled by 3. Both scales are uniform, so the pose can be kept, and the wider
    // 1e-3 tolerance leaves room for rounding.
    const Vector3 before = s.leaf.position();
    const Quaternion turned = s.leaf.rotation();
    s.middle.setParent(&s.other, true);
    EXPECT_TRUE(Vector3::approx(s.leaf.position(), before, 1e-3f));
    EXPECT_LT(Quaternion::Angle(s.leaf.rotation(), turned), 0.01f);
    s.middle.setParent(&s.root, true);
    EXPECT_TRUE(Vector3::approx(s.leaf.position(), before, 1e-3f));
    s.other.setLocalPosition({0, 50, 0});  // no longer its parent: nothing below moves
    EXPECT_TRUE(Vector3::approx(s.leaf.position(), before, 1e-3f));
}

TEST(TransformTest, DeepChainStaysFreshAtEveryDepth) {
    eng::Engine engine;
    std::vector<Transform*> chain;
    for (int i = 0; i < 200; ++i) {
        Transform& t = eng::GameObject::create("Link" + std::to_string(i)).transform();
        t.setParent(chain.empty() ? nullptr : chain.back(), false);
        t.setLocalPosition({0, 0.1f, 0});
        t.setLocalRotation(Quaternion::Euler(0, 1, 0));
        chain.push_back(&t);
    }
    // Only the last link is read, so its pose has to be brought up to date through all 199 links
    // above it.
    expectFresh(*chain.back());
    chain[0]->setLocalPosition({5, 0, 0});
    expectFresh(*chain[100]);  // refreshes the upper half only
    // Link 150 lies in the part not read since the root moved, so the last link must pick up both
    // the move and this turn.
    chain[150]->setLocalRotation(Quaternion::Euler(0, 0, 30));
    expectFresh(*chain.back());
    chain[50]->setLocalScale({1, 2, 1});
    for (Transform* t : chain) expectFresh(*t);
}

}  // namespace
