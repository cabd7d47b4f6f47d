#pragma once
#include <cstdint>

#include "engine/render/gl_context_token.h"
#include "engine/render/gpu_resource.h"

namespace eng {

class Texture;

/// A texture's copy on the graphics card, with mipmaps.
class GlTexture : public GpuResource {
  public:
    explicit GlTexture(GlContextWatch context);
    ~GlTexture() override;
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    bool madeBy(const void* backend) const override { return glContextIsLive(context_, backend); }
    /// Copies the pixels, bottom row first, so that texture coordinate (0, 0) is the image's
    /// lower left corner.
    void upload(const Texture& texture);
    std::uint64_t uploadedVersion() const { return version_; }
    /// The texture's copy made by the renderer with this context token, made or refreshed if
    /// missing or out of date (then uploaded is set to true).
    static GlTexture& prepare(const Texture& texture, const GlContextToken& context,
                              bool& uploaded);
    unsigned id() const { return id_; }

  private:
    GlContextWatch context_;
    unsigned id_ = 0;
    std::uint64_t version_ = 0;
};

}  // namespace eng
