#include "engine/render/mesh_filter.h"

#include "engine/serialize/component_registry.h"

namespace eng {

TJ_REGISTER_COMPONENT(MeshFilter);

}  // namespace eng
