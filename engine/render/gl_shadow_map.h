#pragma once
#include "engine/math/matrix4x4.h"

namespace eng {

/// The sun's depth picture for shadows: a square depth texture that shaders compare against.
class GlShadowMap {
  public:
    GlShadowMap() = default;
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    /// (Re)creates it at this side length; false if the driver refuses.
    bool ensure(int size);
    /// Binds it for drawing depth and clears it.
    void beginDraw() const;
    unsigned texture() const { return texture_; }
    int size() const { return size_; }

  private:
    unsigned fbo_ = 0;
    unsigned texture_ = 0;
    int size_ = 0;
};

}  // namespace eng
