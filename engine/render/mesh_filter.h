#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace eng {

/// Holds the mesh that the object's MeshRenderer draws.
class MeshFilter : public Component {
  public:
    /// The mesh, or nullptr when it holds none.
    virtual Mesh* mesh() { return mesh_.get(); }
    void setMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

  protected:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace eng
