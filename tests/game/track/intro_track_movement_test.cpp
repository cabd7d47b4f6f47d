/*
 * Exercises TrackMovement on single pieces outside any level scene. On waking, a piece remembers
 * its position as home and jumps aside by Distance; once MoveNow is set, each fixed step closes
 * part of the gap, in proportion to the time scale. The last test covers the instruction label
 * that pieces share, which a piece looks up when it wakes.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "game/track/track_movement.h"
#include "tests/support/engine_test.h"

namespace {

class TrackMovementTest : public tj::test::EngineTest {
  protected:
    static constexpr eng::Vector3 kHome{10, 20, 30};

    /// A piece at home kHome, displaced by 8 by these flags.
    TrackMovement& piece(bool left, bool right, bool bottom, bool top, int speed = 20) {
        eng::GameObject& g = eng::GameObject::create("Piece");
        // The piece takes its home and start position from these fields when it wakes, so it stays
        // inactive until they are all set.
        g.setActive(false);
        g.transform().setLocalPosition(kHome);
        auto& movement = g.addComponent<TrackMovement>();
        movement.FromLeft = left;
        movement.FromRight = right;
        movement.FromBottom = bottom;
        movement.FromTop = top;
        movement.Distance = 8;
        movement.speed = speed;
        g.setActive(true);
        return movement;
    }
    static eng::Vector3 at(const TrackMovement& m) { return m.transform().localPosition(); }
    void step() { engine.runFrame(eng::Time::fixedDeltaTime()); }

    eng::Engine engine;
};

TEST_F(TrackMovementTest, StartsDisplacedByTheFirstTrueFlag) {
    struct Case {
        // The flags are tried in this order and the first true one decides. With a distance of 8,
        // left starts at x = 10 + 8 = 18, right at 2, bottom at y = 12 and top at 28; without a
        // flag the piece stays at home.
        bool left, right, bottom, top;
        eng::Vector3 start;
    } cases[] = {
        {true, true, true, true, {18, 20, 30}},     {false, true, true, true, {2, 20, 30}},
        {false, false, true, true, {10, 12, 30}},   {false, false, false, true, {10, 28, 30}},
        {false, false, false, false, {10, 20, 30}},
    };
    for (const Case& c : cases) {
        TrackMovement& m = piece(c.left, c.right, c.bottom, c.top);
        EXPECT_EQ(at(m), c.start) << c.left << c.right << c.bottom << c.top;
        EXPECT_EQ(m.temptransform, kHome);
    }
}

TEST_F(TrackMovementTest, EachStepCoversTimeScaleOverSpeedOfTheGap) {
    struct Case {
        float timeScale;
        int speed;
        float remaining;  // share of the gap left after one step
    } cases[] = {{1, 20, 0.95f}, {7, 20, 0.65f}, {0.5f, 20, 0.975f}, {1, 1, 0}, {7, 2, 0}};
    // The share left is 1 - timeScale / speed, but never below 0: 7 / 20 leaves 0.65, while 7 / 2
    // = 3.5 lands exactly on home instead of overshooting.
    for (const Case& c : cases) {
        TrackMovement& m = piece(false, false, true, false, c.speed);
        m.MoveNow = true;
        eng::Time::setTimeScale(c.timeScale);
        // Called directly so that exactly one step runs; a frame at another time scale could run a
        // different number.
        m.fixedUpdate();
        EXPECT_NEAR(kHome.y - at(m).y, 8 * c.remaining, 1e-4f) << c.timeScale << " " << c.speed;
        m.gameObject().setActive(false);
    }
    eng::Time::setTimeScale(1);
}

TEST_F(TrackMovementTest, APausedGameHoldsThePieceUntilTimeResumes) {
    TrackMovement& m = piece(true, false, false, false);
    m.MoveNow = true;
    eng::Time::setTimeScale(0);
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(at(m).x, 18);
    eng::Time::setTimeScale(1);
    // With a twentieth of the gap covered per step, 200 steps leave 8 * 0.95^200, about 0.0003,
    // which is inside the tolerance.
    for (int i = 0; i < 200; ++i) step();
    EXPECT_NEAR(at(m).x, kHome.x, 1e-3f);
    // Arriving does not clear the flag.
    EXPECT_TRUE(m.MoveNow);
}

TEST_F(TrackMovementTest, ShowsItsInstructionOnTheSharedLabelForTwoSeconds) {
    eng::GameObject& label = eng::GameObject::create("Instruction");
    label.addComponent<eng::Text>();
    label.setActive(false);
    TrackMovement& before = piece(false, false, false, false);  // no active label yet
    label.setActive(true);
    TrackMovement& m = piece(false, false, false, false);
    // The piece found the label while it was active and keeps it, so it can switch the label on
    // again later.
    label.setActive(false);
    m.InstructionText = "Jump!";
    // This piece woke without an active label; its request must pass without harm and without a
    // late lookup.
    before.ShowInstruction = true;
    m.ShowInstruction = true;
    step();
    EXPECT_FALSE(m.ShowInstruction);
    EXPECT_TRUE(label.activeSelf());
    EXPECT_EQ(label.getComponent<eng::Text>()->text, "Jump!");
    EXPECT_FALSE(before.Instruction);
    // 90 steps fall short of the two seconds and 110 go past them.
    for (int i = 0; i < 90; ++i) step();
    EXPECT_TRUE(label.activeSelf());
    for (int i = 0; i < 20; ++i) step();
    EXPECT_FALSE(label.activeSelf());
}

}  // namespace
