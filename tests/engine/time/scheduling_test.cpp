/*
 * Runs an engine frame by frame with chosen frame times and checks when fixed steps, delayed calls
 * and sequences happen. The tests put a Recorder on an object, schedule work through it, advance
 * the frames and then compare its counters or local variables. Those locals are handed over by
 * reference, so they have to outlive the frames that run. The time scale and the frame time limit
 * are set through static calls on eng::Time, after the fixture has built its engine.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/time/sequence.h"
#include "engine/time/time.h"
#include "tests/engine/core/recorder.h"

namespace {

using tj::test::Recorder;

class SchedulingTest : public ::testing::Test {
  protected:
    // Here dt is real seconds before any time scale or limit, so 60 frames at the default make one
    // second.
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) engine.runFrame(dt);
    }
    eng::Engine engine;
};

TEST_F(SchedulingTest, TimeScaleZeroRunsNoFixedStepButRealTimeGoesOn) {
    auto& r = eng::GameObject::create("A").addComponent<Recorder>();
    eng::Time::setTimeScale(0);
    bool scaledDone = false, realDone = false;
    // The flag is a parameter, not a capture. A coroutine keeps its parameters in its own frame,
    // but captures live in the lambda object, which is gone after this statement while the
    // sequence is still waiting.
    r.startSequence([](bool& done) -> eng::Sequence {
        co_await eng::WaitForSeconds(0.5f);
        done = true;
    }(scaledDone));
    r.startSequence([](bool& done) -> eng::Sequence {
        co_await eng::WaitForSecondsRealtime(0.5f);
        done = true;
    }(realDone));
    frames(60);
    EXPECT_EQ(r.fixedSteps, 0);
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(realDone);
    EXPECT_EQ(eng::Time::time(), 0.0f);
    eng::Time::setTimeScale(1);
    // Scaled time stood at 0, so the whole 0.5 s is still to wait. That is 30 frames, and one more
    // keeps rounding from deciding the result.
    frames(31);
    EXPECT_TRUE(scaledDone);
}

TEST_F(SchedulingTest, FixedStepsFollowScaledTimeInWholeTicks) {
    auto& r = eng::GameObject::create("A").addComponent<Recorder>();
    frames(60);  // one second at 60 frames per second
    // 50 steps in one second means a fixed step of 0.02 s. At half scale the next real second adds
    // 0.5 s, so 25 steps, for 75 in total.
    EXPECT_EQ(r.fixedSteps, 50);
    eng::Time::setTimeScale(0.5f);
    frames(60);
    EXPECT_EQ(r.fixedSteps, 75);
}

TEST_F(SchedulingTest, ALongFrameAddsAtMostTheMaximumFrameTime) {
    auto& r = eng::GameObject::create("A").addComponent<Recorder>();
    eng::Time::setMaximumDeltaTime(0.1f);
    engine.runFrame(2.0f);  // a stall of two seconds
    EXPECT_FLOAT_EQ(eng::Time::deltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(eng::Time::unscaledDeltaTime(), 2.0f);
    // The steps follow the limited time: 0.1 s at 0.02 s a step gives 5, where the full stall
    // would have given 100.
    EXPECT_EQ(r.fixedSteps, 5);
}

TEST_F(SchedulingTest, DelayedCallFiresOnFirstFrameAtOrAfterItsTime) {
    auto& r = eng::GameObject::create("A").addComponent<Recorder>();
    std::vector<float> firedAt;
    r.invoke("Later", 3.0f, [&] { firedAt.push_back(eng::Time::time()); });
    EXPECT_TRUE(r.isInvoking("Later"));
    // 500 frames cover 3.5 s. 428 frames reach 2.996 s and the 429th 3.003 s, so the call is due
    // there, less than one frame late. A vector records the times so that a second firing would
    // show too.
    frames(500, 0.007f);  // frame times that do not divide 3 s
    ASSERT_EQ(firedAt.size(), 1u);
    EXPECT_GE(firedAt[0], 3.0f - 1e-4f);
    EXPECT_LT(firedAt[0], 3.0f + 0.007f);
    EXPECT_FALSE(r.isInvoking("Later"));
}

TEST_F(SchedulingTest, RepeatingCallKeepsItsRateAndCancelStopsIt) {
    auto& r = eng::GameObject::create("A").addComponent<Recorder>();
    int count = 0;
    r.invokeRepeating("Tick", 1.0f, 1.0f, [&] { ++count; });
    // Calls are due at 1, 2 and so on to 10 s. The extra frame makes sure the tenth is not lost to
    // rounding, and the eleventh is still almost a second away.
    frames(10 * 60 + 1, 1.0f / 60);  // a little over 10 s
    EXPECT_EQ(count, 10);
    r.cancelInvoke("Tick");
    frames(120);
    EXPECT_EQ(count, 10);
}

TEST_F(SchedulingTest, DeactivatingAnObjectStopsItsSequences) {
    auto& g = eng::GameObject::create("A");
    auto& r = g.addComponent<Recorder>();
    int steps = 0;
    auto handle = r.startSequence([](int& n) -> eng::Sequence {
        for (;;) {
            ++n;
            co_await eng::NextFrame{};
        }
    }(steps));
    frames(5);
    // startSequence runs the body up to its first wait at once, which gives 1 before any frame,
    // and five frames add 5.
    EXPECT_EQ(steps, 6);
    g.setActive(false);
    frames(5);
    EXPECT_EQ(steps, 6);
    EXPECT_TRUE(handle.done());
    g.setActive(true);
    frames(5);
    EXPECT_EQ(steps, 6);  // not restarted
}

TEST_F(SchedulingTest, ConditionWaitsAndNestedSequencesRunInOrder) {
    auto& r = eng::GameObject::create("A").addComponent<Recorder>();
    std::vector<std::string> log;
    bool open = false;
    auto child = [](std::vector<std::string>& out) -> eng::Sequence {
        out.push_back("child start");
        co_await eng::WaitForSeconds(0.1f);
        out.push_back("child end");
    };
    r.startSequence([](std::vector<std::string>& out, bool& gate, auto makeChild) -> eng::Sequence {
        // The gate is a reference to the test's own variable, so setting open to true below is
        // seen at the next check.
        co_await eng::WaitUntil([&gate] { return gate; });
        out.push_back("gate open");
        co_await makeChild(out);
        out.push_back("parent end");
    }(log, open, child));
    frames(3);
    EXPECT_TRUE(log.empty());
    open = true;
    // 12 frames are 0.2 s, enough for the child's 0.1 s wait with frames to spare. The parent
    // resumes after the child has ended, so its last entry follows "child end".
    frames(12);
    EXPECT_EQ(log,
              (std::vector<std::string>{"gate open", "child start", "child end", "parent end"}));
}

TEST_F(SchedulingTest, DestroyedComponentEndsItsCallsAndSequences) {
    auto& g = eng::GameObject::create("A");
    auto& r = g.addComponent<Recorder>();
    int calls = 0;
    r.invokeRepeating("Tick", 0.1f, 0.1f, [&] { ++calls; });
    r.startSequence([](int& n) -> eng::Sequence {
        for (;;) {
            co_await eng::NextFrame{};
            ++n;
        }
    }(calls));
    eng::GameObject::destroy(&g);
    frames(1);  // the object lives until the end of this frame
    // Drops whatever was counted in the object's last frame. Left alive, the 30 frames below would
    // add 30 from the sequence and about 5 from the repeating call.
    calls = 0;
    frames(30);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine.scheduler().runningSequences(), 0u);
}

}  // namespace
