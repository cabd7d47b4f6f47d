#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/matrix4x4.h"
#include "engine/render/model.h"
#include "engine/serialize/asset_ref.h"

namespace eng {

/// Draws a model (a .glb under content/) at its object, each mesh with the model's material:
/// { "type": "ModelRenderer", "model": "models/bike.glb", "scale": 4 }. A model's moving parts
/// can hang on objects of their own: "node" draws only that node and what hangs below it,
/// with the node's origin and axes at the object's, and "hide" leaves nodes (and what hangs
/// below them) out, for the objects that draw them.
class ModelRenderer : public Component {
  public:
    /// One mesh to draw and where, relative to the object.
    struct Piece {
        const Model::Part* part;
        Matrix4x4 matrix;
    };

    AssetRef<Model> model;
    /// The node to draw with what hangs below it; empty for the whole model.
    std::string node;
    /// Nodes left out, with what hangs below them.
    std::vector<std::string> hide;
    /// World units per unit of the file.
    float scale = 1;
    bool castShadows = true;
    bool receiveShadows = true;

    /// The meshes to draw now, worked out again when a field changed.
    const std::vector<Piece>& pieces();

    void reflect(FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    bool hidden(int node) const;
    void build();

    std::vector<Piece> pieces_;
    // The fields pieces_ was built from.
    const Model* builtModel_ = nullptr;
    std::string builtNode_;
    std::vector<std::string> builtHide_;
    float builtScale_ = 0;
};

}  // namespace eng
