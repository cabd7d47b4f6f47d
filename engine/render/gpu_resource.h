#pragma once

namespace eng {

/// What a drawing back-end keeps on the graphics card for a mesh or a texture (buffers, texture
/// names). The asset owns it, so it goes away with the asset; the back-end that made it knows
/// how to free it, and frees nothing once that back-end is gone.
class GpuResource {
  public:
    virtual ~GpuResource() = default;
    /// True when this back-end instance (still alive) made it; another back-end makes its own.
    virtual bool madeBy(const void* backend) const = 0;
};

}  // namespace eng
