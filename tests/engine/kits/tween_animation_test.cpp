/*
 * Plays TweenAnimation components frame by frame and checks where they put their object. The
 * sliding() helper prepares a tween on an inactive object, so a test can still change its settings
 * before setActive(true) starts it. At 60 frames a second the slide covers 10 units in 60 frames,
 * which makes the position after a given number of frames easy to work out. The other tests start
 * it by a named operation and from scene text.
 */
#include "engine/kits/tween_animation.h"

#include <gtest/gtest.h>

#include "engine/core/operation_registry.h"
#include "engine/platform/log.h"
#include "engine/serialize/scene_loader.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/kits/tween_test_fixture.h"

namespace eng::test {
namespace {

class TweenAnimationTest : public TweenTest {
  protected:
    /// A linear tween of the local x from 0 to 10 over 1 s, on an object made inactive.
    TweenAnimation& sliding(TweenLoop loop = TweenLoop::Once) {
        GameObject& g = GameObject::create("Label");
        // Adding the component to an active object would start it before the fields below are set.
        g.setActive(false);
        auto& tween = g.addComponent<TweenAnimation>();
        tween.property = TweenProperty::LocalPosition;
        tween.from = {0, 0, 0};
        tween.to = {10, 0, 0};
        tween.ease = Ease::Linear;
        tween.loop = loop;
        return tween;
    }
    static float x(const TweenAnimation& tween) { return tween.transform().localPosition().x; }
};

TEST_F(TweenAnimationTest, PlaysWhenSwitchedOnAndSwitchingItOffStopsIt) {
    TweenAnimation& tween = sliding();
    // -3 lies outside the tween's range of 0 to 10, so it shows plainly whether the tween has
    // touched the position.
    tween.transform().setLocalPosition({-3, 0, 0});
    frames(30);
    EXPECT_FLOAT_EQ(x(tween), -3) << "inactive: does not play";
    tween.gameObject().setActive(true);
    EXPECT_FLOAT_EQ(x(tween), 0) << "starts from `from`";
    frames(30);
    EXPECT_NEAR(x(tween), 5, 1e-3f);
    tween.setEnabled(false);
    EXPECT_FALSE(tween.isPlaying());
    frames(60);
    EXPECT_NEAR(x(tween), 5, 1e-3f);
    // Play() on a disabled component must neither restart it nor move the object back to 0.
    tween.Play();
    EXPECT_NEAR(x(tween), 5, 1e-3f) << "a switched-off tween does not play";
    // Switched on, shown and played, as the checkpoint label is.
    tween.setEnabled(true);
    // An explicit Play() after enabling starts again from 0, not from the 5 where it was stopped.
    tween.Play();
    EXPECT_FLOAT_EQ(x(tween), 0);
    frames(60);
    EXPECT_FLOAT_EQ(x(tween), 10);
    EXPECT_FALSE(tween.isPlaying());
}

TEST_F(TweenAnimationTest, LoopsRunOnceRestartOrPingPong) {
    struct Case {
        TweenLoop loop;
        int frames;
        float x;
    };
    // One pass takes 60 frames. After 75 frames, a quarter into the second pass, Once rests at 10,
    // Restart is at 2.5 and PingPong is on its way back at 10 - 2.5 = 7.5. PingPong is back at 0
    // after 120 frames and at 5 again after 150.
    const Case cases[] = {{TweenLoop::Once, 75, 10},     {TweenLoop::Restart, 75, 2.5f},
                          {TweenLoop::PingPong, 30, 5},  {TweenLoop::PingPong, 75, 7.5f},
                          {TweenLoop::PingPong, 120, 0}, {TweenLoop::PingPong, 150, 5}};
    for (const Case& c : cases) {
        TweenAnimation& tween = sliding(c.loop);
        tween.gameObject().setActive(true);
        frames(c.frames);
        EXPECT_NEAR(x(tween), c.x, 1e-3f) << static_cast<int>(c.loop) << " after " << c.frames;
        EXPECT_EQ(tween.isPlaying(), c.loop != TweenLoop::Once);
        GameObject::destroy(&tween.gameObject());
    }
}

TEST_F(TweenAnimationTest, APlayBindingHoldsAtFromForTheDelayThenPlays) {
    TweenAnimation& tween = sliding();
    tween.playOnEnable = false;
    // The delay is worth 30 frames and runs from the call to Play, not from the moment the object
    // becomes active.
    tween.delay = 0.5f;
    tween.transform().setLocalPosition({-3, 0, 0});
    tween.gameObject().setActive(true);
    frames(10);
    EXPECT_FLOAT_EQ(x(tween), -3) << "not played on enable";
    // Looks the method up by type and name, the way a binding does, instead of calling it
    // directly.
    const auto* play = OperationRegistry::find(typeid(TweenAnimation), "Play");
    ASSERT_TRUE(play);
    play->call(tween, {});
    // After 29 frames the delay is not yet over, but the object has already left -3 for the
    // starting value 0.
    frames(29);
    EXPECT_EQ(x(tween), 0);
    // Makes 60 frames since Play: 30 of delay and 30 of movement, which is half of the slide.
    frames(31);
    EXPECT_NEAR(x(tween), 5, 1e-3f);
    OperationRegistry::find(typeid(TweenAnimation), "Stop")->call(tween, {});
    EXPECT_FALSE(tween.isPlaying());
}

TEST_F(TweenAnimationTest, ASceneConfiguresItAndAnAnchoredPositionNeedsARectTransform) {
    constexpr const char* kScene = R"({
      "objects": [
        { "name": "CheckPoint",
          "components": [
            { "type": "RectTransform", "anchoredPosition": [0, -40] },
            { "type": "TweenAnimation", "property": "AnchoredPosition", "from": [0, -40, 0],
              "to": [0, 20, 0], "duration": 0.5, "ease": "OutQuad", "loop": "Once",
              "playOnEnable": true } ] },
        { "name": "NoRect",
          "components": [ { "type": "TweenAnimation", "property": "AnchoredPosition" } ] }
      ]
    })";
    LogCapture log;
    std::string error;
    ASSERT_TRUE(SceneLoader::addToScene(engine.activeScene(), kScene, "tween.json", error))
        << error;
    EXPECT_TRUE(
        log.contains("TweenAnimation on 'NoRect': animates an anchored position, but its "
                     "object has no RectTransform",
                     LogLevel::Warning));
    // The component still exists after the warning, but it does not play.
    EXPECT_FALSE(GameObject::find("NoRect")->getComponent<TweenAnimation>()->isPlaying());
    frames(15);
    auto* rect = GameObject::find("CheckPoint")->getComponent<RectTransform>();
    // 15 frames are 0.25 s, half of the 0.5 s duration. OutQuad gives 1 - 0.5 * 0.5 = 0.75 there,
    // so y is -40 + 45 = 5.
    EXPECT_NEAR(rect->anchoredPosition.y, -40 + 60 * 0.75f, 1e-3f) << "OutQuad at half time";
    frames(15);
    // The end is compared exactly, since the tween must land on its target without a rounding
    // error.
    EXPECT_EQ(rect->anchoredPosition, (Vector2{0, 20}));
}

}  // namespace
}  // namespace eng::test
