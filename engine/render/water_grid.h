#pragma once
#include <vector>

#include "engine/math/matrix4x4.h"

namespace eng {

/// The part of a sheet of water that a view can see. The sheet is the grid of
/// MeshGenerator::plane (cells row by row, two triangles each), split into square tiles of
/// kTileCells cells a side; a tile whose box, raised and lowered by the reach of the waves, lies
/// wholly outside one of the view's planes is left out. What is left is given as runs of the
/// grid's triangle indices, in their order in the grid, so that drawing them draws the same
/// triangles in the same order as the whole grid, less the unseen ones.
class WaterGrid {
  public:
    static constexpr int kTileCells = 8;
    /// A run of triangle indices.
    struct Run {
        int firstIndex = 0;
        int indexCount = 0;
        bool operator==(const Run&) const = default;
    };

    /// Finds the runs for a grid of resolution x resolution cells on the unit square at y = 0
    /// (x and z from -0.5 to 0.5) drawn with model, whose waves move it up and down by at most
    /// waveReach world units. planes are the view's planes in world space, (a, b, c, d) with
    /// the inside where a x + b y + c z + d >= 0.
    void cull(const Matrix4x4& model, int resolution, float waveReach, const float (&planes)[6][4]);
    const std::vector<Run>& runs() const { return runs_; }
    /// Indices in all the runs.
    int indexCount() const { return indexCount_; }

  private:
    void findVisibleTiles(const Matrix4x4& model, float waveReach, const float (&planes)[6][4]);
    void addRun(int firstIndex, int indexCount);

    int resolution_ = 0;
    int tiles_ = 0;
    std::vector<Vector3> corners_;   // (tiles_ + 1)^2 tile corners in world space
    std::vector<char> tileVisible_;  // tiles_^2, row by row
    std::vector<Run> runs_;
    int indexCount_ = 0;
};

}  // namespace eng
