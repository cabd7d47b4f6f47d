/*
 * Works out which index ranges of a water grid to draw for one view. cull() resets the last
 * result, has findVisibleTiles() flag the tiles, then walks the grid row by row and passes each
 * visible stretch to addRun(), which joins neighbours. The vectors are reused between calls, so
 * runs() describes only the latest cull.
 */
#include "engine/render/water_grid.h"

#include <algorithm>
#include <cmath>

namespace eng {

void WaterGrid::cull(const Matrix4x4& model, int resolution, float waveReach,
                     const float (&planes)[6][4]) {
    resolution_ = std::max(resolution, 1);
    // Rounds up, so a partial tile covers the remainder: 20 cells need (20 + 7) / 8 = 3 tiles.
    tiles_ = (resolution_ + kTileCells - 1) / kTileCells;
    runs_.clear();
    indexCount_ = 0;
    findVisibleTiles(model, waveReach, planes);
    for (int row = 0; row < resolution_; ++row) {
        const int tileRow = row / kTileCells;
        for (int tile = 0; tile < tiles_; ++tile) {
            if (!tileVisible_[static_cast<std::size_t>(tileRow * tiles_ + tile)]) continue;
            const int first = tile * kTileCells;
            // The last tile may be narrower: at resolution 20, tile 2 starts at cell 16 and has 4
            // cells, or 24 indices.
            const int cells = std::min(first + kTileCells, resolution_) - first;
            addRun((row * resolution_ + first) * 6, cells * 6);
        }
    }
}

void WaterGrid::findVisibleTiles(const Matrix4x4& model, float waveReach,
                                 const float (&planes)[6][4]) {
    const int side = tiles_ + 1;
    corners_.resize(static_cast<std::size_t>(side * side));
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            // The grid's own vertex positions, so that tile edges fall on grid lines.
            const int ci = std::min(i * kTileCells, resolution_);
            const int cj = std::min(j * kTileCells, resolution_);
            const float u = static_cast<float>(ci) / static_cast<float>(resolution_);
            const float v = static_cast<float>(cj) / static_cast<float>(resolution_);
            corners_[static_cast<std::size_t>(j * side + i)] =
                model.multiplyPoint3x4({u - 0.5f, 0, v - 0.5f});
        }
    }
    const float reach = std::abs(waveReach);
    tileVisible_.assign(static_cast<std::size_t>(tiles_ * tiles_), 1);
    for (const auto& p : planes) {
        // The waves move points along world y: the highest a point reaches over this plane.
        const float lift = std::abs(p[1]) * reach;
        auto outside = [&](int i, int j) {
            const Vector3& c = corners_[static_cast<std::size_t>(j * side + i)];
            return p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] + lift < 0;
        };
        // A tile goes only when all four corners lie outside the same plane. Corners outside
        // different planes prove nothing, as the middle may still be in view, so such a tile
        // stays.
        for (int tz = 0; tz < tiles_; ++tz)
            for (int tx = 0; tx < tiles_; ++tx)
                if (outside(tx, tz) && outside(tx + 1, tz) && outside(tx, tz + 1) &&
                    outside(tx + 1, tz + 1))
                    tileVisible_[static_cast<std::size_t>(tz * tiles_ + tx)] = 0;
    }
}

void WaterGrid::addRun(int firstIndex, int indexCount) {
    indexCount_ += indexCount;
    // Runs also join across rows: at resolution 16, row 0 ends at index 96, where row 1 begins, so
    // a fully visible grid is a single run.
    if (!runs_.empty() && runs_.back().firstIndex + runs_.back().indexCount == firstIndex) {
        runs_.back().indexCount += indexCount;
        return;
    }
    runs_.push_back({firstIndex, indexCount});
}

}  // namespace eng
