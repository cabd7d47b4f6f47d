#pragma once

namespace eng {

class Mesh;

/// Orders a mesh's triangles and vertices for drawing: triangles that share vertices come
/// together, so that a vertex shaded once is reused from the graphics card's cache, and
/// vertices come in the order the triangles first use them.
class MeshOptimizer {
  public:
    static void reorderForDrawing(Mesh& mesh);
};

}  // namespace eng
