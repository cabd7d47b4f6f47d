/*
 * Keeps a graphics card copy of a Texture in step with its pixels. prepare() takes the copy stored
 * on the Texture itself, replaces it if it is missing or belongs to another context, and runs
 * upload() when the version numbers differ. The GL context must be current for this.
 */
#include "engine/render/gl_texture.h"

#include <epoxy/gl.h>

#include <cstring>
#include <vector>

#include "engine/render/texture.h"

namespace eng {

GlTexture::GlTexture(GlContextWatch context) : context_(std::move(context)) {
    glGenTextures(1, &id_);
}

GlTexture::~GlTexture() {
    // The Texture owns this copy and may outlive the context, after which the id means nothing.
    if (glContextIsLive(context_)) glDeleteTextures(1, &id_);
}

GlTexture& GlTexture::prepare(const Texture& texture, const GlContextToken& context,
                              bool& uploaded) {
    auto* resource = dynamic_cast<GlTexture*>(texture.gpuResource());
    if (!resource || !resource->madeBy(context.get())) {
        texture.setGpuResource(std::make_unique<GlTexture>(context));
        resource = static_cast<GlTexture*>(texture.gpuResource());
        // Version 0 could match a new texture's own version, while one more than the current
        // version cannot.
        resource->version_ = texture.version() + 1;  // forces the first upload
    }
    uploaded = resource->version_ != texture.version();
    if (uploaded) resource->upload(texture);
    return *resource;
}

void GlTexture::upload(const Texture& texture) {
    version_ = texture.version();
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int w = texture.width(), h = texture.height();
    // An empty image becomes one white pixel, so a tint shows unchanged. The default minifying
    // filter needs mipmaps, hence GL_NEAREST.
    if (w == 0 || h == 0) {
        const std::uint8_t white[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        return;
    }
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    std::vector<std::uint8_t> flipped(texture.pixels().size());
    // GL takes the first row as the bottom one: with h = 3, row 0 goes to row 2.
    for (int y = 0; y < h; ++y)
        std::memcpy(&flipped[static_cast<std::size_t>(h - 1 - y) * row],
                    &texture.pixels()[static_cast<std::size_t>(y) * row], row);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    bool point = texture.filter == TextureFilter::Point;
    // GL_NEAREST reads only the base level, so point-filtered textures need no mipmaps.
    if (!point) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    point ? GL_NEAREST : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    GLint wrap = texture.wrap == TextureWrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // The card holds the picture now; a texture from a file can read it again if asked.
    texture.releasePixels();
}

}  // namespace eng
