#pragma once
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/render/gl_context_token.h"
#include "engine/render/gl_framebuffer.h"
#include "engine/render/gl_shader.h"
#include "engine/render/gl_shadow_map.h"
#include "engine/render/gl_ui_painter.h"
#include "engine/render/material.h"
#include "engine/render/render_backend.h"
#include "engine/render/water_grid.h"

namespace eng {

class GlMesh;
class Window;

/// The OpenGL 3.3 back-end of the window. Each camera draws into an off-screen picture
/// (multisampled when the quality level asks for anti-aliasing): the sky or its background,
/// the sun's shadow map, opaque meshes in instanced batches, water, blended meshes back to
/// front, particles, then its blur if it has one. The interface is drawn on top, and the
/// finished picture is copied to the window and kept for screenshots.
class GlRenderer : public RenderBackend {
  public:
    /// A renderer for the window's current context; nullptr and the reason on failure.
    static std::unique_ptr<GlRenderer> create(Window& window, std::string& error);
    ~GlRenderer() override;

    int width() const override;
    int height() const override;
    void drawScene(const FrameData& frame, RenderStats& stats) override;
    UiPainter& painter() override { return *painter_; }
    void beginUi() override;
    void endUi() override;
    void present() override;
    bool readFrame(Texture& out, std::string& error) override;
    bool drawsPixels() const override { return true; }
    int takeErrors() override;

  private:
    struct Batch {
        GlMesh* mesh;
        const Texture* texture;
        const Texture* normalMap;
        bool doubleSided;
        RenderMode mode;
        int first;
        int count;
        int indexCount;
        /// The largest bounding radius of its instances, for the order of opaque batches.
        float radius = 0;
    };
    struct OpaqueEntry {
        const DrawItem* item;
        float distance;
        float radius;
    };
    struct Sun {
        Vector3 direction{0.3f, -0.8f, 0.5f};
        Color color = Color::clear();
        bool shadows = false;
    };
    struct View {
        const CameraItem* camera;
        Matrix4x4 viewProjection;
        float planes[6][4];
    };

    explicit GlRenderer(Window& window);
    bool build(std::string& error);

    void prepareMeshes(const FrameData& frame, RenderStats& stats);
    GlMesh* meshOf(const Mesh& mesh, RenderStats& stats);
    GlMesh* uploadedMeshOf(const Mesh& mesh) const;
    unsigned textureOf(const Texture& texture, RenderStats& stats);
    Sun findSun(const FrameData& frame) const;
    View makeView(const CameraItem& camera) const;
    bool visible(const View& view, const DrawItem& item) const;

    void drawCamera(const CameraItem& camera, const FrameData& frame, RenderStats& stats);
    void drawShadowMap(const CameraItem& camera, const FrameData& frame, RenderStats& stats);
    void clearFor(const View& view);
    void drawSky(const View& view, const FrameData& frame);
    void drawOpaque(const View& view, const FrameData& frame, RenderStats& stats);
    void drawWater(const View& view, const FrameData& frame, RenderStats& stats);
    void drawBlended(const View& view, const FrameData& frame, RenderStats& stats);
    void drawParticles(const View& view, const FrameData& frame, RenderStats& stats);
    void blurFrame(const CameraItem& camera);
    void resolveScene();
    void copyFrameIntoScene();

    void setEnvironment(GlShader& shader, const View& view, const FrameData& frame);
    /// The lit mesh program for this view's lamps and shadows, in use with its uniforms set;
    /// nullptr if the driver could not build it.
    GlShader* useLitShader(const View& view, const FrameData& frame);
    bool buildMeshShader(int variant, std::string& error);
    /// The lit mesh program of this variant, built on first use (a scene without lamps never
    /// compiles the lamp variants); nullptr if it does not build, which is logged once.
    GlShader* meshShader(int variant);
    void appendInstance(const Matrix4x4& model, const Material& material, bool receiveShadows);
    void uploadInstances();
    /// One instanced draw, culling back faces unless the batch is double-sided.
    void drawBatch(const Batch& batch);
    void drawBatches(GlShader& shader, const std::vector<Batch>& batches, bool blended,
                     RenderStats& stats);
    /// Fills batches_ and the instance data with these items, in their order.
    void makeBatches(const std::vector<const DrawItem*>& items);

    Window& window_;
    GlContextToken context_;
    /// Lit mesh programs by (lamps ? 1 : 0) | (shadows ? 2 : 0).
    static constexpr int kMeshVariants = 4;
    GlShader meshShaders_[kMeshVariants];
    bool meshShaderTried_[kMeshVariants] = {};
    GlShader shadowShader_, skyShader_, waterShader_, particleShader_, blurShader_, edgeShader_;
    std::unique_ptr<GlUiPainter> painter_;
    GlFramebuffer& frameTarget() { return frames_[currentFrame_]; }
    const GlFramebuffer& frameTarget() const { return frames_[currentFrame_]; }
    void smoothEdges();

    // The scene's picture (with depth) and the one edge smoothing draws into (colour only),
    // which is then the frame until the next scene is drawn.
    GlFramebuffer frames_[2];
    int currentFrame_ = 0;
    GlFramebuffer msaaTarget_, blurTargets_[2];
    GlShadowMap shadowMap_;
    unsigned emptyVao_ = 0;
    unsigned instanceBuffer_ = 0;
    unsigned particleVao_ = 0, particleQuad_ = 0, particleBuffer_ = 0;
    std::vector<float> instances_;
    std::vector<float> particleData_;
    // Lists rebuilt for every camera, kept so that their memory is reused.
    std::vector<OpaqueEntry> opaque_;
    std::vector<std::pair<float, const DrawItem*>> blended_;
    std::vector<const DrawItem*> items_;
    std::vector<Batch> batches_;
    std::vector<const LightItem*> lamps_;
    std::shared_ptr<Mesh> waterMesh_;
    int waterResolution_ = 0;
    WaterGrid waterGrid_;
    std::vector<int> waterCounts_;
    std::vector<const void*> waterOffsets_;
    Sun sun_;
    bool shadowsOn_ = false;
    Matrix4x4 shadowMatrix_;
    float shadowTexel_ = 0;
    int samples_ = 1;
    int maxSamples_ = 1;
    bool sceneIsMultisampled_ = false;
    // With anti-aliasing the cameras draw into the multisampled picture, which is copied
    // into the frame picture (resolved) when needed; a blur changes the frame picture.
    bool sceneNewerThanFrame_ = false;
    bool frameNewerThanScene_ = false;
    bool hasFrame_ = false;
    std::unordered_set<const Mesh*> warnedMeshes_;
    bool warnedErrors_ = false;
};

}  // namespace eng
