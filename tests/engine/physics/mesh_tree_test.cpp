/*
 * Checks that mesh colliders with equal triangles at an equal scale share one collision tree, and
 * that sharing never mixes the colliders up. Blocks are placed around the origin and x 20; rays
 * from above and falling boxes show where each surface is and which collider answers. Two counters
 * from the physics world show the sharing itself: trees held now and trees built so far. The tests
 * read them after a ray cast or a step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "tests/engine/physics/physics_test_context.h"

namespace {

using namespace eng;
using eng::test::Listener;
using eng::test::PhysicsTestContext;

/// Copies of one block of scenery, 4 by 4 and `height` high, standing on y = 0.
struct BlockScenery : PhysicsTestContext {
    MeshCollider& block(Vector3 position, float height = 2, Vector3 scale = Vector3::one()) {
        GameObject& g = GameObject::create("Block");
        g.transform().setPosition(position);
        g.transform().setLocalScale(scale);
        g.addComponent<Listener>();
        auto& mesh = g.addComponent<MeshCollider>();
        // The box is centred at half its height, which puts its underside on the object's origin
        // at any height.
        mesh.boxes.push_back({{0, height / 2, 0}, {4, height, 4}, {}});
        return mesh;
    }
    /// Height of the first thing straight below (x, 10, z), or -1.
    float topAt(float x, float z, Collider** hitCollider = nullptr) {
        RaycastHit hit;
        // The ray ends at y -10. A miss gives -1, which cannot be mistaken for a block's top, and
        // leaves hitCollider untouched.
        if (!Physics::raycast({x, 10, z}, {0, -1, 0}, 20, &hit)) return -1;
        if (hitCollider) *hitCollider = hit.collider;
        return hit.point.y;
    }
    // Falls again when the last collider using a tree goes, whereas the built count below keeps
    // its total.
    int treesInUse() { return world().meshTreesInUse(); }
    std::int64_t treesBuilt() { return world().meshTreesBuilt(); }
};

TEST(MeshTree, CopiesOfAMeshShareOneTreeAndEachCollidesAsItself) {
    BlockScenery s;
    MeshCollider& first = s.block({0, 0, 0});
    MeshCollider& second = s.block({20, 0, 0});
    Collider* hit = nullptr;
    EXPECT_NEAR(s.topAt(0, 0, &hit), 2, 1e-3f);
    EXPECT_EQ(hit, &first);
    EXPECT_NEAR(s.topAt(20, 0, &hit), 2, 1e-3f);
    EXPECT_EQ(hit, &second);
    EXPECT_EQ(s.treesInUse(), 1);
    EXPECT_EQ(s.treesBuilt(), 1);

    // A box lands on each copy, and each copy hears of its own box; a box told to ignore the
    // first copy falls through it while its neighbour still lands there.
    Rigidbody& onFirst = s.box({0, 4, 0});
    Rigidbody& onSecond = s.box({20, 4, 0});
    // Spans x 0.75 to 1.25, clear of the unit box that lands at x -0.5 to 0.5, so it falls on the
    // block alone.
    Rigidbody& ghost = s.box({1, 6, 0}, {0.5f, 0.5f, 0.5f});
    Physics::ignoreCollision(*ghost.getComponent<Collider>(), first);
    s.seconds(1.5f);
    // Block top 2 plus half the box's height.
    EXPECT_NEAR(onFirst.position().y, 2.5f, 0.02f);
    EXPECT_NEAR(onSecond.position().y, 2.5f, 0.02f);
    // There is no ground in this scene, so a box that passes through the block keeps falling below
    // 0.
    EXPECT_LT(ghost.position().y, 0);
    // Still one: the ignored box must not be counted on its way through.
    EXPECT_EQ(first.getComponent<Listener>()->collisions, 1);
    EXPECT_EQ(second.getComponent<Listener>()->collisions, 1);
}

TEST(MeshTree, RemovingACopyKeepsTheOtherAndTheLastOneReleasesTheTree) {
    BlockScenery s;
    MeshCollider& first = s.block({0, 0, 0});
    MeshCollider& second = s.block({20, 0, 0});
    s.steps(1);
    GameObject::destroy(&first.gameObject());
    // The tree count is read after a frame has run on the destroyed object.
    s.steps(1);
    EXPECT_EQ(s.treesInUse(), 1);
    EXPECT_EQ(s.topAt(0, 0), -1);
    EXPECT_NEAR(s.topAt(20, 0), 2, 1e-3f);
    Rigidbody& box = s.box({20, 4, 0});
    s.seconds(1.5f);
    EXPECT_NEAR(box.position().y, 2.5f, 0.02f);
    EXPECT_EQ(s.treesBuilt(), 1);  // placed again for the new body, it took its tree back

    GameObject::destroy(&second.gameObject());
    s.steps(1);
    EXPECT_EQ(s.treesInUse(), 0);
    s.block({40, 0, 0});
    EXPECT_NEAR(s.topAt(40, 0), 2, 1e-3f);
    EXPECT_EQ(s.treesBuilt(), 2);  // built again: the first tree went with its last copy
}

TEST(MeshTree, CollidersShareATreeOnlyForTheSameTrianglesAtTheSameScale) {
    struct Case {
        std::string name;
        std::function<void(BlockScenery&)> addSecond;
        // Expected height of the surface at x 20; trees is the number in use with both blocks in
        // place.
        float secondTop;
        int trees;
    };
    const std::vector<Case> cases{
        {"the same block",
         [](BlockScenery& s) {
             s.block({20, 0, 0});
         },
         2, 1},
        {"the same triangles given from code",
         [](BlockScenery& s) {
             GameObject& g = GameObject::create("Coded");
             g.transform().setPosition({20, 0, 0});
             // The triangles come from a third block out of the way at x -20 and are handed over
             // as plain arrays. Three colliders then use one tree, so what counts is equal
             // content, not where the mesh came from.
             auto triangles = s.block({-20, 0, 0}).mesh();
             g.addComponent<MeshCollider>().setMesh(triangles->vertices, triangles->triangles);
         },
         2, 1},
        {"the same block scaled",
         [](BlockScenery& s) {
             s.block({20, 0, 0}, 2, {1, 2, 1});
         },
         4, 2},
        {"the same block under a scaled parent",
         [](BlockScenery& s) {
             // The block's own scale stays 1; the parent's 1.5 raises the top from 2 to 3. Sharing
             // has to go by the scale in the world.
             GameObject& parent = GameObject::create("Stretched");
             parent.transform().setLocalScale({1, 1.5f, 1});
             s.block({20, 0, 0}).transform().setParent(&parent.transform(), false);
         },
         3, 2},
        {"a taller block",
         [](BlockScenery& s) {
             s.block({20, 0, 0}, 3);
         },
         3, 2},
        {"the same block changed at run time",
         [](BlockScenery& s) {
             MeshCollider& second = s.block({20, 0, 0});
             // Puts the second block in the world with the shared tree first, so that the change
             // has to part it from the other one.
             s.steps(1);
             second.boxes[0] = {{0, 0.5f, 0}, {4, 1, 4}, {}};
             // Called after boxes is edited, to make the collider take up the new shape.
             second.meshChanged();
         },
         1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case, so trees from the case before do not count.
        BlockScenery s;
        s.block({0, 0, 0});
        c.addSecond(s);
        // The first block must keep its height whatever was done to the second.
        EXPECT_NEAR(s.topAt(0, 0), 2, 1e-3f);
        EXPECT_NEAR(s.topAt(20, 0), c.secondTop, 1e-3f);
        EXPECT_EQ(s.treesInUse(), c.trees);
    }
}

}  // namespace
