// A bike left on its back on the street is put back on its wheels, at any frame rate.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/math/math_helpers.h"
#include "tests/support/ride_test.h"

namespace {

constexpr float kHeading = 30;
/// The automatic reset waits this long tipped over, then drops the bike 3 units.
constexpr float kResetWait = 2;
/// Time to fall the 3 units and come to rest on the wheels.
constexpr float kSettle = 1.5f;

/// Calls the bike's automatic upright reset every 3 s, as the scene's reset manager does.
class ResetPoll : public eng::Component {
  public:
    BikeControl* bike = nullptr;
    void start() override {
        invokeRepeating("Poll", 3, 3, [this] { bike->AutoResetBike(); });
    }
};

class UprightResetTest : public RideTest {
  protected:
    void frame() { engine.runFrame(frameTime); }
    /// Runs frames until done holds or the time is up; the seconds it took, or -1.
    float runFramesUntil(float maxSeconds, const std::function<bool()>& done) {
        for (float t = frameTime; t <= maxSeconds + 1e-4f; t += frameTime) {
            frame();
            if (done()) return t;
        }
        return -1;
    }
    void runFrames(float seconds) {
        runFramesUntil(seconds, [] { return false; });
    }
    /// Runs frames until one has run a physics step, then `offset` more. At 144 frames per
    /// second a step comes every two or three frames, so of the trials begun on offsets 0, 1
    /// and 2 at least one acts in a frame that is followed by a frame without a step.
    void syncToStep(int offset) {
        const std::int64_t before = steps();
        while (steps() == before) frame();
        for (int i = 0; i < offset; ++i) frame();
    }
    /// Lays the bike at rest on its back on the street, facing kHeading.
    void layOnItsBack() {
        place({0, 0.5f, 5}, {0, kHeading, 180});
        runFrames(0.1f);
        EXPECT_FALSE(anyWheelDown()) << "on its back";
    }
    float heading() { return bikeTransform().eulerAngles().y; }
    bool uprightOnItsWheels() { return bothWheelsDown() && std::fabs(roll()) < 1; }
    /// Expects the bike upright on its wheels within the time, still so a second later, and
    /// facing the way it lay.
    void expectRightedWithin(float seconds, const char* what) {
        const float righted = runFramesUntil(seconds, [&] { return uprightOnItsWheels(); });
        EXPECT_GT(righted, 0) << what << ": roll " << roll() << ", wheels down "
                              << bothWheelsDown();
        runFrames(1);
        EXPECT_TRUE(uprightOnItsWheels()) << what << ": and stays there, roll " << roll();
        EXPECT_LT(std::fabs(eng::math::DeltaAngle(heading(), kHeading)), 2) << what;
    }

    float frameTime = kFrame;
};

class UprightResetAtFrameRate : public UprightResetTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        UprightResetTest::SetUp();
        run(1);  // at rest on its wheels at the start
        frameTime = 1.0f / static_cast<float>(GetParam());
    }
};

TEST_P(UprightResetAtFrameRate, OnItsBackItIsBackOnItsWheelsWithinTheResetTime) {
    layOnItsBack();
    expectRightedWithin(kResetWait + kSettle, "the bike's own reset");
}

TEST_P(UprightResetAtFrameRate, ResetManagersPollPutsItBackOnItsWheels) {
    bike->activeControl = false;  // only the poll resets
    for (int offset = 0; offset < 3; ++offset) {
        layOnItsBack();
        bike->resetTime = kResetWait;  // tipped over long enough: the next call resets
        syncToStep(offset);
        auto& poll = eng::GameObject::create("Poll").addComponent<ResetPoll>();
        poll.bike = bike;
        expectRightedWithin(3 + kSettle, "the reset manager's poll");
        eng::GameObject::destroy(&poll.gameObject());
    }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, UprightResetAtFrameRate, ::testing::Values(30, 60, 144),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

TEST_F(UprightResetTest, UprightPushAtHundredFortyFourFramesPerSecondLeavesItOnItsWheels) {
    run(1);
    frameTime = 1.0f / 144;
    auto& input = eng::InputSystem::current();
    for (int offset = 0; offset < 3; ++offset) {
        layOnItsBack();
        runFrames(0.25f);
        syncToStep(offset);
        input.setKey(eng::Key::G, true);
        frame();
        input.setKey(eng::Key::G, false);
        float worstRoll = 0;
        const float landed = runFramesUntil(3, [&] {
            worstRoll = std::max(worstRoll, std::fabs(roll()));
            return bike->speed < 0.5f && uprightOnItsWheels();
        });
        EXPECT_LT(worstRoll, 1) << "pressed " << offset << " frames after a step";
        EXPECT_GT(landed, 0) << "pressed " << offset << " frames after a step: roll " << roll();
        runFrames(2);  // the push can be repeated after 2 s
    }
}

}  // namespace
