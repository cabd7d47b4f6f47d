#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace eng {

class MeshFilter;

/// Draws the mesh of the object's MeshFilter (or Primitive) with a material.
class MeshRenderer : public Component {
  public:
    Material material;
    bool castShadows = true;
    bool receiveShadows = true;

    void reflect(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    /// The object's MeshFilter, looked up again only after the components of some object
    /// changed.
    MeshFilter* meshFilter() const;

  private:
    mutable MeshFilter* filter_ = nullptr;
    mutable std::uint64_t filterVersion_ = 0;  // the structure version filter_ was found at
};

}  // namespace eng
