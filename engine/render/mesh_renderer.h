#pragma once
#include "engine/core/component.h"
#include "engine/render/material.h"

namespace eng {

/// Draws the mesh of the object's MeshFilter (or Primitive) with a material.
class MeshRenderer : public Component {
  public:
    Material material;
    bool castShadows = true;
    bool receiveShadows = true;

    void reflect(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace eng
