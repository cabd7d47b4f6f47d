#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/render/frame_data.h"
#include "engine/render/render_backend.h"

namespace eng {

class Camera;
class Light;
class MeshRenderer;
class ModelRenderer;
class ParticleSystem;
class RenderSettings;
class Transform;
class UiPainter;
class Water;

/// Draws every frame after the after-update callbacks: each enabled camera in depth order,
/// then the interface through the painter. It starts with the null back-end, which draws
/// nothing and keeps the same state (headless runs and tests); the window installs the OpenGL
/// renderer with setBackend.
class RenderSystem : public EngineSystem {
  public:
    /// Gives the pose to draw a transform at (true), or false to draw it where it is. The
    /// physics wires this to draw rigid bodies between two steps for smooth slow motion.
    using PoseProvider = std::function<bool(const Transform&, Vector3&, Quaternion&)>;
    /// Draws the interface of a frame; called in the order added, after the 3D scene.
    using UiPass = std::function<void(UiPainter&)>;

    RenderSystem();
    ~RenderSystem() override;

    /// The render system of the running engine (created on first use).
    static RenderSystem& current();

    void setBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *backend_; }
    /// The painter the interface draws with (a recording painter headless).
    UiPainter& painter() { return backend_->painter(); }

    /// Adds an interface pass; returns an id for removeUiPass.
    int addUiPass(UiPass pass);
    void removeUiPass(int id);

    void setPoseProvider(PoseProvider provider) { poseProvider_ = std::move(provider); }

    /// Writes the last drawn frame (scene and interface) as a PNG file; false with a reason
    /// (headless there is no frame).
    bool saveScreenshot(const std::filesystem::path& file, std::string& error);
    bool saveScreenshot(const std::filesystem::path& file);

    /// Draws one frame now (the engine calls this after the after-update callbacks).
    void render() override;
    /// Headless runs turn drawing off: nothing is gathered or drawn, and the frame costs less.
    void setDrawing(bool on) { drawing_ = on; }
    bool drawing() const { return drawing_; }
    /// What the last frame drew.
    const RenderStats& stats() const { return stats_; }
    /// Asks the back-end for graphics errors at the end of every frame (on in debug builds:
    /// each check waits for the driver). Otherwise checkErrors asks when called.
    void setCheckingErrors(bool on) { checkingErrors_ = on; }
    bool checkingErrors() const { return checkingErrors_; }
    /// Adds the graphics errors raised since the last check to the last frame's count and
    /// returns that count.
    int checkErrors();
    /// The frame data the last frame was drawn from.
    const FrameData& lastFrame() const { return frame_; }

    /// Enabled cameras in drawing order.
    std::vector<Camera*> cameras() const;
    /// The world matrix a transform is drawn with this frame (with the pose provider).
    Matrix4x4 drawMatrix(const Transform& transform) const;

    // Components that draw sign in while enabled and active.
    void enroll(Camera& c);
    void enroll(Light& c);
    void enroll(MeshRenderer& c);
    void enroll(ModelRenderer& c);
    void enroll(ParticleSystem& c);
    void enroll(Water& c);
    void enroll(RenderSettings& c);
    void withdraw(const Camera& c);
    void withdraw(const Light& c);
    void withdraw(const MeshRenderer& c);
    void withdraw(const ModelRenderer& c);
    void withdraw(const ParticleSystem& c);
    void withdraw(const Water& c);
    void withdraw(const RenderSettings& c);
    /// The first enabled RenderSettings, or nullptr.
    const RenderSettings* renderSettings();
    /// Signs a component in with the running engine's render system, if there is an engine.
    template <class T>
    static void enrollCurrent(T& c);
    template <class T>
    static void withdrawCurrent(const T& c);

  private:
    void gather();
    void gatherCameras();
    void gatherItems();
    void gatherLights();
    void sortedCameras(std::vector<Camera*>& out) const;

    std::unique_ptr<RenderBackend> backend_;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Light>> lights_;
    std::vector<Ref<MeshRenderer>> renderers_;
    std::vector<Ref<ModelRenderer>> models_;
    std::vector<Ref<ParticleSystem>> particles_;
    std::vector<Ref<Water>> waters_;
    std::vector<Ref<RenderSettings>> settings_;
    std::vector<std::pair<int, UiPass>> uiPasses_;
    // Reused every frame, so that drawing allocates nothing once it has run a while.
    std::vector<std::pair<int, UiPass>> runningPasses_;
    std::vector<Camera*> frameCameras_;
    int nextUiPassId_ = 1;
    PoseProvider poseProvider_;
    FrameData frame_;
    RenderStats stats_;
    struct CachedMatrix {
        Matrix4x4 matrix;
        /// The gather it was worked out in; older ones are stale.
        std::uint64_t gather = 0;
    };
    mutable std::unordered_map<const Transform*, CachedMatrix> matrixCache_;
    mutable std::size_t matricesLastGather_ = 0;
    std::uint64_t gathers_ = 0;
    bool cachingMatrices_ = false;
    bool drawing_ = true;
#ifdef NDEBUG
    bool checkingErrors_ = false;
#else
    bool checkingErrors_ = true;
#endif
};

}  // namespace eng

#include "engine/core/engine.h"

namespace eng {
template <class T>
void RenderSystem::enrollCurrent(T& c) {
    if (Engine::exists()) Engine::current().system<RenderSystem>().enroll(c);
}
template <class T>
void RenderSystem::withdrawCurrent(const T& c) {
    if (!Engine::exists()) return;
    if (RenderSystem* system = Engine::current().findSystem<RenderSystem>()) system->withdraw(c);
}
}  // namespace eng
