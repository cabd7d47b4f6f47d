/*
 * Gathers interface quads and glyphs as triangles and draws them in batches. Between begin() and
 * end(), each image or text call picks its texture through useTexture(), which flushes the batch
 * when the texture changes, and then appends vertices. Depth testing is off, so later calls cover
 * earlier ones and the order of calls is the stacking order. Textures are held by pointer until
 * the flush, so they must live that long.
 */
#include "engine/render/gl_ui_painter.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/font.h"
#include "engine/render/gl_shader_sources.h"
#include "engine/render/gl_texture.h"
#include "engine/render/text_layout.h"

namespace eng {

GlUiPainter::GlUiPainter(GlContextToken context) : context_(std::move(context)) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // The vertex array records this layout, so flush() only has to bind it. Each vertex is eight
    // floats: position at 0, texture coordinates after two floats, colour after four, in step with
    // Vertex.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(4 * sizeof(float)));
    glBindVertexArray(0);
}

GlUiPainter::~GlUiPainter() {
    if (!glContextIsLive(context_)) return;
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

bool GlUiPainter::build(std::string& error) {
    return shader_.build(glsl::kUiVertex, glsl::kUiFragment, error);
}

void GlUiPainter::begin(int width, int height) {
    // At least 1, so the shader never gets a zero screen size.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    drawCalls_ = 0;
    textureUploads_ = 0;
    vertices_.clear();
    current_ = nullptr;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5
    // = 0.75, where GL_SRC_ALPHA would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    shader_.use();
    shader_.set("uScreenSize", static_cast<float>(width_), static_cast<float>(height_));
    shader_.set("uTexture", 0);
}

void GlUiPainter::end() {
    flush();
    // Depth writes must come back on, or a later depth clear would do nothing. Depth testing and
    // face culling stay off until the caller enables them.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlUiPainter::useTexture(const Texture& texture) {
    if (current_ == &texture) return;
    // Flushes before current_ changes, because the gathered vertices belong to the old texture.
    flush();
    current_ = &texture;
}

void GlUiPainter::flush() {
    if (vertices_.empty() || !current_) return;
    bool uploaded = false;
    GlTexture& gpu = GlTexture::prepare(*current_, context_, uploaded);
    if (uploaded) textureUploads_++;
    shader_.use();
    glActiveTexture(GL_TEXTURE0);
    // prepare() binds the texture only when it uploads, so it is bound here in either case.
    glBindTexture(GL_TEXTURE_2D, gpu.id());
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Fresh storage for each batch lets the driver keep the old data for draws still under way.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    drawCalls_++;
    vertices_.clear();
}

void GlUiPainter::quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                       float v1, const Color& c) {
    Vertex a{x0, y0, u0, v0, c.r, c.g, c.b, c.a};
    Vertex b{x1, y0, u1, v0, c.r, c.g, c.b, c.a};
    Vertex d{x1, y1, u1, v1, c.r, c.g, c.b, c.a};
    Vertex e{x0, y1, u0, v1, c.r, c.g, c.b, c.a};
    // Two triangles share the diagonal from a (top left) to d (bottom right).
    vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
}

void GlUiPainter::image(const ScreenRect& rect, const Color& color, const Texture* texture,
                        FillMethod fill, float fillAmount) {
    // Leaves before useTexture(), so an invisible image does not split a batch.
    if (rect.width <= 0 || rect.height <= 0 || color.a <= 0) return;
    // Without a texture the white one is used, which leaves the plain colour.
    useTexture(texture ? *texture : white_);
    appendImage(rect, color, fill, fillAmount);
}

void GlUiPainter::rotatedImage(const ScreenRect& rect, float angleDegrees, float pivotX,
                               float pivotY, const Color& color, const Texture* texture,
                               FillMethod fill, float fillAmount) {
    if (rect.width <= 0 || rect.height <= 0 || color.a <= 0) return;
    useTexture(texture ? *texture : white_);
    // Taken after useTexture(), whose flush may empty the list. Vertices from here on belong to
    // this image, and the earlier ones must not turn.
    const std::size_t first = vertices_.size();
    appendImage(rect, color, fill, fillAmount);
    // Counter-clockwise as seen on the screen, whose y axis points down.
    const float radians = angleDegrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    for (std::size_t i = first; i < vertices_.size(); ++i) {
        float dx = vertices_[i].x - pivotX, dy = vertices_[i].y - pivotY;
        // At 90 degrees c is 0 and s is 1, so a point 10 to the right of the pivot (dx = 10, dy =
        // 0) ends 10 above it.
        vertices_[i].x = pivotX + dx * c + dy * s;
        vertices_[i].y = pivotY - dx * s + dy * c;
    }
}

void GlUiPainter::appendImage(const ScreenRect& rect, const Color& color, FillMethod fill,
                              float fillAmount) {
    float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    // Without a fill method the amount is ignored, so even 0 draws the whole image.
    if (fill == FillMethod::None) amount = 1;
    if (amount <= 0) return;
    const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
    // Texture coordinates: v = 1 is the image's top row.
    switch (fill) {
        case FillMethod::None:
            quad(x0, y0, x1, y1, 0, 1, 1, 0, color);
            break;
        case FillMethod::Horizontal:
            // Width and u are cut alike, so the image is uncovered and not squeezed: 0.25 of a 200
            // wide rectangle draws 50 pixels with u from 0 to 0.25.
            quad(x0, y0, x0 + rect.width * amount, y1, 0, 1, amount, 0, color);
            break;
        case FillMethod::Vertical:
            // Fills from the bottom up: the top edge moves down, and v there equals the amount.
            quad(x0, y1 - rect.height * amount, x1, y1, 0, amount, 1, 0, color);
            break;
        case FillMethod::Radial360:
            radial(rect, amount, color);
            break;
    }
}

void GlUiPainter::radial(const ScreenRect& rect, float amount, const Color& c) {
    if (amount >= 1) {
        quad(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height, 0, 1, 1, 0, c);
        return;
    }
    const float pi = std::numbers::pi_v<float>;
    const float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
    const float cx = rect.x + hw, cy = rect.y + hh;
    const float end = amount * 2 * pi;
    // Clockwise from the top: the boundary points at the start, each corner passed, the end.
    const float corner = std::atan2(hw, hh);
    // Angles stay in rising order. For a square the corners lie at 45, 135, 225 and 315 degrees,
    // so an amount of 0.25 gives 0, 45 and 90: two triangles. Without the corner points, the cut
    // shape would lose its corners.
    std::vector<float> angles{0};
    for (float a : {corner, pi - corner, pi + corner, 2 * pi - corner})
        if (a < end) angles.push_back(a);
    angles.push_back(end);
    auto boundary = [&](float angle) {
        // Angle 0 points straight up, as y grows downwards. The ray stops at the nearer of the
        // side and the top or bottom edge: in a 200 by 100 rectangle, 90 degrees gives tx = 100
        // and a huge ty, so it ends mid-way down the right edge. The 1e9 stands in where a ray
        // runs along an edge's direction and would divide by almost zero.
        float dx = std::sin(angle), dy = -std::cos(angle);
        float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e9f;
        float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e9f;
        float t = std::min(tx, ty);
        return Point{cx + dx * t, cy + dy * t};
    };
    // Texture coordinates follow from the position, so the image stays in place as the cut moves.
    auto vertex = [&](Point p) {
        return Vertex{
            p.x, p.y, (p.x - rect.x) / rect.width, 1 - (p.y - rect.y) / rect.height, c.r, c.g,
            c.b, c.a};
    };
    Vertex centre = vertex({cx, cy});
    // A fan: each pair of neighbouring angles makes one triangle with the centre.
    for (std::size_t i = 0; i + 1 < angles.size(); ++i)
        vertices_.insert(vertices_.end(),
                         {centre, vertex(boundary(angles[i])), vertex(boundary(angles[i + 1]))});
}

void GlUiPainter::text(const ScreenRect& rect, std::string_view utf8, float pixelSize,
                       const Color& color, TextAlign align) {
    outlinedText(rect, utf8, pixelSize, color, align, {});
}

void GlUiPainter::outlinedText(const ScreenRect& rect, std::string_view utf8, float pixelSize,
                               const Color& color, TextAlign align, const TextOutline& outline) {
    if (utf8.empty() || color.a <= 0 || pixelSize <= 0) return;
    Font& font = Font::system();
    if (!font.loaded()) return;
    // Laid out once; the outline is the same glyphs shifted round, drawn first.
    TextLayout::Result layout = TextLayout::layout(font, utf8, pixelSize, rect, align);
    if (outline.color.a > 0)
        for (ScreenOffset o : outline.offsets()) glyphs(layout, pixelSize, o, outline.color);
    glyphs(layout, pixelSize, {}, color);
}

void GlUiPainter::glyphs(const TextLayout::Result& layout, float pixelSize, ScreenOffset shift,
                         const Color& color) {
    useTexture(atlas_.texture());
    for (const TextLayout::PlacedGlyph& g : layout.glyphs) {
        const GlyphAtlas::Entry* e = placeOf(g, pixelSize);
        if (!e) {
            // Full: draw what uses the old atlas first, then start it afresh.
            flush();
            atlas_.reset();
            e = placeOf(g, pixelSize);
            // A glyph that finds no place even in the emptied atlas is left out, and the rest go
            // on.
            if (!e) continue;
        }
        // Glyphs without a picture need no quad, and the others already have their places from the
        // layout.
        if (e->width == 0 || e->height == 0) continue;
        float x0 = g.x + shift.x + static_cast<float>(e->bearingX);
        // bearingY counts upwards from g.y: with g.y = 100 and a bearing of 12, the top edge is at
        // 88.
        float y0 = g.y + shift.y - static_cast<float>(e->bearingY);
        quad(x0, y0, x0 + static_cast<float>(e->width), y0 + static_cast<float>(e->height), e->u0,
             e->v1, e->u1, e->v0, color);
    }
}

const GlyphAtlas::Entry* GlUiPainter::placeOf(const TextLayout::PlacedGlyph& g, float pixelSize) {
    // A shaped glyph is known by its index in its own font, so the index must be looked up there.
    // Others go by codepoint in the system font, which the text was laid out with.
    if (g.shapedFont) return atlas_.findIndexed(*g.shapedFont, g.glyphIndex, pixelSize);
    return atlas_.find(Font::system(), g.codepoint, pixelSize);
}

float GlUiPainter::measureText(std::string_view utf8, float pixelSize) {
    return TextLayout::measure(Font::system(), utf8, pixelSize);
}

}  // namespace eng
