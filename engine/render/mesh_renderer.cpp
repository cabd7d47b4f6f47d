/*
 * Registers a component that puts itself in the current render system's list while enabled and
 * finds its mesh source through a cached lookup keyed on the global structure version.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_system.h"
#include "engine/serialize/fields.h"

namespace eng {

TJ_REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::reflect(FieldVisitor& v) {
    TJ_FIELD(v, material);
    TJ_FIELD(v, castShadows);
    TJ_FIELD(v, receiveShadows);
}

void MeshRenderer::onEnable() { RenderSystem::enrollCurrent(*this); }
void MeshRenderer::onDisable() { RenderSystem::withdrawCurrent(*this); }

MeshFilter* MeshRenderer::meshFilter() const {
    const std::uint64_t version = GameObject::structureVersion();
    // A null result is cached as well, so an object without a filter is not searched again until
    // the version moves.
    if (filterVersion_ != version) {
        filter_ = getComponent<MeshFilter>();
        filterVersion_ = version;
    }
    return filter_;
}

}  // namespace eng
