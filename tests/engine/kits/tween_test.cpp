/*
 * Checks the easing curves and the moves started from code with Tween::moveTo. A move returns a
 * handle that can be asked whether it is done, stopped, or awaited inside a Sequence. The fixture
 * runs the engine's frames, so the tests can state the exact frame in which a move ends and a
 * waiting sequence goes on. They also cover scaled and unscaled time, and objects destroyed in
 * mid-move.
 */
#include "engine/kits/tween.h"

#include <gtest/gtest.h>

#include "engine/kits/ease.h"
#include "engine/time/sequence.h"
#include "engine/time/time.h"
#include "tests/engine/kits/tween_test_fixture.h"

namespace eng::test {
namespace {

TEST(Ease, EveryCurveRunsFromExactlyZeroToExactlyOne) {
    struct Case {
        Ease ease;
        float atQuarter;
    };
    // At a quarter of the way InQuad gives 0.25 * 0.25 = 0.0625, OutQuad 1 - 0.75 * 0.75 = 0.4375
    // and InOutQuad 2 * 0.0625 = 0.125.
    const Case cases[] = {{Ease::Linear, 0.25f},
                          {Ease::InQuad, 0.0625f},
                          {Ease::OutQuad, 0.4375f},
                          {Ease::InOutQuad, 0.125f}};
    for (const Case& c : cases) {
        const int index = static_cast<int>(c.ease);
        EXPECT_EQ(evaluateEase(c.ease, 0), 0.0f) << index;
        EXPECT_EQ(evaluateEase(c.ease, 1), 1.0f) << index;
        // Input outside 0 to 1 is clamped, so a frame that runs past the end cannot push the value
        // beyond the target.
        EXPECT_EQ(evaluateEase(c.ease, -0.5f), 0.0f) << index;
        EXPECT_EQ(evaluateEase(c.ease, 1.5f), 1.0f) << index;
        EXPECT_FLOAT_EQ(evaluateEase(c.ease, 0.25f), c.atQuarter) << index;
    }
    EXPECT_FLOAT_EQ(evaluateEase(Ease::InOutQuad, 0.5f), 0.5f);
}

TEST_F(TweenTest, AMoveEndsExactlyAtItsTargetAtThirtyAndSixtyFramesPerSecond) {
    const Vector3 start{1, 2, 3}, target{4.1f, -2.3f, 7.7f};
    for (const int fps : {30, 60}) {
        Transform& moved = object(start);
        const float frame = 1.0f / static_cast<float>(fps);
        TweenHandle move = Tween::moveTo(moved, target, 1.0f, {.ease = Ease::Linear});
        frames(fps / 2, frame);
        EXPECT_TRUE(Vector3::approx(moved.position(), Vector3::Lerp(start, target, 0.5f), 1e-3f))
            << fps;
        // Stops one frame short of the full second: at 30 frames a second this is 15 + 14 = 29
        // frames. The move must not count as over early through rounding of the summed frame
        // times.
        frames(fps / 2 - 1, frame);
        EXPECT_FALSE(move.done()) << fps;
        EXPECT_NE(moved.position(), target) << fps;
        frames(1, frame);
        EXPECT_TRUE(move.done()) << fps;
        // The comparison is exact on purpose, because interpolating to these uneven coordinates
        // could end a rounding step away.
        EXPECT_EQ(moved.position(), target) << fps;
    }
}

TEST_F(TweenTest, TimeScaleZeroHoldsAMoveOnScaledTimeButNotOneOnUnscaledTime) {
    Transform& scaled = object({0, 0, 0}, "Scaled");
    Transform& unscaled = object({0, 0, 0}, "Unscaled");
    const Vector3 target{0, 0, 10};
    Time::setTimeScale(0);
    TweenHandle held = Tween::moveTo(scaled, target, 0.5f);
    TweenHandle running = Tween::moveTo(unscaled, target, 0.5f, {.unscaledTime = true});
    // 60 frames last 1 s, twice the length of the moves, so the unscaled one has ended while the
    // scaled one has not begun to advance.
    frames(60);
    EXPECT_EQ(scaled.position(), Vector3::zero());
    EXPECT_FALSE(held.done());
    EXPECT_EQ(unscaled.position(), target);
    EXPECT_TRUE(running.done());
    Time::setTimeScale(1);
    // The held move still needs its full 0.5 s, which is 30 frames, because the paused time did
    // not count.
    frames(30);
    EXPECT_EQ(scaled.position(), target);
}

TEST_F(TweenTest, ASequenceAwaitingAMoveGoesOnInTheFrameTheMoveEnds) {
    Transform& moved = object();
    std::vector<std::int64_t> resumedAt;
    std::vector<Vector3> seenAt;
    // The lambda captures nothing and takes its data as parameters. The lambda object dies at the
    // end of this statement, while the coroutine goes on and keeps its own references to the
    // transform and the vectors.
    moved.startSequence([](Transform& t, auto& frames, auto& seen) -> Sequence {
        co_await Tween::moveTo(t, {0, 5, 0}, 1.0f);
        frames.push_back(Time::frameCount());
        seen.push_back(t.position());
        // A move and a wait of the same length, started together: the move is over first.
        TweenHandle back = Tween::moveTo(t, {0, 0, 0}, 0.25f);
        co_await WaitForSeconds(0.25f);
        frames.push_back(Time::frameCount());
        seen.push_back(t.position());
        co_await back;  // already over: goes straight on
        frames.push_back(Time::frameCount());
    }(moved, resumedAt, seenAt));
    frames(59);
    EXPECT_TRUE(resumedAt.empty());
    // Frame 60 ends the first move. The 15 frames after it last 0.25 s, the length of both the way
    // back and the wait.
    frames(1 + 15);
    // The second 75 shows that awaiting a finished move costs no extra frame.
    EXPECT_EQ(resumedAt, (std::vector<std::int64_t>{60, 75, 75}));
    // The position seen after the wait is already the target, so moves advance before waiting
    // sequences resume.
    EXPECT_EQ(seenAt, (std::vector<Vector3>{{0, 5, 0}, {0, 0, 0}}));
}

TEST_F(TweenTest, AStoppedMoveStaysWhereItIsAndADestroyedObjectEndsItsMove) {
    Transform& stopped = object({0, 0, 0}, "Stopped");
    Transform& destroyed = object({0, 0, 0}, "Destroyed");
    TweenHandle stop = Tween::moveTo(stopped, {0, 0, 10}, 1.0f, {.ease = Ease::Linear});
    TweenHandle lost = Tween::moveTo(destroyed, {0, 0, 10}, 1.0f);
    frames(30);
    stop.stop();
    // After the frames below have run, the reference to the destroyed transform must not be used;
    // only its handle is still asked.
    GameObject::destroy(&destroyed.gameObject());
    frames(2);
    EXPECT_TRUE(stop.done());
    EXPECT_TRUE(lost.done());
    EXPECT_NEAR(stopped.position().z, 5.0f, 1e-3f);
    frames(60);
    // Another second changes nothing, so stop() ends the move for good and does not jump to the
    // target.
    EXPECT_NEAR(stopped.position().z, 5.0f, 1e-3f);
    EXPECT_TRUE(TweenHandle().done()) << "an empty handle is a tween already over";
}

}  // namespace
}  // namespace eng::test
