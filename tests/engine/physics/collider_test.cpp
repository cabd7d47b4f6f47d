/*
 * Checks that a collider reports the right rigidbody after its surroundings change. Each case is a
 * row of functions run on a fresh Rig: an optional set-up, a first look-up, the change, then a
 * second look-up that is compared with the body the row names. The cases cover bodies being added
 * or destroyed and objects being moved, on the collider's own object or above it.
 */
#include "engine/physics/collider.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "physics_test_context.h"

namespace eng::test {
namespace {

// A collider on a child of a plain object, with a second object that has a body of its own.
struct Rig {
    GameObject& parent = GameObject::create("Parent");
    GameObject& child = GameObject::create("Child");
    GameObject& other = GameObject::create("Other");
    Rigidbody& otherBody = other.addComponent<Rigidbody>();
    BoxCollider& collider = child.addComponent<BoxCollider>();
    // Runs after the members are initialised, so the collider already exists when its object gets
    // a parent.
    Rig() { child.transform().setParent(&parent.transform()); }
};

struct BodyChange {
    std::string name;
    std::function<void(Rig&)> before;  // set-up, before the first look-up
    std::function<void(Rig&)> change;
    // A function and not a pointer, since the body may not exist until the change has run.
    std::function<Rigidbody*(Rig&)> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of raw
// bytes.
void PrintTo(const BodyChange& c, std::ostream* os) { *os << c.name; }

class ColliderBody : public ::testing::TestWithParam<BodyChange> {};

// The body is asked for before and after each change: an answer kept from before fails.
TEST_P(ColliderBody, FollowsChangesOfTheHierarchyAndTheComponents) {
    PhysicsTestContext ctx;
    Rig rig;
    // Calling an empty std::function throws, so rows without a set-up hold nullptr and are skipped
    // here.
    if (GetParam().before) GetParam().before(rig);
    Rigidbody* first = rig.collider.attachedRigidbody();
    GetParam().change(rig);
    Rigidbody* expected = GetParam().expected(rig);
    // If both answers were the same, a stale one would pass unnoticed, so such a row is rejected.
    ASSERT_NE(first, expected) << "the case changes nothing";
    // No frame runs between the change and this look-up; the new answer must hold at once.
    EXPECT_EQ(rig.collider.attachedRigidbody(), expected);
}

Rigidbody* bodyOf(GameObject& g) { return g.getComponent<Rigidbody>(); }

// The names double as test names, so they must be unique and free of spaces. In the second row
// both objects have a body, and the nearer one wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColliderBody,
    ::testing::Values(
        BodyChange{"BodyAddedToTheParent", nullptr,
                   [](Rig& r) { r.parent.addComponent<Rigidbody>(); },
                   [](Rig& r) { return bodyOf(r.parent); }},
        BodyChange{"BodyAddedToItsOwnObject", [](Rig& r) { r.parent.addComponent<Rigidbody>(); },
                   [](Rig& r) { r.child.addComponent<Rigidbody>(); },
                   [](Rig& r) { return bodyOf(r.child); }},
        BodyChange{"ParentsBodyDestroyed", [](Rig& r) { r.parent.addComponent<Rigidbody>(); },
                   [](Rig& r) { GameObject::destroy(bodyOf(r.parent)); },
                   [](Rig&) -> Rigidbody* { return nullptr; }},
        BodyChange{"MovedUnderAnotherBody", nullptr,
                   [](Rig& r) { r.child.transform().setParent(&r.other.transform()); },
                   [](Rig& r) { return &r.otherBody; }},
        BodyChange{"TakenOffItsParent", [](Rig& r) { r.parent.addComponent<Rigidbody>(); },
                   [](Rig& r) { r.child.transform().setParent(nullptr); },
                   [](Rig&) -> Rigidbody* { return nullptr; }},
        BodyChange{"ParentMovedUnderAnotherBody", nullptr,
                   [](Rig& r) { r.parent.transform().setParent(&r.other.transform()); },
                   [](Rig& r) { return &r.otherBody; }}),
    [](const ::testing::TestParamInfo<BodyChange>& info) { return info.param.name; });

}  // namespace
}  // namespace eng::test
