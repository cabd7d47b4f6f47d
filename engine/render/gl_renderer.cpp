/*
 * Draws meshes, sky, water and particles into an off-screen picture, lays the interface over it
 * and copies it to the window. The calls for a frame run drawScene, beginUi, endUi, present.
 * drawScene uploads changed meshes first, then runs the cameras in order, resolving the
 * multisampled target when blur or the end of the scene needs a plain texture. The mesh passes
 * share scratch lists of items, batches and instance data that the next pass overwrites, so a pass
 * must finish drawing before another begins.
 */
#include "engine/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl_mesh.h"
#include "engine/render/gl_shader_sources.h"
#include "engine/render/gl_texture.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_generator.h"
#include "engine/render/particle_system.h"
#include "engine/render/quality_settings.h"
#include "engine/render/water.h"
#include "engine/render/window.h"

namespace eng {

namespace {

constexpr int kMaxLights = 8;
// Unit 0 holds colour textures and is the unit left active between steps. Code that selects
// another unit has to switch back, because drawParticles binds its texture without choosing a
// unit.
constexpr int kShadowTextureUnit = 1;
constexpr int kNormalMapTextureUnit = 2;

// GLSL wants #version ahead of other code, so it is written here before the sky function, and main
// must not bring its own.
std::string withSky(const char* main) {
    return std::string("#version 330 core\n") + glsl::kSkyFunction + main;
}

std::string withInstanceModel(const char* main) { return std::string(glsl::kInstanceModel) + main; }

// The weights add up to 1, so white gives 1. findSun ranks lights by this value, and lights at
// zero are left out of lamps and shadows.
float luminance(const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// The first three matrix columns are where the unit axes end up, so the longest one gives the
// largest stretch: a scale of (1, 3, 2) returns 3. Multiplying a bounding radius by it keeps the
// sphere large enough under uneven scale.
float maxScale(const Matrix4x4& m) {
    auto column = [&](int c) {
        return Vector3(m.m[c * 4], m.m[c * 4 + 1], m.m[c * 4 + 2]).magnitude();
    };
    return std::max({column(0), column(1), column(2)});
}

// Distance from the eye for sorting; a broken position (not a number) sorts as at the eye, so
// that the sort's order stays consistent.
float sortDistance(Vector3 centre, Vector3 eye) {
    float d = Vector3::Distance(centre, eye);
    return std::isnan(d) ? 0.0f : d;
}

// Additive keeps the whole destination, so the order of such surfaces does not change the sum. The
// other modes blend alpha with its own factors: 0.5 drawn over an opaque 1 gives 0.5 + 1 * 0.5 =
// 1, where the colour factors would leave 0.75 in the picture.
void setBlend(RenderMode mode) {
    if (mode == RenderMode::Additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

// On failure error says which shader did not build, and the half-built renderer is destroyed on
// return, which frees the objects its constructor made.
std::unique_ptr<GlRenderer> GlRenderer::create(Window& window, std::string& error) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer(window));
    if (!renderer->build(error)) return nullptr;
    return renderer;
}

// context_ is a token for this renderer's context. It is handed to the meshes, textures and
// painter made here, and madeBy() compares its address to tell this renderer's resources from
// another's. The number it holds does not matter.
GlRenderer::GlRenderer(Window& window) : window_(window), context_(std::make_shared<int>(0)) {
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleQuad_);
    glGenBuffers(1, &particleBuffer_);
    painter_ = std::make_unique<GlUiPainter>(context_);
}

GlRenderer::~GlRenderer() {
    if (!glContextIsLive(context_)) return;
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &particleQuad_);
    glDeleteBuffers(1, &particleBuffer_);
}

// Builds the programs and the fixed particle layout. It stops at the first failure with the
// program's name put in front of the driver's message, so a renderer that create() returns has its
// programs ready, apart from the mesh variants built on demand.
bool GlRenderer::build(std::string& error) {
    struct Program {
        GlShader& shader;
        std::string vertex, fragment;
        const char* name;
    };
    // The variant the start-up quality level draws with, so that a driver that cannot build
    // the mesh program says so at once; the others are built when first needed.
    const int startVariant = QualitySettings::current().shadows ? 2 : 0;
    if (!buildMeshShader(startVariant, error)) {
        error = "the mesh shader does not build: " + error;
        return false;
    }
    Program programs[] = {
        {shadowShader_, withInstanceModel(glsl::kShadowVertex), glsl::kShadowFragment, "shadow"},
        {skyShader_, glsl::kFullScreenVertex, withSky(glsl::kSkyFragmentMain), "sky"},
        {waterShader_, withInstanceModel(glsl::kWaterVertex), withSky(glsl::kWaterFragmentMain),
         "water"},
        {particleShader_, glsl::kParticleVertex, withSky(glsl::kParticleFragmentMain), "particle"},
        {blurShader_, glsl::kFullScreenVertex, glsl::kBlurFragment, "blur"},
        {edgeShader_, glsl::kFullScreenVertex, glsl::kEdgeSmoothingFragment, "edge smoothing"},
    };
    for (Program& p : programs) {
        if (!p.shader.build(p.vertex, p.fragment, error)) {
            error = std::string("the ") + p.name + " shader does not build: " + error;
            return false;
        }
    }
    if (!painter_->build(error)) {
        error = "the interface shader does not build: " + error;
        return false;
    }

    // Two triangles forming a square of side 1 around the origin, so that a particle's size can
    // scale it directly.
    const float corners[12] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f,  0.5f,
                               -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleQuad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    // Each particle is 8 floats: location 1 reads position and size from byte 0, location 2 reads
    // colour and alpha from byte 16. This must match the order drawParticles writes. The pointers
    // keep referring to particleBuffer_ when its data is replaced, so they are set just once.
    for (GLuint location : {1u, 2u}) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                              reinterpret_cast<const void*>((location - 1) * 4 * sizeof(float)));
    }
    glBindVertexArray(0);

    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    // drawScene clamps the sample count between 1 and this value, and std::clamp needs an upper
    // bound no lower than the lower one.
    maxSamples_ = std::max(maxSamples_, 1);
    // Triangles are clockwise seen from the front in this left-handed world, and the
    // projection flips no axis, so front faces stay clockwise on screen.
    glFrontFace(GL_CW);
    return true;
}

// Bit 0 of variant turns lamps on and bit 1 shadows, so variant 3 has both. The variant is marked
// as tried before building, so that a failing one is not compiled again for each later draw.
bool GlRenderer::buildMeshShader(int variant, std::string& error) {
    meshShaderTried_[variant] = true;
    std::string defines = std::string("#define LAMPS ") + ((variant & 1) ? "1" : "0") +
                          "\n#define SHADOWS " + ((variant & 2) ? "1" : "0") + "\n";
    // The defines stand after #version and before the functions whose code they switch.
    std::string lit = std::string("#version 330 core\n") + defines + glsl::kSkyFunction +
                      glsl::kLightingFunction + glsl::kMeshFragmentMain;
    return meshShaders_[variant].build(withInstanceModel(glsl::kMeshVertex), lit, error);
}

// Returns null for a variant that failed, now or earlier. The failure is logged at the first
// attempt, and callers skip their draws on null.
GlShader* GlRenderer::meshShader(int variant) {
    if (!meshShaderTried_[variant]) {
        std::string error;
        if (!buildMeshShader(variant, error))
            Log::error("A mesh shader does not build; what needs it is not drawn: " + error);
    }
    return meshShaders_[variant].id() ? &meshShaders_[variant] : nullptr;
}

int GlRenderer::width() const { return window_.width(); }
int GlRenderer::height() const { return window_.height(); }

// ---- frame ----------------------------------------------------------------------------------

void GlRenderer::drawScene(const FrameData& frame, RenderStats& stats) {
    // Without a window area there is nothing to draw, and the previous picture stays as it was.
    // Otherwise drawing restarts in frame 0, because smoothEdges may have left the previous
    // picture in frame 1.
    const int w = width(), h = height();
    if (w <= 0 || h <= 0) return;
    currentFrame_ = 0;
    if (!frameTarget().ensure(w, h, 1, true)) {
        stats.errors++;
        return;
    }
    const QualityLevel& quality = frame.quality ? *frame.quality : QualitySettings::current();
    // A request for 8 samples on a driver that allows 4 becomes 4, and 0 becomes 1, which means no
    // multisampling. If the driver refuses the multisampled target, the scene is drawn straight
    // into the frame target, and the unused buffers are given back.
    samples_ = std::clamp(quality.antiAliasing, 1, maxSamples_);
    sceneIsMultisampled_ = samples_ > 1 && msaaTarget_.ensure(w, h, samples_, true);
    if (!sceneIsMultisampled_) msaaTarget_.release();
    glFrontFace(GL_CW);
    // Uploads come before the cameras, because the mesh passes just look meshes up with
    // uploadedMeshOf and skip those that are not ready.
    prepareMeshes(frame, stats);
    sun_ = findSun(frame);

    // These flags say which of the two targets holds the later picture. They are not true
    // together: drawing into the multisampled target sets the first, and blurring the resolved
    // picture sets the second.
    sceneNewerThanFrame_ = frameNewerThanScene_ = false;
    if (frame.cameras.empty()) {
        frameTarget().bind();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const CameraItem& camera : frame.cameras) {
        bool keepsPicture = camera.clearFlags == CameraClearFlags::Depth ||
                            camera.clearFlags == CameraClearFlags::Nothing;
        // After a blurred camera the multisampled target still holds the sharp picture. A camera
        // that keeps the picture would draw over that sharp version, and the next resolve would
        // wipe out the blur, so the blurred frame is copied back first. A camera that repaints the
        // background needs no copy.
        if (sceneIsMultisampled_ && frameNewerThanScene_ && keepsPicture) copyFrameIntoScene();
        drawCamera(camera, frame, stats);
        sceneNewerThanFrame_ = sceneIsMultisampled_;
        frameNewerThanScene_ = false;
        if (camera.blur) {
            // The blur reads a plain texture, so the samples have to be resolved before it.
            resolveScene();
            blurFrame(camera);
            frameNewerThanScene_ = sceneIsMultisampled_;
        }
    }
    resolveScene();
    if (quality.postAntiAliasing && !frame.cameras.empty()) smoothEdges();
    hasFrame_ = true;
}

// Does nothing when the frame target is up to date, which is also the case without multisampling.
// A multisample blit needs equal source and destination sizes; drawScene ensures both targets with
// the same w and h. Only colour is copied, so depth stays in the multisampled target.
void GlRenderer::resolveScene() {
    if (!sceneNewerThanFrame_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaTarget_.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameTarget().id());
    glBlitFramebuffer(0, 0, msaaTarget_.width(), msaaTarget_.height(), 0, 0, frameTarget().width(),
                      frameTarget().height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    sceneNewerThanFrame_ = false;
}

// Draws the frame texture over the multisampled target with one triangle, using the blur shader
// with zero texel size and offset. With the depth test off nothing is written to depth, so a
// following camera that clears nothing still finds the earlier depths.
void GlRenderer::copyFrameIntoScene() {
    msaaTarget_.bind();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    blurShader_.use();
    blurShader_.set(GlUniform::Source, 0);
    blurShader_.set(GlUniform::Texel, 0.0f, 0.0f);
    blurShader_.set(GlUniform::Offset, 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frameTarget().colorTexture());
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    frameNewerThanScene_ = false;
}

void GlRenderer::prepareMeshes(const FrameData& frame, RenderStats& stats) {
    for (const DrawItem& item : frame.items) meshOf(*item.mesh, stats);
}

// Finds the mesh's buffers without changing anything. Null means the mesh has none, has changed
// since its upload, or was uploaded by another renderer; a mesh that meshOf rejected also stays
// null here, so the passes leave it out.
GlMesh* GlRenderer::uploadedMeshOf(const Mesh& mesh) const {
    auto* resource = dynamic_cast<GlMesh*>(mesh.gpuResource());
    if (!resource || mesh.dirty() || !resource->madeBy(context_.get())) return nullptr;
    return resource;
}

// Returns buffers that match the mesh, copying data when needed, or null for a mesh with a
// problem. Several items sharing a mesh cost one upload, since later calls take the early return.
GlMesh* GlRenderer::meshOf(const Mesh& mesh, RenderStats& stats) {
    if (GlMesh* ready = uploadedMeshOf(mesh)) return ready;
    if (mesh.needsCheck()) {
        std::string problem = mesh.problem();
        if (!problem.empty()) {
            stats.brokenMeshes++;
            // The set remembers meshes by address, so a broken mesh is counted in the statistics
            // at each attempt but logged once.
            if (warnedMeshes_.insert(&mesh).second) Log::warning("A mesh is not drawn: " + problem);
            return nullptr;
        }
    }
    auto* resource = dynamic_cast<GlMesh*>(mesh.gpuResource());
    // Buffers made by another renderer cannot be used here, so they count as missing and are
    // replaced. New buffers need a full upload, because update() relies on a layout that upload()
    // has recorded.
    const bool fresh = !resource || !resource->madeBy(context_.get());
    if (fresh) {
        mesh.setGpuResource(std::make_unique<GlMesh>(context_, instanceBuffer_));
        resource = static_cast<GlMesh*>(mesh.gpuResource());
    }
    if (fresh || mesh.needsFullUpload()) {
        resource->upload(mesh);
        stats.uploadedVertices += mesh.vertexCount();
    } else {
        stats.uploadedVertices += resource->update(mesh);
    }
    // Comes after the copy, since update() reads the mesh's record of what changed.
    mesh.markUploaded();
    stats.meshUploads++;
    return resource;
}

unsigned GlRenderer::textureOf(const Texture& texture, RenderStats& stats) {
    bool uploaded = false;
    GlTexture& gpu = GlTexture::prepare(texture, context_, uploaded);
    if (uploaded) stats.textureUploads++;
    return gpu.id();
}

// Picks the brightest directional light. best starts below zero, so even a black light is taken
// when there is no other, and on a tie the earlier one stays. Without a directional light the
// default Sun is returned.
GlRenderer::Sun GlRenderer::findSun(const FrameData& frame) const {
    Sun sun;
    float best = -1;
    for (const LightItem& light : frame.lights) {
        if (light.type != LightType::Directional) continue;
        float l = luminance(light.color);
        if (l <= best) continue;
        best = l;
        sun.direction = light.direction.normalized();
        sun.color = light.color;
        sun.shadows = light.shadows;
    }
    return sun;
}

GlRenderer::View GlRenderer::makeView(const CameraItem& camera) const {
    View view;
    view.camera = &camera;
    float aspect = static_cast<float>(width()) / static_cast<float>(std::max(height(), 1));
    // Broken clip distances are forced into a usable order: a near of 0.3 with a far of 0.1 gives
    // a far of 0.3003. The field of view is kept away from 0 and 180 degrees, where the projection
    // breaks down.
    float nearPlane = std::max(camera.nearClip, 0.001f);
    float farPlane = std::max(camera.farClip, nearPlane * 1.001f);
    Matrix4x4 projection = Matrix4x4::perspective(std::clamp(camera.fieldOfView, 1.0f, 179.0f),
                                                  aspect, nearPlane, farPlane);
    view.viewProjection = projection * camera.view;
    const Matrix4x4& m = view.viewProjection;
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z. So the sum and
    // the difference of row 3 and row i give the two planes of an axis, pointing inwards: x = -1.2
    // with w = 1 gives -0.2 on the first plane, which is outside.
    for (int i = 0; i < 3; ++i) {
        for (int side = 0; side < 2; ++side) {
            float sign = side == 0 ? 1.0f : -1.0f;
            float* plane = view.planes[i * 2 + side];
            for (int c = 0; c < 4; ++c) plane[c] = m(3, c) + sign * m(i, c);
            // Dividing by the normal's length turns plane values into distances, which visible()
            // compares with a radius. The lower limit avoids dividing by zero.
            float length = Vector3(plane[0], plane[1], plane[2]).magnitude();
            for (int c = 0; c < 4; ++c) plane[c] /= std::max(length, 1e-6f);
        }
    }
    return view;
}

// Tests a sphere around the item's bounds: extents (1, 2, 2) have length 3, and with a scale of 2
// the radius is 6, so the item goes when its centre lies more than 6 behind a plane. The test may
// keep something just out of sight. A centre that is not a number fails the comparisons and counts
// as visible, which is why sortDistance has to cope with it.
bool GlRenderer::visible(const View& view, const DrawItem& item) const {
    const Bounds& b = item.mesh->bounds();
    Vector3 centre = item.model.multiplyPoint3x4(b.center);
    float radius = b.extents.magnitude() * maxScale(item.model);
    for (const auto& plane : view.planes)
        if (plane[0] * centre.x + plane[1] * centre.y + plane[2] * centre.z + plane[3] < -radius)
            return false;
    return true;
}

// ---- one camera -----------------------------------------------------------------------------

void GlRenderer::drawCamera(const CameraItem& camera, const FrameData& frame, RenderStats& stats) {
    View view = makeView(camera);
    const QualityLevel& quality = frame.quality ? *frame.quality : QualitySettings::current();
    // The shadow map is asked for last, so no memory is spent when shadows are off or the sun is
    // black. If it cannot be made, the camera is drawn without shadows. The flag must be set
    // before makeBatches and useLitShader, which both read it.
    shadowsOn_ = quality.shadows && sun_.shadows && luminance(sun_.color) > 0 &&
                 shadowMap_.ensure(quality.shadowResolution);
    if (shadowsOn_) drawShadowMap(camera, frame, stats);

    (sceneIsMultisampled_ ? msaaTarget_ : frameTarget()).bind();
    clearFor(view);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Opaque surfaces go first because they fill the depth buffer that the later passes test
    // against. Water, blended surfaces and particles test depth without writing it, and come after
    // the sky so that they blend over it.
    drawOpaque(view, frame, stats);
    if (camera.clearFlags == CameraClearFlags::Skybox) drawSky(view, frame);
    drawWater(view, frame, stats);
    drawBlended(view, frame, stats);
    drawParticles(view, frame, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::clearFor(const View& view) {
    const CameraItem& camera = *view.camera;
    // glClear respects the depth mask, so depth writes must be on or the depth buffer would keep
    // its old values.
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        case CameraClearFlags::Nothing:
            return;
        case CameraClearFlags::SolidColor:
            glClearColor(camera.background.r, camera.background.g, camera.background.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            return;
        case CameraClearFlags::Depth:
        case CameraClearFlags::Skybox:
            // For a skybox the colour is left alone too, since drawSky fills the pixels that the
            // opaque surfaces leave free.
            glClear(GL_DEPTH_BUFFER_BIT);
            return;
    }
}

void GlRenderer::drawSky(const View& view, const FrameData& frame) {
    // Drawn after the opaque surfaces at the far plane, so that it only fills what they left.
    const CameraItem& camera = *view.camera;
    glEnable(GL_DEPTH_TEST);
    // The depth buffer is cleared to 1, so a sky at depth 1 needs "less or equal" to pass where
    // nothing was drawn.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    skyShader_.use();
    setEnvironment(skyShader_, view, frame);
    skyShader_.set(GlUniform::Depth, 1.0f);
    const QualityLevel& quality = frame.quality ? *frame.quality : QualitySettings::current();
    const float clouds = quality.clouds ? std::clamp(frame.environment.cloudCover, 0.0f, 1.0f) : 0;
    skyShader_.set(GlUniform::CloudCover, clouds);
    skyShader_.set(GlUniform::Time, frame.time);
    float aspect = static_cast<float>(width()) / static_cast<float>(std::max(height(), 1));
    // The sky needs just the direction through each pixel, so the view has no position and the
    // clip distances are arbitrary. Field of view and aspect must match makeView, or the sky would
    // slide against the scene.
    Matrix4x4 projection =
        Matrix4x4::perspective(std::clamp(camera.fieldOfView, 1.0f, 179.0f), aspect, 0.1f, 10.0f);
    Matrix4x4 rotationOnly = Matrix4x4::view(Vector3::zero(), camera.rotation);
    skyShader_.set(GlUniform::InverseViewProjection, (projection * rotationOnly).inverse());
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void GlRenderer::setEnvironment(GlShader& shader, const View& view, const FrameData& frame) {
    const Environment& e = frame.environment;
    shader.set(GlUniform::SkyColor, e.skyColor);
    shader.set(GlUniform::HorizonColor, e.horizonColor);
    shader.set(GlUniform::GroundColor, e.groundColor);
    shader.set(GlUniform::SunDirection, sun_.direction);
    shader.set(GlUniform::SunColor, Vector3(sun_.color.r, sun_.color.g, sun_.color.b));
    shader.set(GlUniform::SunSize, std::max(e.sunSize, 0.0f));
    // 0 means no fog, so the modes are shifted up by one: a mode with value 0 is sent as 1.
    shader.set(GlUniform::FogMode, e.fog ? static_cast<int>(e.fogMode) + 1 : 0);
    shader.set(GlUniform::FogColor, e.fogColor);
    shader.set(GlUniform::FogParams, Vector3(e.fogDensity, e.fogStartDistance, e.fogEndDistance));
    shader.set(GlUniform::CameraPosition, view.camera->position);
    shader.set(GlUniform::ViewProjection, view.viewProjection);
    Color ambient = e.ambientColor * e.ambientIntensity;
    shader.set(GlUniform::AmbientSky, Vector3(ambient.r, ambient.g, ambient.b));
    shader.set(GlUniform::AmbientGround, Vector3(ambient.r, ambient.g, ambient.b) * 0.6f);
}

// Chooses the lamps and the shader variant for a pass and sets the uniforms its batches share.
// Null means the variant did not build and the pass must be skipped. shadowsOn_, shadowMatrix_ and
// shadowTexel_ must already belong to this camera.
GlShader* GlRenderer::useLitShader(const View& view, const FrameData& frame) {
    const QualityLevel& quality = frame.quality ? *frame.quality : QualitySettings::current();
    const Vector3 eye = view.camera->position;
    std::vector<const LightItem*>& lamps = lamps_;
    lamps.clear();
    for (const LightItem& light : frame.lights)
        if (light.type != LightType::Directional && luminance(light.color) > 0)
            lamps.push_back(&light);
    // The lamps that reach closest to the camera matter most.
    std::sort(lamps.begin(), lamps.end(), [&](const LightItem* a, const LightItem* b) {
        // Compares the distance to the edge of a lamp's reach: a lamp 10 away with range 12 scores
        // -2 and goes before one 5 away with range 4, which scores 1.
        return Vector3::Distance(a->position, eye) - a->range <
               Vector3::Distance(b->position, eye) - b->range;
    });
    // Takes the smallest of the lamps present, the quality limit and the array size. At zero the
    // variant without lamps is used, and the lamp uniforms below are not set.
    int count = std::min({static_cast<int>(lamps.size()), quality.pixelLightCount, kMaxLights});
    GlShader* program = meshShader((count > 0 ? 1 : 0) | (shadowsOn_ ? 2 : 0));
    if (!program) return nullptr;
    GlShader& shader = *program;
    shader.use();
    setEnvironment(shader, view, frame);
    shader.set(GlUniform::Texture, 0);
    shader.set(GlUniform::NormalMap, kNormalMapTextureUnit);
    if (count > 0) {
        float positions[kMaxLights * 4] = {}, colors[kMaxLights * 4] = {},
                                     directions[kMaxLights * 4] = {};
        for (int i = 0; i < count; ++i) {
            const LightItem& l = *lamps[i];
            // Holds the cosine of half the cone angle: a 60 degree spot gives cos 30, about 0.87.
            // Other lamps get -2, which lies below the range of a cosine and so cannot be mistaken
            // for a cone.
            float cone = l.type == LightType::Spot
                             ? std::cos(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f *
                                        std::numbers::pi_v<float> / 180.0f)
                             : -2.0f;
            float p[4] = {l.position.x, l.position.y, l.position.z, l.range};
            float c[4] = {l.color.r, l.color.g, l.color.b, cone};
            float d[4] = {l.direction.x, l.direction.y, l.direction.z, 0};
            std::memcpy(&positions[i * 4], p, sizeof p);
            std::memcpy(&colors[i * 4], c, sizeof c);
            std::memcpy(&directions[i * 4], d, sizeof d);
        }
        shader.set(GlUniform::LightCount, count);
        // The full arrays are sent, with zeros in the unused slots, so no lamp from an earlier
        // pass remains in them.
        shader.setVec4Array(GlUniform::LightPosition, positions, kMaxLights);
        shader.setVec4Array(GlUniform::LightColor, colors, kMaxLights);
        shader.setVec4Array(GlUniform::LightDirection, directions, kMaxLights);
    }
    if (shadowsOn_) {
        shader.set(GlUniform::ShadowMap, kShadowTextureUnit);
        shader.set(GlUniform::ShadowMatrix, shadowMatrix_);
        shader.set(GlUniform::ShadowTexel, shadowTexel_);
        shader.set(GlUniform::WideShadowEdges, quality.wideShadowEdges ? 1 : 0);
        glActiveTexture(GL_TEXTURE0 + kShadowTextureUnit);
        glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
        glActiveTexture(GL_TEXTURE0);
    }
    return &shader;
}

// ---- instanced batches ----------------------------------------------------------------------

void GlRenderer::appendInstance(const Matrix4x4& model, const Material& material,
                                bool receiveShadows) {
    // Appends 28 floats: 16 for the matrix and 12 for the material, read as locations 4 to 7 and 8
    // to 10. The order and count must agree with GlMesh::bind and kInstanceFloats, or later
    // instances would be read from the wrong place.
    instances_.insert(instances_.end(), model.m, model.m + 16);
    const Color& c = material.color;
    const Color& e = material.emission;
    float rest[12] = {c.r,
                      c.g,
                      c.b,
                      c.a,
                      e.r,
                      e.g,
                      e.b,
                      material.worldUv ? 1.0f : 0.0f,
                      material.tiling,
                      material.unlit ? 1.0f : 0.0f,
                      receiveShadows ? 1.0f : 0.0f,
                      std::clamp(material.roughness, 0.0f, 1.0f)};
    instances_.insert(instances_.end(), rest, rest + 12);
}

// Replaces the whole instance buffer, so it belongs after makeBatches and before the pass's draws.
// Meshes refer to the buffer by name and need no change when it is refilled.
void GlRenderer::uploadInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)),
                 instances_.data(), GL_STREAM_DRAW);
}

// Merges neighbouring items that share mesh, textures, culling and blend mode into one instanced
// draw. It does not reorder: A A B A gives batches of 2, 1 and 1 starting at instances 0, 2 and 3.
// The caller's sort therefore decides how much is merged.
void GlRenderer::makeBatches(const std::vector<const DrawItem*>& items) {
    std::vector<Batch>& batches = batches_;
    batches.clear();
    instances_.clear();
    int index = 0;
    for (const DrawItem* item : items) {
        GlMesh* mesh = uploadedMeshOf(*item->mesh);
        // index advances just for items kept, so it stays in step with the data in instances_.
        if (!mesh) continue;
        const Material& m = *item->material;
        const Texture* texture = m.texture.get();
        const Texture* normalMap = m.normalMap.get();
        if (batches.empty() || batches.back().mesh != mesh || batches.back().texture != texture ||
            batches.back().normalMap != normalMap || batches.back().doubleSided != m.doubleSided ||
            batches.back().mode != m.renderMode) {
            batches.push_back({mesh, texture, normalMap, m.doubleSided, m.renderMode, index, 0,
                               mesh->indexCount()});
        }
        batches.back().count++;
        appendInstance(item->model, m, item->receiveShadows && shadowsOn_);
        index++;
    }
}

// Points the mesh at the batch's first instance and draws. The vertex array is left bound, so
// callers unbind it after their last batch.
void GlRenderer::drawBatch(const Batch& b) {
    if (b.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    b.mesh->bind(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr, b.count);
}

void GlRenderer::drawBatches(GlShader& shader, const std::vector<Batch>& batches, bool blended,
                             RenderStats& stats) {
    for (const Batch& b : batches) {
        if (blended) setBlend(b.mode);
        if (b.texture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, textureOf(*b.texture, stats));
        }
        shader.set(GlUniform::HasTexture, b.texture ? 1 : 0);
        if (b.normalMap) {
            glActiveTexture(GL_TEXTURE0 + kNormalMapTextureUnit);
            glBindTexture(GL_TEXTURE_2D, textureOf(*b.normalMap, stats));
            glActiveTexture(GL_TEXTURE0);
        }
        shader.set(GlUniform::HasNormalMap, b.normalMap ? 1 : 0);
        drawBatch(b);
        stats.drawCalls++;
        stats.meshesDrawn += b.count;
        // A mesh of 36 indices drawn 5 times counts as 36 / 3 * 5 = 60 triangles.
        stats.triangles += b.indexCount / 3 * b.count;
    }
    glBindVertexArray(0);
}

void GlRenderer::drawOpaque(const View& view, const FrameData& frame, RenderStats& stats) {
    opaque_.clear();
    for (const DrawItem& item : frame.items) {
        // Items without ready buffers must be dropped here and not later, because the radius step
        // below counts on makeBatches keeping what it is given.
        if (item.material->blended() || !uploadedMeshOf(*item.mesh) || !visible(view, item))
            continue;
        Vector3 centre = item.model.multiplyPoint3x4(item.mesh->bounds().center);
        float radius = item.mesh->bounds().extents.magnitude() * maxScale(item.model);
        opaque_.push_back({&item, sortDistance(centre, view.camera->position), radius});
    }
    // Batches by mesh and texture; inside a batch near to far, so that the depth test skips
    // the shading of hidden surfaces.
    std::sort(opaque_.begin(), opaque_.end(), [](const OpaqueEntry& a, const OpaqueEntry& b) {
        // The first keys are the ones makeBatches compares, which brings equal items together.
        // Comparing addresses has no meaning beyond grouping.
        const Material& ma = *a.item->material;
        const Material& mb = *b.item->material;
        if (a.item->mesh != b.item->mesh) return a.item->mesh < b.item->mesh;
        if (ma.texture.get() != mb.texture.get()) return ma.texture.get() < mb.texture.get();
        if (ma.normalMap.get() != mb.normalMap.get())
            return ma.normalMap.get() < mb.normalMap.get();
        if (ma.doubleSided != mb.doubleSided) return ma.doubleSided < mb.doubleSided;
        return a.distance < b.distance;
    });
    items_.clear();
    for (const OpaqueEntry& e : opaque_) items_.push_back(e.item);
    makeBatches(items_);
    // Small things first, big backgrounds (the ground) last, for the same reason; batches of
    // the same size keep their order.
    for (std::size_t b = 0, i = 0; b < batches_.size(); ++b)
        for (int k = 0; k < batches_[b].count; ++k, ++i)
            batches_[b].radius = std::max(batches_[b].radius, opaque_[i].radius);
    // Moving batches is harmless to the instance data, as each batch carries the index of its
    // first instance. That index also settles ties, since std::sort does not keep equal elements
    // in order.
    std::sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) {
        return a.radius != b.radius ? a.radius < b.radius : a.first < b.first;
    });

    glCullFace(GL_BACK);
    GlShader* shader = useLitShader(view, frame);
    if (!shader) return;
    uploadInstances();
    drawBatches(*shader, batches_, false, stats);
}

void GlRenderer::drawBlended(const View& view, const FrameData& frame, RenderStats& stats) {
    blended_.clear();
    for (const DrawItem& item : frame.items) {
        if (!item.material->blended() || !visible(view, item)) continue;
        Vector3 centre = item.model.multiplyPoint3x4(item.mesh->bounds().center);
        blended_.emplace_back(sortDistance(centre, view.camera->position), &item);
    }
    if (blended_.empty()) return;
    // Far to near, so that nearer surfaces blend over farther ones; at the same distance in
    // the order gathered.
    std::sort(blended_.begin(), blended_.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    items_.clear();
    for (auto& [distance, item] : blended_) items_.push_back(item);
    GlShader* shader = useLitShader(view, frame);
    if (!shader) return;
    // Merging joins neighbours only, and instances are drawn in their stored order, so the far to
    // near order survives batching.
    makeBatches(items_);
    uploadInstances();
    glEnable(GL_BLEND);
    // Depth is still tested, so solid surfaces hide blended ones, but blended surfaces do not
    // write it and cannot cut away others behind them.
    glDepthMask(GL_FALSE);
    drawBatches(*shader, batches_, true, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Fits a square box around the area ahead of the camera, seen along the sun, and draws the
// casters' depth into the shadow map. It leaves shadowMatrix_ and shadowTexel_ for useLitShader,
// and overwrites items_, batches_ and instances_, so it runs before the camera's other passes.
void GlRenderer::drawShadowMap(const CameraItem& camera, const FrameData& frame,
                               RenderStats& stats) {
    const QualityLevel& quality = frame.quality ? *frame.quality : QualitySettings::current();
    // The box is centred one radius ahead of the camera, so with a shadow distance of 128 it is
    // 128 wide and its middle lies 64 in front.
    const float radius = std::max(quality.shadowDistance * 0.5f, 1.0f);
    const Vector3 direction = sun_.direction.normalized();
    // An up vector parallel to the view direction gives no usable rotation, so a nearly vertical
    // sun uses forward instead.
    const Vector3 up = std::abs(direction.y) > 0.99f ? Vector3::forward() : Vector3::up();
    const Quaternion rotation = Quaternion::LookRotation(direction, up);
    Vector3 centre = camera.position + (camera.rotation * Vector3::forward()) * radius;
    // Whole shadow texels in light space, so that shadow edges do not crawl as the camera moves.
    shadowTexel_ = 2 * radius / static_cast<float>(shadowMap_.size());
    // With radius 64 and a map of 1024 the texel is 0.125, so x = 10.3 becomes floor(82.4) * 0.125
    // = 10.25. Depth along the light needs no such rounding.
    Vector3 inLight = Quaternion::Inverse(rotation) * centre;
    inLight.x = std::floor(inLight.x / shadowTexel_) * shadowTexel_;
    inLight.y = std::floor(inLight.y / shadowTexel_) * shadowTexel_;
    centre = rotation * inLight;
    // With radius 64 the eye stands 214 before the centre and the far plane is at 342, which
    // leaves 128 beyond the centre.
    const float behind = radius + 150;  // tall casters outside the box still throw shadows in
    Matrix4x4 view = Matrix4x4::view(centre - direction * behind, rotation);
    Matrix4x4 projection =
        Matrix4x4::orthographic(-radius, radius, -radius, radius, 0, behind + radius * 2);
    Matrix4x4 viewProjection = projection * view;
    // Clip coordinates run from -1 to 1 and texture coordinates from 0 to 1, so the matrix halves
    // and then adds 0.5, for depth as well.
    Matrix4x4 toTexture =
        Matrix4x4::TRS({0.5f, 0.5f, 0.5f}, Quaternion::identity(), {0.5f, 0.5f, 0.5f});
    shadowMatrix_ = toTexture * viewProjection;

    // Casters whose shadow can fall into the map's square, seen along the light.
    const Quaternion toLight = Quaternion::Inverse(rotation);
    std::vector<const DrawItem*>& casters = items_;
    casters.clear();
    for (const DrawItem& item : frame.items) {
        if (!item.castShadows || item.material->blended() || !uploadedMeshOf(*item.mesh)) continue;
        Vector3 c = toLight * (item.model.multiplyPoint3x4(item.mesh->bounds().center) - centre);
        float r = item.mesh->bounds().extents.magnitude() * maxScale(item.model);
        // Compares sideways distance alone, so a caster far towards the sun is still gathered. The
        // caster's radius is added so that one whose centre is outside but whose edge reaches in
        // is kept.
        if (std::abs(c.x) < radius + r && std::abs(c.y) < radius + r) casters.push_back(&item);
    }
    std::sort(casters.begin(), casters.end(),
              [](const DrawItem* a, const DrawItem* b) { return a->mesh < b->mesh; });

    shadowMap_.beginDraw();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // The offset pushes the stored depth away from the light, so that lit surfaces do not shadow
    // themselves through rounding. It is switched off again below because it would shift the depth
    // of later passes too.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    shadowShader_.use();
    shadowShader_.set(GlUniform::ViewProjection, viewProjection);
    makeBatches(casters);
    uploadInstances();
    glCullFace(GL_BACK);
    for (const Batch& b : batches_) {
        drawBatch(b);
        stats.drawCalls++;
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// ---- water, particles, blur ----------------------------------------------------------------

void GlRenderer::drawWater(const View& view, const FrameData& frame, RenderStats& stats) {
    if (frame.waters.empty()) return;
    waterShader_.use();
    setEnvironment(waterShader_, view, frame);
    waterShader_.set(GlUniform::Time, frame.time);
    glEnable(GL_BLEND);
    setBlend(RenderMode::Transparent);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (const WaterItem& item : frame.waters) {
        const Water& water = *item.water;
        // One grid mesh is kept and made anew when a sheet asks for a resolution other than the
        // last one used.
        int resolution = std::clamp(water.resolution, 2, 256);
        if (!waterMesh_ || resolution != waterResolution_) {
            waterMesh_ = MeshGenerator::plane({1, 0, 1}, resolution);
            waterResolution_ = resolution;
        }
        // This mesh is not among the frame's items, so prepareMeshes has not uploaded it, and
        // meshOf does it here on first use.
        GlMesh* mesh = meshOf(*waterMesh_, stats);
        if (!mesh) continue;
        // The grid has side 1, so the water's size becomes the scale; size.y runs along z.
        Matrix4x4 model = item.model * Matrix4x4::TRS(Vector3::zero(), Quaternion::identity(),
                                                      {water.size.x, 1, water.size.y});
        const float waveHeight = std::max(water.waveHeight, 0.0f);
        // Only the part of the sheet in view: it reaches far past the camera's sight.
        waterGrid_.cull(model, resolution, waveHeight, view.planes);
        if (waterGrid_.runs().empty()) continue;
        waterCounts_.clear();
        waterOffsets_.clear();
        for (const WaterGrid::Run& run : waterGrid_.runs()) {
            waterCounts_.push_back(run.indexCount);
            // Offsets into the index buffer are passed in bytes: a run starting at index 600
            // begins at byte 2400.
            waterOffsets_.push_back(reinterpret_cast<const void*>(
                static_cast<std::uintptr_t>(run.firstIndex) * sizeof(GLuint)));
        }
        // The sheet is a single instance in slot 0, which bind(0) points at. The draw below is not
        // instanced and so reads that slot for all its vertices.
        instances_.clear();
        appendInstance(model, Material{}, false);
        uploadInstances();
        waterShader_.set(GlUniform::WaveHeight, waveHeight);
        waterShader_.set(GlUniform::WaveLength, std::max(water.waveLength, 0.1f));
        waterShader_.set(GlUniform::WaveSpeed, water.waveSpeed);
        waterShader_.set(GlUniform::ShallowColor, water.shallowColor);
        waterShader_.set(GlUniform::DeepColor, water.deepColor);
        waterShader_.set(GlUniform::Opacity, std::clamp(water.opacity, 0.0f, 1.0f));
        mesh->bind(0);
        glMultiDrawElements(GL_TRIANGLES, waterCounts_.data(), GL_UNSIGNED_INT,
                            waterOffsets_.data(), static_cast<GLsizei>(waterCounts_.size()));
        stats.drawCalls++;
        stats.triangles += waterGrid_.indexCount() / 3;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::drawParticles(const View& view, const FrameData& frame, RenderStats& stats) {
    if (frame.particles.empty()) return;
    particleShader_.use();
    setEnvironment(particleShader_, view, frame);
    particleShader_.set(GlUniform::CameraRight, view.camera->rotation * Vector3::right());
    particleShader_.set(GlUniform::CameraUp, view.camera->rotation * Vector3::up());
    particleShader_.set(GlUniform::Texture, 0);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (const ParticleItem& item : frame.particles) {
        const ParticleSystem& system = *item.system;
        if (system.particles().empty()) continue;
        // Local particles are moved into the world here, so the shader gets world positions either
        // way. Size is not affected by the object's scale.
        const bool local = system.simulationSpace == SimulationSpace::Local;
        particleData_.clear();
        for (const ParticleSystem::Particle& p : system.particles()) {
            float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            Vector3 at = local ? item.localToWorld.multiplyPoint3x4(p.position) : p.position;
            // t runs from 0 at birth to 1 at the end of life. With an end multiplier of 3, a
            // particle halfway through is 1 + 2 * 0.5 = 2 times its size, and with fading on it
            // has half its alpha.
            float size = p.size * (1 + (system.endSizeMultiplier - 1) * t);
            float alpha = p.color.a * (system.fadeOut ? 1 - t : 1);
            float data[8] = {at.x, at.y, at.z, size, p.color.r, p.color.g, p.color.b, alpha};
            particleData_.insert(particleData_.end(), data, data + 8);
        }
        const Texture* texture = system.texture.get();
        if (texture) glBindTexture(GL_TEXTURE_2D, textureOf(*texture, stats));
        particleShader_.set(GlUniform::HasTexture, texture ? 1 : 0);
        // Modes other than additive are drawn with plain transparency.
        setBlend(system.renderMode == RenderMode::Additive ? RenderMode::Additive
                                                           : RenderMode::Transparent);
        glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData_.size() * sizeof(float)),
                     particleData_.data(), GL_STREAM_DRAW);
        glBindVertexArray(particleVao_);
        int count = static_cast<int>(system.particles().size());
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
        stats.drawCalls++;
        stats.particles += count;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Blurs the frame target in place through two half-size targets. The multisampled scene must have
// been resolved first. If the targets cannot be made, the picture stays sharp. With the depth test
// off, the frame's depth is left as it was for a later camera.
void GlRenderer::blurFrame(const CameraItem& camera) {
    const int w = frameTarget().width(), h = frameTarget().height();
    const int bw = std::max(w / 2, 1), bh = std::max(h / 2, 1);
    if (!blurTargets_[0].ensure(bw, bh, 1, false) || !blurTargets_[1].ensure(bw, bh, 1, false))
        return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    blurShader_.use();
    blurShader_.set(GlUniform::Source, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(emptyVao_);
    // Draws source into target with one triangle. The two must differ, since reading a texture
    // while drawing into it has no defined result; the loop below ensures this by swapping the two
    // targets.
    auto pass = [&](unsigned source, int sw, int sh, GlFramebuffer& target, float offset) {
        target.bind();
        glBindTexture(GL_TEXTURE_2D, source);
        blurShader_.set(GlUniform::Texel, 1.0f / static_cast<float>(sw),
                        1.0f / static_cast<float>(sh));
        blurShader_.set(GlUniform::Offset, offset);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    };
    pass(frameTarget().colorTexture(), w, h, blurTargets_[0], 1.0f);
    int current = 0;
    for (int i = 0; i < camera.blurIterations; ++i) {
        // Successive passes sample farther out: with a spread of 1 the offsets are 1, 2, 3 and so
        // on. With no iterations the picture is still scaled down and up again.
        float offset = (static_cast<float>(i) + 0.5f) * camera.blurSpread + 0.5f;
        pass(blurTargets_[current].colorTexture(), bw, bh, blurTargets_[1 - current], offset);
        current = 1 - current;
    }
    pass(blurTargets_[current].colorTexture(), bw, bh, frameTarget(), 0.5f);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void GlRenderer::smoothEdges() {
    GlFramebuffer& source = frameTarget();
    // The result goes to the other frame, since a picture cannot be read and written at once. If
    // that frame cannot be made, currentFrame_ stays 0 and the unsmoothed picture is used.
    GlFramebuffer& target = frames_[1 - currentFrame_];
    // Only the interface is drawn over the smoothed picture, and it needs no depth.
    if (!target.ensure(source.width(), source.height(), 1, false)) return;
    target.bind();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    edgeShader_.use();
    edgeShader_.set(GlUniform::Source, 0);
    edgeShader_.set(GlUniform::Texel, 1.0f / static_cast<float>(source.width()),
                    1.0f / static_cast<float>(source.height()));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source.colorTexture());
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    // The smoothed picture is the frame until the next one is drawn.
    currentFrame_ = 1;
}

// ---- interface, present, read back ---------------------------------------------------------

void GlRenderer::beginUi() {
    const int w = width(), h = height();
    // The depth request repeats how the current frame was made, with depth by drawScene and
    // without by smoothEdges, so that asking again does not call for a different buffer and lose
    // the picture.
    if (w <= 0 || h <= 0 || !frameTarget().ensure(w, h, 1, currentFrame_ == 0)) return;
    frameTarget().bind();
    painter_->begin(w, h);
}

void GlRenderer::endUi() { painter_->end(); }

void GlRenderer::present() {
    if (!frameTarget().valid()) return;
    const int w = width(), h = height();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameTarget().id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The window may have been resized since the frame was drawn. Equal sizes are copied pixel for
    // pixel; otherwise the picture is stretched with smoothing.
    const bool sameSize = w == frameTarget().width() && h == frameTarget().height();
    glBlitFramebuffer(0, 0, frameTarget().width(), frameTarget().height(), 0, 0, w, h,
                      GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    window_.swap();
}

// Reads the current frame, which is the smoothed one when smoothEdges ran and includes the
// interface if that has been drawn. out is left untouched when there is no frame.
bool GlRenderer::readFrame(Texture& out, std::string& error) {
    if (!hasFrame_ || !frameTarget().valid()) {
        error = "no frame has been drawn yet";
        return false;
    }
    const int w = frameTarget().width(), h = frameTarget().height();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameTarget().id());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The picture comes bottom row first; images here are top row first, and opaque.
    std::vector<std::uint8_t> rows(pixels.size());
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    // With three rows, output row 0 comes from row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(&rows[static_cast<std::size_t>(y) * row],
                    &pixels[static_cast<std::size_t>(h - 1 - y) * row], row);
    for (std::size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
    out.setPixels(w, h, std::move(rows));
    return true;
}

// glGetError hands out one recorded error per call and clears it, so the loop runs until none is
// left. The total is returned for the caller to count, while the log gets just the first error of
// this renderer's life.
int GlRenderer::takeErrors() {
    int errors = 0;
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        errors++;
        if (!warnedErrors_) {
            warnedErrors_ = true;
            Log::warning("OpenGL error " + std::to_string(static_cast<unsigned>(e)) +
                         " while drawing (reported once)");
        }
    }
    return errors;
}

}  // namespace eng
