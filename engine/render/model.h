#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace eng {

/// A model read from a glTF binary file (.glb under content/): meshes with their materials,
/// placed by a tree of named nodes. Everything is kept as it is in memory, in the game's axes
/// (x right, y up, z forward; clockwise front faces) and the file's units; the renderer
/// uploads the meshes when it first draws them, so a model loads headless too.
class Model {
  public:
    /// One mesh of a node with its material (a glTF primitive).
    struct Part {
        std::shared_ptr<Mesh> mesh;
        Material material;
    };
    /// Parents come before their children in the node list.
    struct Node {
        std::string name;
        int parent = -1;
        /// Relative to the parent (to the model for a root).
        Matrix4x4 local = Matrix4x4::identity();
        /// Indices into parts().
        std::vector<int> parts;
    };

    /// Reads a .glb file; nullptr with the reason for a missing, damaged or unusable file.
    static std::shared_ptr<Model> load(const std::filesystem::path& file, std::string& error);

    const std::vector<Node>& nodes() const { return nodes_; }
    const std::vector<Part>& parts() const { return parts_; }
    /// Index of the first node with this name, -1 when there is none.
    int find(std::string_view name) const;
    /// The node's matrix relative to the model.
    Matrix4x4 modelMatrix(int node) const;
    /// True when node is ancestor or hangs below it.
    bool isUnder(int node, int ancestor) const;
    int triangleCount() const;

    // For the reader.
    int addNode(Node node);
    int addPart(Part part);

  private:
    std::vector<Node> nodes_;
    std::vector<Part> parts_;
};

}  // namespace eng
