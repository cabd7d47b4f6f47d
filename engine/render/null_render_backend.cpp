/*
 * Stands in for a drawing back-end by doing its bookkeeping without pixels. drawScene() walks the
 * frame's items once per camera, takes changed meshes as uploaded and adds to the caller's
 * statistics, while interface calls go to a recording painter. The camera order is kept until the
 * next drawScene().
 */
#include "engine/render/null_render_backend.h"

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"

namespace eng {

NullRenderBackend::NullRenderBackend(int width, int height)
    : width_(width),
      height_(height),
      painter_(static_cast<float>(width), static_cast<float>(height)) {}

void NullRenderBackend::drawScene(const FrameData& frame, RenderStats& stats) {
    cameraOrder_.clear();
    for (const CameraItem& camera : frame.cameras) {
        cameraOrder_.push_back(camera.camera);
        for (const DrawItem& item : frame.items) {
            // Like the window's renderer: a mesh is checked when it changed, and a broken one
            // stays unuploaded (and undrawn) until it is fixed.
            if (item.mesh->dirty()) {
                // problem() is asked only when the mesh needs a check; other dirty meshes go
                // straight to the upload count.
                if (item.mesh->needsCheck() && !item.mesh->problem().empty()) {
                    stats.brokenMeshes++;
                    continue;
                }
                stats.uploadedVertices += item.mesh->needsFullUpload()
                                              ? item.mesh->vertexCount()
                                              : item.mesh->changedVertexCount();
                item.mesh->markUploaded();
                stats.meshUploads++;
            }
            // Counted per camera: 2 cameras and 10 sound meshes add 20 draw calls. Broken meshes
            // never get here. Particles are counted per camera too.
            stats.drawCalls++;
            stats.meshesDrawn++;
            stats.triangles += item.mesh->triangleCount();
        }
        for (const ParticleItem& p : frame.particles) stats.particles += p.system->particleCount();
    }
}

// Always fails and leaves the texture untouched, so callers must handle false.
bool NullRenderBackend::readFrame(Texture&, std::string& error) {
    error = "no frame is drawn without a window (headless)";
    return false;
}

}  // namespace eng
