// Level 2's kicker in the gameplay scene, ridden headless by the executable at full throttle:
// the bike flies through the stunt volume over it, which slows the game to half speed while the
// stunt camera flies ahead, to a tenth while it flies back, and gives normal speed back after.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/gameplay_run.h"

namespace {

using tj::test::GameplayRuns;
using tj::test::kFullThrottle;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(StuntVolumeTest, RidingLevelTwoAtFullThrottleSlowsToHalfThenATenthThenBackToNormal) {
    struct Row {
        double seconds;
        double timeScale;
        bool entered;
        bool handedBack;
    };
    // Seconds of unscaled time: the bike leaves the kicker's lip into the volume after about
    // 5.7 s, the outward flight takes 1.5 s of half-speed time, the return 0.375 s at a tenth;
    // the finish gate, which slows the game again, comes after 13.5 s.
    const Row rows[] = {
        {4, 1, false, false},
        {7, 0.5, true, false},
        {10.5, 0.1, true, false},
        {13.2, 1, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seconds);
        GameplayRuns runs;
        const auto r = runs.headless("--level 2", row.seconds, kFullThrottle);
        EXPECT_NEAR(r["timeScale"].get<double>(), row.timeScale, 1e-6) << r;
        EXPECT_EQ(r["gameplay"]["outcome"], "playing");
        const std::string log = runs.log();
        EXPECT_EQ(contains(log, "pLAYER dETECTED"), row.entered) << log;
        EXPECT_EQ(contains(log, "Stunt camera back on the bike"), row.handedBack);
        EXPECT_EQ(r["warnings"], 0) << runs.output;
        EXPECT_EQ(r["errors"], 0);
    }
}

}  // namespace
