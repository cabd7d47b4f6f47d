/*
 * Turns a model and the component's fields into a flat list of pieces, a part plus its matrix
 * relative to the object. The list is built lazily: pieces() compares the current fields with the
 * copies kept by the last build() and rebuilds on a difference. Fields can therefore be changed
 * directly, with no call to announce it.
 */
#include "engine/render/model_renderer.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/render/render_system.h"
#include "engine/serialize/fields.h"

namespace eng {

TJ_REGISTER_COMPONENT(ModelRenderer);

void ModelRenderer::reflect(FieldVisitor& v) {
    TJ_FIELD(v, model);
    TJ_FIELD(v, node);
    TJ_FIELD(v, hide);
    TJ_FIELD(v, scale);
    TJ_FIELD(v, castShadows);
    TJ_FIELD(v, receiveShadows);
}

// A wrong node name is only reported here; drawing goes on without it.
void ModelRenderer::awake() {
    if (!model) return;
    std::vector<std::string> names = hide;
    if (!node.empty()) names.push_back(node);
    for (const std::string& name : names)
        if (model->find(name) < 0)
            Log::warning("ModelRenderer on " + gameObject().name() + ": " + model.path() +
                         " has no node \"" + name + "\"");
}

void ModelRenderer::onEnable() { RenderSystem::enrollCurrent(*this); }
void ModelRenderer::onDisable() { RenderSystem::withdrawCurrent(*this); }

const std::vector<ModelRenderer::Piece>& ModelRenderer::pieces() {
    if (builtModel_ != model.get() || builtNode_ != node || builtHide_ != hide ||
        builtScale_ != scale)
        build();
    return pieces_;
}

bool ModelRenderer::hidden(int index) const {
    for (const std::string& name : hide) {
        int hiddenNode = model->find(name);
        if (hiddenNode >= 0 && model->isUnder(index, hiddenNode)) return true;
    }
    return false;
}

void ModelRenderer::build() {
    // The copies are taken before the early returns, so a missing model or unknown node leaves an
    // empty list that is not rebuilt on the next call.
    builtModel_ = model.get();
    builtNode_ = node;
    builtHide_ = hide;
    builtScale_ = scale;
    pieces_.clear();
    if (!model) return;
    const int top = node.empty() ? -1 : model->find(node);
    if (!node.empty() && top < 0) return;
    // A drawn node's origin and axes are the object's: objects that carry a model's moving
    // parts stand where those parts' nodes stand in the model.
    Matrix4x4 origin =
        Matrix4x4::TRS(Vector3::zero(), Quaternion::identity(), Vector3::one() * scale);
    // Undoing the top node's own matrix cancels its place in the model: for the top node itself,
    // origin * modelMatrix(top) leaves just the scale.
    if (top >= 0) origin = origin * model->modelMatrix(top).inverse();
    const auto& nodes = model->nodes();
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
        if (nodes[i].parts.empty() || (top >= 0 && !model->isUnder(i, top)) || hidden(i)) continue;
        const Matrix4x4 matrix = origin * model->modelMatrix(i);
        // Pieces point into the model's part list and do not own the parts.
        for (int part : nodes[i].parts) pieces_.push_back({&model->parts()[part], matrix});
    }
}

}  // namespace eng
