#pragma once
#include <string>
#include <vector>

#include "engine/render/frame_data.h"
#include "engine/render/texture.h"

namespace eng {

class UiPainter;

/// What the last frame cost: for tests and the benchmark.
struct RenderStats {
    int frames = 0;
    int cameras = 0;
    int drawCalls = 0;
    int meshesDrawn = 0;
    int triangles = 0;
    int particles = 0;
    /// Meshes and textures copied to the graphics card in the frame (only when changed).
    int meshUploads = 0;
    int textureUploads = 0;
    /// Vertices copied in the frame: all of a replaced mesh's, the changed ones of a mesh
    /// edited in place.
    int uploadedVertices = 0;
    /// Meshes skipped because they are broken (see Mesh::problem).
    int brokenMeshes = 0;
    /// Graphics errors seen in the frame (0 when all is well); they are looked for every frame
    /// only when the render system checks each frame (see RenderSystem::setCheckingErrors).
    int errors = 0;
};

/// Draws frames. The window's renderer draws with OpenGL; the null back-end draws nothing but
/// keeps the same bookkeeping, so that everything runs headless.
class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    /// Size of the picture in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    /// Draws the 3D part of a frame: every camera of the frame data in order.
    virtual void drawScene(const FrameData& frame, RenderStats& stats) = 0;
    /// The painter for the interface, valid between beginUi and endUi.
    virtual UiPainter& painter() = 0;
    virtual void beginUi() = 0;
    virtual void endUi() = 0;
    /// Shows the finished frame (swaps the window's buffers).
    virtual void present() = 0;
    /// The last finished frame (with its interface) as an image, rows from the top; false
    /// with a reason when there is none.
    virtual bool readFrame(Texture& out, std::string& error) = 0;
    /// True when it draws real pixels (a window).
    virtual bool drawsPixels() const = 0;
    /// How many graphics errors were raised since the last call (asking the driver costs a
    /// round trip, so it is done at most once a frame).
    virtual int takeErrors() { return 0; }
};

}  // namespace eng
