#pragma once
#include <string>
#include <vector>

#include "engine/render/gl_context_token.h"
#include "engine/render/gl_shader.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture.h"
#include "engine/render/ui_painter.h"

namespace eng {

/// Draws the interface with OpenGL: textured, tinted quads (and cut shapes for fill amounts)
/// gathered into as few draw calls as texture changes allow, and text (outlined where asked)
/// from a glyph atlas of the system's DejaVu Sans.
class GlUiPainter : public UiPainter {
  public:
    explicit GlUiPainter(GlContextToken context);
    ~GlUiPainter() override;
    GlUiPainter(const GlUiPainter&) = delete;
    GlUiPainter& operator=(const GlUiPainter&) = delete;

    /// False with the reason if its shader did not build.
    bool build(std::string& error);
    /// Starts a frame's interface on the bound framebuffer of this size.
    void begin(int width, int height);
    /// Draws what is still gathered.
    void end();

    float screenWidth() const override { return static_cast<float>(width_); }
    float screenHeight() const override { return static_cast<float>(height_); }
    void image(const ScreenRect& rect, const Color& color, const Texture* texture, FillMethod fill,
               float fillAmount) override;
    void text(const ScreenRect& rect, std::string_view utf8, float pixelSize, const Color& color,
              TextAlign align) override;
    void outlinedText(const ScreenRect& rect, std::string_view utf8, float pixelSize,
                      const Color& color, TextAlign align, const TextOutline& outline) override;
    float measureText(std::string_view utf8, float pixelSize) override;
    void rotatedImage(const ScreenRect& rect, float angleDegrees, float pivotX, float pivotY,
                      const Color& color, const Texture* texture, FillMethod fill,
                      float fillAmount) override;

    /// Draw calls and texture uploads since begin().
    int drawCalls() const { return drawCalls_; }
    int textureUploads() const { return textureUploads_; }

  private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    struct Point {
        float x, y;
    };

    void useTexture(const Texture& texture);
    void appendImage(const ScreenRect& rect, const Color& color, FillMethod fill, float fillAmount);
    void quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              const Color& c);
    void radial(const ScreenRect& rect, float amount, const Color& c);
    /// The quads of laid-out glyphs, shifted by some pixels.
    const GlyphAtlas::Entry* placeOf(const TextLayout::PlacedGlyph& g, float pixelSize);
    void glyphs(const TextLayout::Result& layout, float pixelSize, ScreenOffset shift,
                const Color& color);
    void flush();

    GlContextToken context_;
    GlShader shader_;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    int width_ = 1, height_ = 1;
    std::vector<Vertex> vertices_;
    const Texture* current_ = nullptr;
    Texture white_{1, 1, Color::white()};
    GlyphAtlas atlas_;
    int drawCalls_ = 0;
    int textureUploads_ = 0;
};

}  // namespace eng
