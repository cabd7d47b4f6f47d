/*
 * Holds a model as two flat lists, nodes and parts, and answers questions about the node tree by
 * walking parent indices up to -1. Loading by content path is registered with the asset loaders at
 * start-up and goes through Model::load to the glTF reader, which fills the lists with addNode and
 * addPart.
 */
#include "engine/render/model.h"

#include "engine/platform/resources.h"
#include "engine/render/gltf_reader.h"
#include "engine/serialize/asset_ref.h"

namespace eng {

namespace {

// Scene files name models by their path under content/.
std::shared_ptr<void> loadContentModel(const std::string& path, std::string& error) {
    std::filesystem::path file = Resources::path(path);
    if (file.empty()) {
        error = "model path '" + path + "' is not inside the content folder";
        return nullptr;
    }
    return Model::load(file, error);
}

// The initialiser runs for its side effect; the bool only gives it a variable to hang on.
[[maybe_unused]] const bool registered = [] {
    AssetLoaders::add(typeid(Model), loadContentModel);
    return true;
}();

}  // namespace

std::shared_ptr<Model> Model::load(const std::filesystem::path& file, std::string& error) {
    return GltfReader::read(file, error);
}

int Model::find(std::string_view name) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].name == name) return static_cast<int>(i);
    return -1;
}

Matrix4x4 Model::modelMatrix(int node) const {
    Matrix4x4 m = Matrix4x4::identity();
    // Parents multiply from the left: for root R, child A and grandchild B the result is R * A *
    // B. A node of -1 gives the identity.
    for (int n = node; n >= 0; n = nodes_[n].parent) m = nodes_[n].local * m;
    return m;
}

bool Model::isUnder(int node, int ancestor) const {
    for (int n = node; n >= 0; n = nodes_[n].parent)
        if (n == ancestor) return true;
    return false;
}

int Model::triangleCount() const {
    int count = 0;
    for (const Part& part : parts_) count += part.mesh->triangleCount();
    return count;
}

int Model::addNode(Node node) {
    nodes_.push_back(std::move(node));
    return static_cast<int>(nodes_.size()) - 1;
}

int Model::addPart(Part part) {
    parts_.push_back(std::move(part));
    return static_cast<int>(parts_.size()) - 1;
}

}  // namespace eng
