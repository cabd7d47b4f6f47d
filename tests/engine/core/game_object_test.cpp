/*
 * Checks that an object's activity follows its ancestors after changes to flags, holds and
 * parents. A table of cases alters a small hierarchy, and four ways of asking about the bottom
 * object must then agree. Activity is cached, so values are read before a change, and in some
 * cases between two changes, to show that old answers are dropped.
 */
#include "engine/core/game_object.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "tests/engine/core/recorder.h"

namespace {

using eng::GameObject;

/// A chain Top > Middle > Bottom, a Spare object beside it and an inactive Shelf; the bottom
/// object counts its updates.
struct Hierarchy {
    // The order of these members matters: the engine comes first, and each parent is made before
    // the child that is attached to it.
    eng::Engine engine;
    GameObject& top = GameObject::create("Top");
    GameObject& middle = child("Middle", top);
    GameObject& bottom = child("Bottom", middle);
    GameObject& spare = GameObject::create("Spare");
    GameObject& shelf = GameObject::create("Shelf");
    tj::test::Recorder& counter = bottom.addComponent<tj::test::Recorder>();

    Hierarchy() { shelf.setActive(false); }
    static GameObject& child(const char* name, GameObject& parent) {
        GameObject& g = GameObject::create(name);
        g.transform().setParent(&parent.transform());
        return g;
    }
    /// Runs one frame; true when the bottom object was updated in it.
    bool bottomUpdated() {
        const int before = counter.updates;
        engine.runFrame(1.0f / 60);
        return counter.updates > before;
    }
};

TEST(GameObjectTest, ActiveInHierarchyFollowsAncestorsAndParents) {
    // One change to a new hierarchy and whether the bottom object should be active after it.
    struct Case {
        std::string name;
        std::function<void(Hierarchy&)> change;
        bool bottomActive;
    };
    const std::vector<Case> cases{
        {"nothing changed", [](Hierarchy&) {}, true},
        {"top deactivated", [](Hierarchy& h) { h.top.setActive(false); }, false},
        {"top deactivated and activated again",
         [](Hierarchy& h) {
             // Reading the state between the two calls caches "inactive" for the bottom object, so
             // activating the top again has to refresh it.
             h.top.setActive(false);
             (void)h.bottom.activeInHierarchy();
             h.top.setActive(true);
         },
         true},
        {"middle deactivated, then top toggled",
         [](Hierarchy& h) {
             // Middle's own flag stays off while the top is toggled, so activating the top must
             // not wake what lies below Middle.
             h.middle.setActive(false);
             h.top.setActive(false);
             h.top.setActive(true);
         },
         false},
        {"moved under an inactive parent",
         [](Hierarchy& h) { h.bottom.transform().setParent(&h.shelf.transform()); }, false},
        {"middle moved under an inactive parent",
         [](Hierarchy& h) { h.middle.transform().setParent(&h.shelf.transform(), false); }, false},
        {"moved out from under an inactive parent",
         [](Hierarchy& h) {
             // Bottom's own flag was never cleared, so it becomes active again as soon as its
             // parent is the active Spare.
             h.middle.setActive(false);
             h.bottom.transform().setParent(&h.spare.transform());
         },
         true},
        {"inactive parent activated after the move",
         [](Hierarchy& h) {
             // The read caches the inactive state under the new parent, so Shelf's activation must
             // reach a child that joined it later.
             h.bottom.transform().setParent(&h.shelf.transform());
             (void)h.bottom.activeInHierarchy();
             h.shelf.setActive(true);
         },
         true},
        {"top held", [](Hierarchy& h) { h.top.setHeld(true); }, false},
        {"top held and let go",
         [](Hierarchy& h) {
             // Holding an object makes its descendants inactive just as deactivating it does, and
             // letting go has to undo a cached answer too.
             h.top.setHeld(true);
             (void)h.bottom.activeInHierarchy();
             h.top.setHeld(false);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own engine and objects, so no change carries over to the next.
        Hierarchy h;
        ASSERT_TRUE(h.bottomUpdated());  // every activity read once, so every cache filled
        c.change(h);
        // The hierarchy flag, the component's own view, the update loop and the search by name
        // must give the same answer. The search skips inactive objects, so it finds nothing when
        // false is expected.
        EXPECT_EQ(h.bottom.activeInHierarchy(), c.bottomActive);
        EXPECT_EQ(h.counter.isActiveAndEnabled(), c.bottomActive);
        EXPECT_EQ(h.bottomUpdated(), c.bottomActive);
        EXPECT_EQ(GameObject::find("Bottom") == &h.bottom, c.bottomActive);
    }
}

}  // namespace
