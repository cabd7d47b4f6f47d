/*
 * Pins down when components receive their callbacks and when objects appear, vanish and can be
 * found. Recorder components add entries such as "A.awake" to one shared list, which the tests
 * compare with the expected order after running frames by hand. The remaining tests cover delayed
 * destruction, searches by name, tag and type, and what happens to a pose when the parent changes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "tests/engine/core/recorder.h"

namespace {

using tj::test::calls;
using tj::test::Recorder;

// Picks one object's entries in their original order and cuts off the prefix, so "A.awake" becomes
// "awake" for the prefix "A.". Entries of other objects are left out.
std::vector<std::string> callsOf(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& c : calls())
        if (c.starts_with(prefix)) out.push_back(c.substr(prefix.size()));
    return out;
}

class LifecycleTest : public ::testing::Test {
  protected:
    // The list outlives a single test, so entries from an earlier one must be cleared first.
    void SetUp() override { calls().clear(); }
    eng::Engine engine;
};

TEST_F(LifecycleTest, FirstFrameRunsCallbacksInFrameOrder) {
    auto& g = eng::GameObject::create("A");
    g.addComponent<Recorder>();
    // One frame of 0.02 s holds exactly one fixed step.
    engine.runFrame(0.02f);
    EXPECT_EQ(callsOf("A."), (std::vector<std::string>{"awake", "onEnable", "start", "fixedUpdate",
                                                       "update", "lateUpdate"}));
}

// A component that creates another object during its update.
class Spawner : public eng::Component {
  public:
    void update() override {
        // Without this guard another B would be created in each later frame and its entries would
        // mix with the first one's.
        if (spawned) return;
        spawned = true;
        auto& child = eng::GameObject::create("B");
        child.addComponent<Recorder>();
        calls().push_back("spawned");
    }
    bool spawned = false;
};

TEST_F(LifecycleTest, ObjectCreatedMidFrameWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    eng::GameObject::create("S").addComponent<Spawner>();
    engine.runFrame(1.0f / 60);
    // B wakes and is enabled inside addComponent, before the spawner adds its own entry. Its start
    // and first update wait for the next frame.
    ASSERT_EQ(calls(), (std::vector<std::string>{"B.awake", "B.onEnable", "spawned"}));
    engine.runFrame(1.0f / 60);
    auto b = callsOf("B.");
    auto start = std::find(b.begin(), b.end(), "start");
    auto update = std::find(b.begin(), b.end(), "update");
    ASSERT_NE(update, b.end());
    // Index 2 places start directly after awake and onEnable, before anything else B receives.
    EXPECT_EQ(start - b.begin(), 2);
    EXPECT_LT(start, update);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnActivationAndDeactivationDisables) {
    auto& g = eng::GameObject::create("A");
    g.setActive(false);
    auto& r = g.addComponent<Recorder>();
    engine.runFrame(0.02f);
    // A component added to an inactive object gets no callback at all, not even awake, until the
    // object is activated.
    EXPECT_TRUE(calls().empty());
    g.setActive(true);
    engine.runFrame(0.02f);
    g.setActive(false);
    // onDisable is already in the list here, so setActive(false) calls it at once rather than in
    // the next frame.
    EXPECT_EQ(callsOf("A."), (std::vector<std::string>{"awake", "onEnable", "start", "fixedUpdate",
                                                       "update", "lateUpdate", "onDisable"}));
    engine.runFrame(0.02f);
    EXPECT_EQ(r.updates, 1);
}

TEST_F(LifecycleTest, ChildOfInactiveParentIsInactiveInHierarchy) {
    auto& parent = eng::GameObject::create("P");
    auto& child = eng::GameObject::create("C");
    child.transform().setParent(&parent.transform());
    parent.setActive(false);
    // The child's own flag stays true; the inactive parent alone hides it from find() until it is
    // activated again.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(eng::GameObject::find("C"), nullptr);
    parent.setActive(true);
    EXPECT_EQ(eng::GameObject::find("C"), &child);
    // A leading slash makes the search follow a path from a root object down.
    EXPECT_EQ(eng::GameObject::find("/P/C"), &child);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesButWakes) {
    auto& g = eng::GameObject::create("A");
    auto& r = g.addComponent<Recorder>();
    // The component was enabled when it was added, so awake has already run. Disabling it holds
    // back updates, and enabling it again lets them start in the next frame.
    r.setEnabled(false);
    engine.runFrame(0.02f);
    EXPECT_EQ(r.updates, 0);
    r.setEnabled(true);
    engine.runFrame(0.02f);
    EXPECT_EQ(r.updates, 1);
    EXPECT_EQ(callsOf("A.").front(), "awake");
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndHandlesReadEmpty) {
    auto& g = eng::GameObject::create("A");
    auto& r = g.addComponent<Recorder>();
    // These handles turn empty when their target is destroyed. The plain references g and r would
    // dangle after the frame and must not be used there.
    eng::Ref<eng::GameObject> object(g);
    eng::Ref<Recorder> component(r);
    eng::GameObject::destroy(&g);
    EXPECT_TRUE(object);  // still there until the end of the frame
    engine.runFrame(0.02f);
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    // The list holds copied text, so it can still be read after the component is gone.
    EXPECT_EQ(callsOf("A.").back(), "onDestroy");
}

TEST_F(LifecycleTest, DestroyAfterDelayWaitsForScaledTime) {
    auto& g = eng::GameObject::create("A");
    eng::Ref<eng::GameObject> object(g);
    eng::GameObject::destroy(&g, 1.0f);
    // 49 frames of 0.02 s add up to 0.98 s, short of the delay; the next frame reaches 1 s and the
    // object goes.
    for (int i = 0; i < 49; ++i) engine.runFrame(0.02f);
    EXPECT_TRUE(object);
    engine.runFrame(0.02f);
    EXPECT_FALSE(object);
}

TEST_F(LifecycleTest, FindByTagAndTypeAndComponentQueries) {
    auto& a = eng::GameObject::create("A");
    a.setTag("Player");
    auto& b = eng::GameObject::create("B");
    b.transform().setParent(&a.transform());
    auto& rb = b.addComponent<Recorder>();
    EXPECT_EQ(eng::GameObject::findWithTag("Player"), &a);
    EXPECT_EQ(eng::GameObject::findGameObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(a.getComponentInChildren<Recorder>(), &rb);
    // The search upwards begins at the component's own object, so it returns B's transform and not
    // A's.
    EXPECT_EQ(rb.getComponentInParent<eng::Transform>(), &b.transform());
    EXPECT_EQ(eng::GameObject::findObjectOfType<Recorder>(), &rb);
    EXPECT_EQ(a.transform().find("B"), &b.transform());
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPoseOrLocalPose) {
    auto& parent = eng::GameObject::create("P");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setRotation(eng::Quaternion::Euler(0, 90, 0));
    auto& child = eng::GameObject::create("C");
    child.transform().setPosition({1, 2, 3});
    // With true the world position is kept, so the child stays at (1, 2, 3) although its parent is
    // moved and turned.
    child.transform().setParent(&parent.transform(), true);
    EXPECT_TRUE(eng::Vector3::approx(child.transform().position(), {1, 2, 3}));
    auto& other = eng::GameObject::create("O");
    other.transform().setLocalPosition({0, 0, 1});
    // With false the local position is kept and read in the parent's space: one unit along the
    // turned axis from x = 10 gives x = 11.
    other.transform().setParent(&parent.transform(), false);
    // Local +z under a parent turned 90 degrees about y points along world +x.
    EXPECT_TRUE(eng::Vector3::approx(other.transform().position(), {11, 0, 0}));
}

}  // namespace
