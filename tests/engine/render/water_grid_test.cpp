#include "engine/render/water_grid.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/math/quaternion.h"

namespace eng {
namespace {

struct CullCase {
    const char* what;
    int resolution;
    float plane[4];  // the one plane that can cut; the others take in everything
    float waveReach;
    int indexCount;
    std::vector<WaterGrid::Run> firstRuns;  // the first runs (all of them when that short)
    int runCount;
};

class WaterGridTest : public ::testing::TestWithParam<CullCase> {};

TEST_P(WaterGridTest, KeepsTheTilesThatReachIntoTheView) {
    const CullCase& c = GetParam();
    float planes[6][4];
    for (auto& p : planes) p[0] = p[1] = p[2] = 0, p[3] = 1;
    for (int i = 0; i < 4; ++i) planes[0][i] = c.plane[i];
    // A sheet of 96 x 96 m at y = 0, centred on the origin.
    Matrix4x4 model = Matrix4x4::TRS({}, Quaternion::identity(), {96, 1, 96});
    WaterGrid grid;
    grid.cull(model, c.resolution, c.waveReach, planes);
    EXPECT_EQ(grid.indexCount(), c.indexCount) << c.what;
    ASSERT_EQ(static_cast<int>(grid.runs().size()), c.runCount) << c.what;
    for (std::size_t i = 0; i < c.firstRuns.size(); ++i)
        EXPECT_EQ(grid.runs()[i], c.firstRuns[i]) << c.what << ", run " << i;
}

// Tiles of 8 cells (8 m): with x >= 0 inside, the tiles whose right edge is left of x = 0 go
// (columns 0-4 of 12); the tile that ends on x = 0 stays, so each row keeps cells 40-95. Beyond
// z = 10, the tile rows from the one that holds z = 10 on stay: cell rows 56-95.
INSTANTIATE_TEST_SUITE_P(
    Table, WaterGridTest,
    ::testing::Values(
        CullCase{"all in view: one run", 96, {0, 0, 0, 1}, 0, 96 * 96 * 6, {{0, 96 * 96 * 6}}, 1},
        CullCase{"right half",
                 96,
                 {1, 0, 0, 0},
                 0,
                 96 * 56 * 6,
                 {{40 * 6, 56 * 6}, {(96 + 40) * 6, 56 * 6}},
                 96},
        CullCase{"beyond z = 10: whole rows in one run",
                 96,
                 {0, 0, 1, -10},
                 0,
                 40 * 96 * 6,
                 {{56 * 96 * 6, 40 * 96 * 6}},
                 1},
        CullCase{"below the view", 96, {0, 1, 0, -1}, 0.5f, 0, {}, 0},
        CullCase{
            "waves reach into the view", 96, {0, 1, 0, -1}, 2, 96 * 96 * 6, {{0, 96 * 96 * 6}}, 1},
        CullCase{"a last tile of 4 cells", 20, {1, 0, 0, 0}, 0, 20 * 12 * 6, {{8 * 6, 12 * 6}}, 20},
        CullCase{"looking away", 96, {0, 0, -1, -60}, 0.25f, 0, {}, 0}));

}  // namespace
}  // namespace eng
