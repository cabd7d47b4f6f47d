/*
 * Registers the MeshFilter component, whose methods are defined in its header.
 */
#include "engine/render/mesh_filter.h"

#include "engine/core/component_registry.h"

namespace eng {

TJ_REGISTER_COMPONENT(MeshFilter);

}  // namespace eng
