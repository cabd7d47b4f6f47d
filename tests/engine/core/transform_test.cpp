#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace {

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
    c.transform().setLocalPosition({0, 1, 1});  // up 2 m and 2 m along B's forward (world -z)

    EXPECT_TRUE(eng::Vector3::approx(b.transform().position(), {12, 0, 0}));
    EXPECT_TRUE(eng::Vector3::approx(c.transform().position(), {12, 2, -2}));
    EXPECT_TRUE(eng::Vector3::approx(c.transform().forward(), {0, 0, -1}));
    EXPECT_TRUE(eng::Vector3::approx(c.transform().lossyScale(), {2, 2, 2}));
    EXPECT_TRUE(eng::Vector3::approx(c.transform().inverseTransformPoint({12, 2, -2}), {0, 0, 0}));

    c.transform().setPosition({0, 0, 0});
    EXPECT_TRUE(eng::Vector3::approx(c.transform().position(), {0, 0, 0}));
    c.transform().setRotation(eng::Quaternion::identity());
    EXPECT_TRUE(eng::Vector3::approx(c.transform().forward(), {0, 0, 1}));
}

}  // namespace
