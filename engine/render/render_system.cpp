/*
 * Turns the enrolled components into one frame of plain data, has the back-end draw it, and then
 * runs the interface passes over it. Components sign in and out through enroll and withdraw, and
 * the gather methods walk those lists to fill frame_. Their world matrices come from drawMatrix,
 * which shares its results through a cache while a gather runs. The statistics and frame_ stay
 * readable until the next drawn frame replaces them.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/log.h"
#include "engine/render/blur_effect.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_renderer.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/particle_system.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/water.h"
#include "engine/time/time.h"

namespace eng {

namespace {

// A component that signs in twice keeps its first place and is drawn once. The order of the list
// matters: it settles ties between cameras and which settings win.
template <class T>
void addOnce(std::vector<Ref<T>>& list, T& c) {
    for (const Ref<T>& r : list)
        if (r.get() == &c) return;
    list.emplace_back(&c);
}

// Clears out references whose component is gone on the same pass.
template <class T>
void removeFrom(std::vector<Ref<T>>& list, const T& c) {
    std::erase_if(list, [&](const Ref<T>& r) { return r.get() == &c || !r; });
}

// Calls draw for each enrolled component that should draw this frame, dropping the ones that
// are gone.
template <class T, class Draw>
void forEachDrawable(std::vector<Ref<T>>& list, const Draw& draw) {
    // Dead references go first, so the loop can dereference the rest without a check. The draw
    // callback must not enroll or withdraw in the same list, as that would invalidate the loop's
    // iterators.
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    for (const Ref<T>& r : list)
        if (r->isActiveAndEnabled()) draw(*r);
}

// Matrices are stored column by column: column c starts at element 4c, so column 2, the z axis, is
// elements 8 to 10 and the translation is 12 to 14.
Vector3 translationOf(const Matrix4x4& m) { return {m.m[12], m.m[13], m.m[14]}; }
Vector3 columnOf(const Matrix4x4& m, int c) { return {m.m[c * 4], m.m[c * 4 + 1], m.m[c * 4 + 2]}; }

}  // namespace

RenderSystem::RenderSystem() : backend_(std::make_unique<NullRenderBackend>()) {}
RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::current() { return Engine::current().system<RenderSystem>(); }

void RenderSystem::setBackend(std::unique_ptr<RenderBackend> backend) {
    // A null argument puts the null back-end in place, so backend_ always points at something and
    // is used without checks.
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

int RenderSystem::addUiPass(UiPass pass) {
    // Ids only count up, so an id that was already removed does not match a later pass.
    int id = nextUiPassId_++;
    uiPasses_.emplace_back(id, std::move(pass));
    return id;
}

void RenderSystem::removeUiPass(int id) {
    std::erase_if(uiPasses_, [id](const auto& p) { return p.first == id; });
}

bool RenderSystem::saveScreenshot(const std::filesystem::path& file, std::string& error) {
    Texture picture;
    if (!backend_->readFrame(picture, error)) return false;
    return picture.savePng(file, error);
}

bool RenderSystem::saveScreenshot(const std::filesystem::path& file) {
    std::string error;
    if (saveScreenshot(file, error)) return true;
    Log::error("Cannot save the screenshot " + file.string() + ": " + error);
    return false;
}

void RenderSystem::render() {
    // Leaves before anything is touched: the statistics and frame data of the last drawn frame
    // stay as they were.
    if (!drawing_) return;
    // Each transform's matrix is worked out once per frame, however many children it has. The
    // cache keeps its entries from frame to frame, so that it allocates nothing once warm; the
    // entries of transforms no longer drawn go when they are most of it.
    if (matrixCache_.size() > 2 * matricesLastGather_ + 256) matrixCache_.clear();
    // A new number makes all cached matrices stale at once, without visiting them.
    ++gathers_;
    // Counts the matrices this gather works out, which sets the limit checked in the next frame:
    // after 1000 of them the cache is emptied only when it holds more than 2256 entries.
    matricesLastGather_ = 0;
    // Only on during the gather. At other times a transform may move between two calls, so
    // drawMatrix must work out its matrix anew.
    cachingMatrices_ = true;
    gather();
    cachingMatrices_ = false;

    // The frame count is the one figure that survives the reset.
    int frames = stats_.frames + 1;
    stats_ = {};
    stats_.frames = frames;
    stats_.cameras = static_cast<int>(frame_.cameras.size());
    backend_->drawScene(frame_, stats_);

    backend_->beginUi();
    // A pass may add or remove passes while it runs.
    runningPasses_.assign(uiPasses_.begin(), uiPasses_.end());
    // The copies run to the end: a pass removed by an earlier one is still called this frame, and
    // one added now waits for the next.
    for (auto& [id, pass] : runningPasses_) pass(backend_->painter());
    backend_->endUi();
    backend_->present();
    // Added to the count, not assigned, so that errors the back-end has already put there are
    // kept.
    if (checkingErrors_) stats_.errors += backend_->takeErrors();
}

int RenderSystem::checkErrors() {
    stats_.errors += backend_->takeErrors();
    return stats_.errors;
}

std::vector<Camera*> RenderSystem::cameras() const {
    std::vector<Camera*> out;
    sortedCameras(out);
    return out;
}

void RenderSystem::sortedCameras(std::vector<Camera*>& out) const {
    out.clear();
    for (const Ref<Camera>& c : cameras_) {
        if (!c || !c->isActiveAndEnabled()) continue;
        // After the cameras of the same depth, so that those keep the order they signed in.
        auto after =
            std::upper_bound(out.begin(), out.end(), c->depth,
                             [](float depth, const Camera* o) { return depth < o->depth; });
        // Cameras A, B and C enrolled with depths 1, 0 and 1 come out as B, A, C.
        out.insert(after, c.get());
    }
}

Matrix4x4 RenderSystem::drawMatrix(const Transform& t) const {
    if (cachingMatrices_) {
        auto it = matrixCache_.find(&t);
        // An entry from an earlier gather counts as missing, so a new transform at a reused
        // address does not get the old one's matrix.
        if (it != matrixCache_.end() && it->second.gather == gathers_) return it->second.matrix;
    }
    Matrix4x4 m;
    Vector3 position;
    Quaternion rotation;
    // The provider's pose stands for the whole chain of parents: only the scale is still taken
    // from the transform, as its world scale.
    if (poseProvider_ && poseProvider_(t, position, rotation)) {
        m = Matrix4x4::TRS(position, rotation, t.lossyScale());
    } else {
        Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
        // Climbs through drawMatrix and not the parent's plain matrix, so that children of a body
        // posed by the provider move with it. Siblings find the parent in the cache.
        m = t.parent() ? drawMatrix(*t.parent()) * local : local;
    }
    if (cachingMatrices_) {
        // Looked up afresh because the recursion may have added entries and rehashed the map. A
        // stale entry is overwritten in place.
        matrixCache_[&t] = {m, gathers_};
        ++matricesLastGather_;
    }
    return m;
}

void RenderSystem::gather() {
    frame_.cameras.clear();
    frame_.items.clear();
    frame_.lights.clear();
    frame_.particles.clear();
    frame_.waters.clear();
    const RenderSettings* settings = renderSettings();
    frame_.environment = settings ? settings->environment() : Environment{};
    frame_.quality = &QualitySettings::current();
    // Without an engine there is no clock, so time stands at 0.
    frame_.time = Engine::exists() ? Time::time() : 0;
    gatherCameras();
    gatherItems();
    gatherLights();
}

void RenderSystem::gatherCameras() {
    std::erase_if(cameras_, [](const Ref<Camera>& c) { return !c; });
    sortedCameras(frameCameras_);
    for (Camera* camera : frameCameras_) {
        CameraItem item;
        item.camera = camera;
        Matrix4x4 m = drawMatrix(camera->transform());
        item.position = translationOf(m);
        // The rotation is rebuilt from the matrix's z (forward) and y (up) columns, which include
        // the turns of all parents. The view gets only position and rotation, not the matrix with
        // its scale.
        item.rotation = Quaternion::LookRotation(columnOf(m, 2), columnOf(m, 1));
        item.view = Matrix4x4::view(item.position, item.rotation);
        item.fieldOfView = camera->fieldOfView;
        item.nearClip = camera->nearClipPlane;
        item.farClip = camera->farClipPlane;
        item.clearFlags = camera->clearFlags;
        item.background = camera->backgroundColor;
        if (auto* blur = camera->getComponent<BlurEffect>(); blur && blur->isActiveAndEnabled()) {
            item.blur = true;
            // Out-of-range settings are limited here and not in the component: 0 iterations become
            // 1, 20 become 8, and a negative spread becomes 0.
            item.blurIterations = std::clamp(blur->iterations, 1, 8);
            item.blurSpread = std::max(blur->blurSpread, 0.0f);
        }
        frame_.cameras.push_back(item);
    }
}

void RenderSystem::gatherItems() {
    forEachDrawable(renderers_, [&](MeshRenderer& renderer) {
        MeshFilter* filter = renderer.meshFilter();
        Mesh* mesh = filter ? filter->mesh() : nullptr;
        // A renderer with no filter, no mesh or an empty mesh adds no item.
        if (!mesh || mesh->vertexCount() == 0 || mesh->triangles().empty()) return;
        DrawItem item;
        item.mesh = mesh;
        // Points at the component's own material, so the item is good only while the renderer
        // lives.
        item.material = &renderer.material;
        item.model = drawMatrix(renderer.transform());
        item.castShadows = renderer.castShadows;
        item.receiveShadows = renderer.receiveShadows;
        frame_.items.push_back(item);
    });
    forEachDrawable(models_, [&](ModelRenderer& renderer) {
        // Worked out once for all pieces; each piece's matrix is applied first, placing it within
        // the model.
        const Matrix4x4 model = drawMatrix(renderer.transform());
        for (const ModelRenderer::Piece& piece : renderer.pieces()) {
            DrawItem item;
            item.mesh = piece.part->mesh.get();
            item.material = &piece.part->material;
            item.model = model * piece.matrix;
            item.castShadows = renderer.castShadows;
            item.receiveShadows = renderer.receiveShadows;
            frame_.items.push_back(item);
        }
    });
    forEachDrawable(particles_, [&](ParticleSystem& system) {
        frame_.particles.push_back({&system, drawMatrix(system.transform())});
    });
    forEachDrawable(waters_, [&](Water& water) {
        frame_.waters.push_back({&water, drawMatrix(water.transform())});
    });
}

void RenderSystem::gatherLights() {
    forEachDrawable(lights_, [&](Light& light) {
        LightItem item;
        Matrix4x4 m = drawMatrix(light.transform());
        item.type = light.lightType;
        item.position = translationOf(m);
        // The column carries the object's scale, so it is brought back to length 1.
        item.direction = columnOf(m, 2).normalized();
        // Intensity is folded into the colour without a limit: 0.8 at intensity 2 gives 1.6.
        item.color = {light.color.r * light.intensity, light.color.g * light.intensity,
                      light.color.b * light.intensity, 1};
        item.range = light.range;
        item.spotAngle = light.spotAngle;
        item.shadows = light.shadows;
        frame_.lights.push_back(item);
    });
}

void RenderSystem::enroll(Camera& c) { addOnce(cameras_, c); }
void RenderSystem::enroll(Light& c) { addOnce(lights_, c); }
void RenderSystem::enroll(MeshRenderer& c) { addOnce(renderers_, c); }
void RenderSystem::enroll(ModelRenderer& c) { addOnce(models_, c); }
void RenderSystem::enroll(ParticleSystem& c) { addOnce(particles_, c); }
void RenderSystem::enroll(Water& c) { addOnce(waters_, c); }
void RenderSystem::withdraw(const Camera& c) { removeFrom(cameras_, c); }
void RenderSystem::withdraw(const Light& c) { removeFrom(lights_, c); }
void RenderSystem::withdraw(const MeshRenderer& c) { removeFrom(renderers_, c); }
void RenderSystem::withdraw(const ModelRenderer& c) { removeFrom(models_, c); }
void RenderSystem::withdraw(const ParticleSystem& c) { removeFrom(particles_, c); }
void RenderSystem::withdraw(const Water& c) { removeFrom(waters_, c); }
void RenderSystem::enroll(RenderSettings& c) { addOnce(settings_, c); }
void RenderSystem::withdraw(const RenderSettings& c) { removeFrom(settings_, c); }

const RenderSettings* RenderSystem::renderSettings() {
    const RenderSettings* first = nullptr;
    forEachDrawable(settings_, [&](const RenderSettings& s) {
        // The walk cannot stop early, so later settings are passed over. The first is the one
        // enrolled earliest among those now active.
        if (!first) first = &s;
    });
    return first;
}

}  // namespace eng
