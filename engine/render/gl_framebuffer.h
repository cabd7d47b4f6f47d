#pragma once

namespace eng {

/// An off-screen picture to draw into: a colour buffer and optionally a depth buffer, either
/// multisampled (anti-aliasing; resolved by blitting) or a colour texture that later passes
/// can read.
class GlFramebuffer {
  public:
    GlFramebuffer() = default;
    ~GlFramebuffer();
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    /// (Re)creates the buffers when the size or sample count changed; samples 1 gives a
    /// readable colour texture. False if the driver refuses the combination.
    bool ensure(int width, int height, int samples, bool depth);
    void bind() const;
    void release();

    unsigned id() const { return fbo_; }
    /// The colour texture (single-sample buffers only).
    unsigned colorTexture() const { return colorTexture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }
    bool valid() const { return fbo_ != 0; }

  private:
    unsigned fbo_ = 0;
    unsigned colorTexture_ = 0;
    unsigned colorBuffer_ = 0;
    unsigned depthBuffer_ = 0;
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
    bool depth_ = false;
};

}  // namespace eng
