// Draws real pixels: needs a display. scripts/test runs the tests under Xvfb (Mesa's software
// renderer); without DISPLAY these tests are skipped. Set TIDEJUMP_RENDER_SHOTS=DIR to keep the
// screenshots for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/platform/temp_directory.h"
#include "engine/render/blur_effect.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitive.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/ui_painter.h"
#include "engine/render/water.h"
#include "engine/render/window.h"
#include "engine/serialize/scene_loader.h"
#include "tests/support/engine_test.h"
#include "tests/support/scoped_env.h"

namespace eng {
namespace {

using tj::test::ScopedEnv;

// Removes both display variables and pins SDL to its X11 driver, so opening has to fail even on a
// machine with a screen. The message must fit on one line and name the option to use instead.
TEST(Window, WithoutADisplayItSaysToUseHeadless) {
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    Window window;
    std::string error;
    EXPECT_FALSE(window.open({}, error));
    EXPECT_FALSE(window.isOpen());
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(Window::kNoDisplayExitStatus, 2);
}

// Gives each test its own hidden 320 x 240 window, engine and GL renderer. A test builds a scene
// with camera(), shape() and sun(), calls shot() to draw one frame, and checks pixels of the
// picture it returns. Row 0 is the top of the picture. The checks use single pixels well inside a
// shape, or counts with wide margins, so small differences in rasterising don't matter.
class WindowRenderTest : public tj::test::EngineTest {
  protected:
    void SetUp() override {
        // Skipping here keeps the test body from running, but TearDown still runs, with no engine
        // and a window that was never opened.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display; run under xvfb-run";
        // The level is static and outlives a test, so it is set each time; otherwise a test that
        // raised it to 3 would change what the next one draws.
        QualitySettings::setQualityLevel(1);
        WindowOptions options;
        options.width = 320;
        options.height = 240;
        options.hidden = true;
        options.vsync = false;
        std::string error;
        ASSERT_TRUE(window.open(options, error)) << error;
        engine = std::make_unique<Engine>();
        // Needs the open window, so it comes after window.open; the renderer then belongs to the
        // render system.
        auto renderer = GlRenderer::create(window, error);
        ASSERT_TRUE(renderer) << error;
        render().setBackend(std::move(renderer));
        // Switched on before the first frame, because shot() expects the error count of every
        // frame it draws to be 0.
        render().setCheckingErrors(true);
    }
    void TearDown() override {
        // The engine goes first: it owns the renderer, which was made for this window and has to
        // be gone before the window closes.
        engine.reset();
        window.close();
    }

    RenderSystem& render() { return engine->system<RenderSystem>(); }

    /// Draws a frame and reads it back through a PNG screenshot.
    std::shared_ptr<Texture> shot(const std::string& name) {
        // Advances the whole engine by a sixtieth of a second, so moving things such as particles
        // step on with each shot.
        engine->runFrame(1.0f / 60.0f);
        EXPECT_EQ(render().stats().errors, 0) << name;
        std::string error;
        std::filesystem::path file = dir / (name + ".png");
        EXPECT_TRUE(render().saveScreenshot(file, error)) << error;
        if (const char* keep = std::getenv("TIDEJUMP_RENDER_SHOTS"))
            std::filesystem::copy_file(file, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        auto picture = Texture::loadPng(file, error);
        EXPECT_TRUE(picture) << error;
        // Callers dereference the result at once. After a failed load they get a 1 x 1 picture, so
        // their checks fail instead of the program crashing.
        return picture ? picture : std::make_shared<Texture>(1, 1);
    }

    // With zero angles the camera looks along +z, which is why tests put it at a negative z to see
    // objects at the origin.
    Camera& camera(Vector3 position, Vector3 euler, float depth = 0) {
        GameObject& g = GameObject::create("Camera");
        g.transform().setPosition(position);
        g.transform().setEulerAngles(euler);
        Camera& c = g.addComponent<Camera>();
        c.depth = depth;
        return c;
    }

    // The size goes into the primitive and the transform's scale is left alone. The renderer is
    // returned so that a test can go on to change its material.
    MeshRenderer& shape(PrimitiveShape kind, Vector3 position, Vector3 size, Color color) {
        GameObject& g = GameObject::create("Shape");
        g.transform().setPosition(position);
        Primitive& p = g.addComponent<Primitive>();
        p.shape = kind;
        p.size = size;
        MeshRenderer& r = g.addComponent<MeshRenderer>();
        r.material.color = color;
        return r;
    }

    Light& sun(Vector3 euler) {
        GameObject& g = GameObject::create("Sun");
        g.transform().setEulerAngles(euler);
        return g.addComponent<Light>();
    }

    // Each match adds 1, over all 76,800 pixels of a full-size picture.
    static int count(const Texture& t, const std::function<bool(Color)>& test) {
        int n = 0;
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x) n += test(t.getPixel(x, y));
        return n;
    }
    // The red limit is low enough for a face in the shade, while the limits on green and blue keep
    // out white, grey and yellow.
    static bool reddish(Color c) { return c.r > 0.45f && c.g < 0.2f && c.b < 0.2f; }

    TempDirectory dir;
    Window window;
    std::unique_ptr<Engine> engine;
};

TEST_F(WindowRenderTest, FixtureSceneShowsTheLitBoxUnderTheSky) {
    std::string error;
    auto scene = SceneLoader::loadScene(TIDEJUMP_SOURCE_DIR "/tests/fixtures/render/box_scene.json",
                                        "Box", -1, error);
    ASSERT_TRUE(scene) << error;
    // Ownership passes to the engine here, so scene must not be used afterwards.
    engine->activateScene(std::move(scene));
    auto picture = shot("box_scene");
    ASSERT_EQ(picture->width(), 320);
    ASSERT_EQ(picture->height(), 240);
    // The box stands in the middle; its sunny and shaded faces are both red.
    EXPECT_TRUE(reddish(picture->getPixel(150, 120)));
    EXPECT_GT(count(*picture, reddish), 2000);
    // The sky above: bluer than it is red.
    Color top = picture->getPixel(160, 5);
    EXPECT_GT(top.b, top.r + 0.2f);
    // The ground below is greenish.
    Color ground = picture->getPixel(20, 230);
    EXPECT_GT(ground.g, ground.b);
}

TEST_F(WindowRenderTest, HigherDepthCameraDrawsOverLowerOne) {
    // Both cameras stand at the same spot and see the same things; only their depth, 0 against 3,
    // decides which is drawn last.
    Camera& low = camera({0, 0, -5}, {}, 0);
    low.clearFlags = CameraClearFlags::SolidColor;
    low.backgroundColor = Color::blue();
    Camera& high = camera({0, 0, -5}, {}, 3);
    high.clearFlags = CameraClearFlags::SolidColor;
    high.backgroundColor = Color::green();
    // Any pixel would do here: the later camera's solid clear covers the whole picture.
    EXPECT_EQ(shot("depth_high")->getPixel(100, 100), Color::green());
    high.setEnabled(false);
    EXPECT_EQ(shot("depth_low")->getPixel(100, 100), Color::blue());
    // A camera that clears only depth draws its objects over the one below.
    high.setEnabled(true);
    high.clearFlags = CameraClearFlags::Depth;
    // Unlit, so the box keeps its exact colour and can be compared with EXPECT_EQ.
    shape(PrimitiveShape::Box, {0, 0, 0}, {1, 1, 1}, Color::red()).material.unlit = true;
    auto both = shot("depth_over");
    EXPECT_EQ(both->getPixel(160, 120), Color::red());
    // The corner lies outside the box. It stays blue because clearing only depth leaves the lower
    // camera's colours in place.
    EXPECT_EQ(both->getPixel(5, 5), Color::blue());
}

TEST_F(WindowRenderTest, BlurSoftensEdgesAndSwitchesOff) {
    Camera& cam = camera({0, 0, -4}, {});
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = Color::black();
    shape(PrimitiveShape::Box, {0, 0, 0}, {2, 2, 2}, Color::white()).material.unlit = true;
    // An unlit white box on black has no grey of its own, so greys can only appear along its
    // edges.
    auto inBetween = [](Color c) { return c.r > 0.1f && c.r < 0.9f; };
    int sharp = count(*shot("blur_off"), inBetween);
    BlurEffect& blur = cam.gameObject().addComponent<BlurEffect>();
    int soft = count(*shot("blur_on"), inBetween);
    // The extra 200 keeps the check meaningful when the sharp picture has no grey pixels at all
    // and four times that is still 0.
    EXPECT_GT(soft, sharp * 4 + 200);
    blur.setEnabled(false);
    // Exactly equal, as a disabled blur must leave no trace in the picture.
    EXPECT_EQ(count(*shot("blur_off_again"), inBetween), sharp);
}

TEST_F(WindowRenderTest, SunShadowsDarkenTheGroundAtQualityTwo) {
    camera({0, 6, -9}, {35, 0, 0});
    // Asking for shadows on the light is not enough: the first picture is taken at quality 1, and
    // the raised level must add the shade.
    sun({30, -30, 0}).shadows = true;
    shape(PrimitiveShape::Plane, {0, 0, 0}, {30, 1, 30}, Color::white());
    shape(PrimitiveShape::Cylinder, {0, 1.5f, 0}, {1, 3, 1}, Color::red());
    // Ground in the shade: grey, neither the sunny white nor the red of the post.
    auto shade = [](Color c) { return c.g > 0.25f && c.g < 0.8f && c.r - c.g < 0.15f; };
    int unshadowed = count(*shot("quality_1"), shade);
    QualitySettings::setQualityLevel(2);
    int shadowed = count(*shot("quality_2"), shade);
    EXPECT_GT(shadowed, unshadowed + 400);
}

TEST_F(WindowRenderTest, ALampLightsTheGroundAroundIt) {
    camera({0, 6, -9}, {35, 0, 0});
    shape(PrimitiveShape::Plane, {0, 0, 0}, {30, 1, 30}, Color::white());
    // A white plane under neutral light reflects red and green alike and can't pass this test, so
    // only the red lamp's light is counted.
    auto lit = [](Color c) { return c.r > 0.6f && c.g < 0.5f; };
    int before = count(*shot("no_lamp"), lit);
    GameObject& g = GameObject::create("Lamp");
    g.transform().setPosition({0, 1, 0});
    Light& lamp = g.addComponent<Light>();
    lamp.lightType = LightType::Point;
    lamp.color = Color::red();
    lamp.intensity = 3;
    lamp.range = 6;
    int after = count(*shot("red_lamp"), lit);
    // Without the lamp not a single pixel may match, which shows that the later count comes from
    // the lamp alone.
    EXPECT_EQ(before, 0);
    EXPECT_GT(after, 500);
}

TEST_F(WindowRenderTest, EdgesAreSmoothedAtQualityTwoAndThree) {
    Camera& cam = camera({0, 0, -4}, {});
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = Color::black();
    MeshRenderer& tilted = shape(PrimitiveShape::Box, {0, 0, 0}, {2, 2, 2}, Color::white());
    tilted.material.unlit = true;
    // An upright box would have edges along the pixel rows and columns, with no steps to smooth.
    // The turn makes every edge cross pixels at a slant.
    tilted.transform().setEulerAngles({0, 0, 20});
    auto inBetween = [](Color c) { return c.r > 0.15f && c.r < 0.85f; };
    int jagged = count(*shot("edges_quality_1"), inBetween);
    QualitySettings::setQualityLevel(2);
    int smoothed = count(*shot("edges_quality_2"), inBetween);
    QualitySettings::setQualityLevel(3);
    int multisampled = count(*shot("edges_quality_3"), inBetween);
    // Each smoothed picture is compared with the jagged one and not with the other, as nothing
    // here says which of the two has more grey pixels.
    EXPECT_GT(smoothed, jagged + 100);
    EXPECT_GT(multisampled, jagged + 100);
}

TEST_F(WindowRenderTest, VertexAlphaFadesABuiltMeshAndFogHidesTheDistance) {
    Camera& cam = camera({0, 0, -5}, {});
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = Color::white();
    // A skid-mark-like quad facing the camera: black, opaque on the left, clear on the right.
    auto mesh = std::make_shared<Mesh>();
    mesh->setVertices({{-2, -1, 0}, {-2, 1, 0}, {2, 1, 0}, {2, -1, 0}});
    mesh->setColors({{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    mesh->setTriangles({0, 1, 2, 0, 2, 3});
    GameObject& marks = GameObject::create("Marks");
    marks.addComponent<MeshFilter>().setMesh(mesh);
    MeshRenderer& look = marks.addComponent<MeshRenderer>();
    look.material.renderMode = RenderMode::Transparent;
    look.material.unlit = true;
    look.material.color = Color::white();
    auto picture = shot("vertex_alpha");
    // The quad spans about x = 77 to 243 here, and its alpha falls evenly from 1 to 0. At x = 100
    // alpha is about 0.86, leaving 0.14 of the white; at 160 about half is left; at 215 about
    // 0.83.
    EXPECT_LT(picture->getPixel(100, 120).r, 0.35f);
    float middle = picture->getPixel(160, 120).r;
    EXPECT_GT(middle, 0.35f);
    EXPECT_LT(middle, 0.65f);
    EXPECT_GT(picture->getPixel(215, 120).r, 0.7f);

    marks.setActive(false);
    // Black, so a grey pixel further down can't be the background's own colour.
    cam.backgroundColor = Color::black();
    shape(PrimitiveShape::Box, {-1.5f, 0, 0}, {1, 1, 1}, Color::red()).material.unlit = true;
    // Seen from z = -5 its front face is 150 units away and covers about x = 208 to 222, the
    // stretch the loop below scans.
    shape(PrimitiveShape::Box, {40, 0, 150}, {10, 10, 10}, Color::red()).material.unlit = true;
    RenderSettings& fog = GameObject::create("Fog").addComponent<RenderSettings>();
    fog.fog = true;
    fog.fogMode = FogMode::Exponential;
    // Exponential fog leaves e^(-0.05 x distance) of a colour. The near box, 4.5 away, keeps about
    // 0.80, so it mixes in little grey and still passes as reddish; the far one, at 150, keeps
    // less than 0.001 and turns grey.
    fog.fogDensity = 0.05f;
    fog.fogColor = Color::gray();
    auto foggy = shot("fog");
    EXPECT_TRUE(reddish(foggy->getPixel(105, 120)));  // near: as it is
    int farRed = 0, farGrey = 0;
    for (int x = 207; x < 220; ++x) {
        Color c = foggy->getPixel(x, 120);
        farRed += reddish(c);
        farGrey += std::abs(c.g - 0.5f) < 0.1f && c.r < 0.6f;
    }
    EXPECT_EQ(farRed, 0);
    EXPECT_GT(farGrey, 0);
}

TEST_F(WindowRenderTest, AMeshEditedInPlaceDrawsWhatWasWritten) {
    Camera& cam = camera({0, 0, -5}, {});
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = Color::black();
    auto mesh = std::make_shared<Mesh>();
    // Square q of a row of them facing the camera, in one colour.
    auto writeSquare = [&](int q, Color color) {
        // Squares 0, 1 and 2 are centred on x = -2, 0 and 2, with a gap of one unit between
        // neighbours.
        const float x = -2.0f + 2.0f * static_cast<float>(q);
        // Every square owns four vertices and six indices: square 2 has vertices 8 to 11 and
        // indices 12 to 17.
        const int k = q * 4;
        // Fetched anew on each call, because a span taken before a resize could point at storage
        // the mesh has given up.
        std::span<Vector3> v = mesh->editVertices();
        v[k] = {x - 0.5f, -0.5f, 0};
        v[k + 1] = {x - 0.5f, 0.5f, 0};
        v[k + 2] = {x + 0.5f, 0.5f, 0};
        v[k + 3] = {x + 0.5f, -0.5f, 0};
        for (int i = 0; i < 4; ++i) mesh->editColors()[k + i] = color;
        // Indices count from the start of the mesh, so they are shifted by k; square 1 uses 4, 5,
        // 6 and 4, 6, 7.
        const int first[6] = {k, k + 1, k + 2, k, k + 2, k + 3};
        std::copy(first, first + 6, mesh->editTriangles().begin() + q * 6);
        // Reports only the four vertices written, which is what lets a later frame upload 4
        // instead of the whole mesh.
        mesh->markVerticesChanged(k, 4);
        mesh->markTrianglesChanged();
    };
    // Has to come before the first writeSquare, which writes into vertices, colours and indices
    // that must already exist.
    mesh->resize(4, 6, {.colors = true});
    writeSquare(0, Color::red());
    GameObject& strip = GameObject::create("Strip");
    strip.addComponent<MeshFilter>().setMesh(mesh);
    strip.addComponent<MeshRenderer>().material.unlit = true;
    auto one = shot("in_place_one");
    // At a distance of 5 one world unit covers about 41.5 pixels, so the squares, 2 units apart,
    // are 83 pixels apart.
    const int left = 77, middle = 160, right = 243;  // the squares' centres on the picture
    EXPECT_EQ(one->getPixel(left, 120), Color::red());
    EXPECT_EQ(one->getPixel(middle, 120), Color::black());
    // Grown past what the graphics card holds, then one square written over.
    mesh->resize(12, 18, {.colors = true});
    writeSquare(1, Color::green());
    writeSquare(2, Color::blue());
    auto three = shot("in_place_three");
    // Square 0 was not written again after the resize, so growing the mesh must keep what it
    // already held.
    EXPECT_EQ(three->getPixel(left, 120), Color::red());
    EXPECT_EQ(three->getPixel(middle, 120), Color::green());
    EXPECT_EQ(three->getPixel(right, 120), Color::blue());
    writeSquare(1, Color::yellow());
    auto changed = shot("in_place_changed");
    EXPECT_EQ(changed->getPixel(middle, 120), Color::yellow());
    EXPECT_EQ(changed->getPixel(left, 120), Color::red());
    EXPECT_EQ(changed->getPixel(right, 120), Color::blue());
    // The last frame followed the rewrite of one square, so 4 of the 12 vertices went to the card.
    EXPECT_EQ(render().stats().uploadedVertices, 4);
    // Cuts off square 2 and keeps the other two, without any of them being written again.
    mesh->resize(8, 12, {.colors = true});
    auto shrunk = shot("in_place_shrunk");
    EXPECT_EQ(shrunk->getPixel(middle, 120), Color::yellow());
    EXPECT_EQ(shrunk->getPixel(right, 120), Color::black());
}

TEST_F(WindowRenderTest, ResizedWindowDrawsAtItsNewSize) {
    camera({0, 0, -5}, {});
    window.resize(200, 100);
    auto picture = shot("resized");
    EXPECT_EQ(picture->width(), 200);
    EXPECT_EQ(picture->height(), 100);
    // The window must report the new size too, not just the picture.
    EXPECT_EQ(window.width(), 200);
}

TEST_F(WindowRenderTest, WaterParticlesAndTexturesDraw) {
    camera({0, 3, -10}, {15, 0, 0});
    sun({40, 20, 0});
    GameObject& sea = GameObject::create("Water");
    sea.addComponent<Water>().size = {40, 40};
    Texture checker(2, 2, Color::yellow());
    checker.setPixel(1, 0, Color::blue());
    checker.setPixel(0, 1, Color::blue());
    // Point sampling keeps the texels pure. Blending them would give mixed colours that fail both
    // the yellow and the blue limits.
    checker.filter = TextureFilter::Point;
    MeshRenderer& crate = shape(PrimitiveShape::Box, {0, 1, 0}, {2, 2, 2}, Color::white());
    // The checker is a local variable, so the shared pointer gets a deleter that does nothing; the
    // default one would try to delete an object on the stack.
    crate.material.texture =
        AssetRef<Texture>("checker", std::shared_ptr<Texture>(&checker, [](Texture*) {}));
    crate.material.unlit = true;
    GameObject& sparks = GameObject::create("Sparks");
    sparks.transform().setPosition({-3, 2, 0});
    ParticleSystem& ps = sparks.addComponent<ParticleSystem>();
    ps.startColor = Color::white();
    ps.renderMode = RenderMode::Additive;
    ps.emissionRate = 200;
    // Half a second at 200 particles a second makes about 100. The check asks for just over 50,
    // which leaves room for some to have died by then.
    for (int i = 0; i < 30; ++i) engine->runFrame(1.0f / 60.0f);
    auto picture = shot("water_particles_texture");
    EXPECT_GT(render().stats().particles, 50);
    auto yellow = [](Color c) { return c.r > 0.8f && c.g > 0.8f && c.b < 0.2f; };
    auto blue = [](Color c) { return c.b > 0.8f && c.r < 0.2f && c.g < 0.2f; };
    EXPECT_GT(count(*picture, yellow), 200);
    EXPECT_GT(count(*picture, blue), 200);
    // Water fills the lower part of the picture with a blue-green surface.
    Color sea_ = picture->getPixel(300, 230);
    EXPECT_GT(sea_.b, sea_.r);
}

TEST_F(WindowRenderTest, AFileTextureDrawsWithoutItsPixelsAndAgainOnANewRenderer) {
    Texture checker(2, 2, Color::yellow());
    checker.setPixel(1, 0, Color::blue());
    checker.setPixel(0, 1, Color::blue());
    std::string error;
    ASSERT_TRUE(checker.savePng(dir / "checker.png", error)) << error;
    // The drawn texture has to come from a file, since that is where its pixels can be fetched
    // from after they are released.
    auto fromFile = Texture::loadPng(dir / "checker.png", error);
    ASSERT_NE(fromFile, nullptr) << error;
    fromFile->filter = TextureFilter::Point;
    camera({0, 0, -5}, {});
    MeshRenderer& crate = shape(PrimitiveShape::Box, {0, 0, 0}, {3, 3, 3}, Color::white());
    crate.material.texture = AssetRef<Texture>("checker", fromFile);
    crate.material.unlit = true;
    auto yellow = [](Color c) { return c.r > 0.8f && c.g > 0.8f && c.b < 0.2f; };
    auto blue = [](Color c) { return c.b > 0.8f && c.r < 0.2f && c.g < 0.2f; };
    auto first = shot("file_texture");
    // Drawing the frame put the texture on the card and released the copy in memory.
    EXPECT_FALSE(fromFile->hasPixels()) << "the card holds the only copy";
    EXPECT_GT(count(*first, yellow), 200);
    EXPECT_GT(count(*first, blue), 200);
    // A new renderer has no copy on the card: the pixels come from the file again.
    auto renderer = GlRenderer::create(window, error);
    ASSERT_TRUE(renderer) << error;
    // Replaces the first renderer while scene and texture stay as they are, so the next frame has
    // to upload the texture again.
    render().setBackend(std::move(renderer));
    auto again = shot("file_texture_again");
    EXPECT_GT(count(*again, yellow), 200);
    EXPECT_GT(count(*again, blue), 200);
}

TEST_F(WindowRenderTest, InterfaceFillsAndTextLandWhereAsked) {
    camera({0, 0, -5}, {}).clearFlags = CameraClearFlags::SolidColor;
    // The pass is only registered here and runs when shot() draws the frame. Its coordinates are
    // pixels from the top-left corner.
    render().addUiPass([](UiPainter& p) {
        p.image({0, 0, 100, 100}, Color::red(), nullptr, FillMethod::Horizontal, 0.5f);
        p.image({200, 0, 100, 100}, Color::green(), nullptr, FillMethod::Radial360, 0.25f);
        // A needle lying right, turned a quarter counter-clockwise about its left end: it
        // points up.
        p.rotatedImage({150, 120, 40, 4}, 90, 150, 122, Color::yellow(), nullptr, FillMethod::None,
                       1);
        p.text({0, 150, 320, 90}, "TIDEJUMP", 40, Color::white(), TextAlign::MiddleCenter);
    });
    auto picture = shot("interface");
    // Half of a 100-pixel bar is filled from the left, so x = 25 is inside and x = 75 is past the
    // end.
    EXPECT_EQ(picture->getPixel(25, 50), Color::red());
    EXPECT_NE(picture->getPixel(75, 50), Color::red());
    // A quarter, clockwise from the top: the top-right quarter only.
    EXPECT_EQ(picture->getPixel(275, 25), Color::green());
    EXPECT_NE(picture->getPixel(225, 25), Color::green());
    EXPECT_NE(picture->getPixel(275, 75), Color::green());
    // Turned about (150, 122), the needle covers about x = 148 to 152 and y = 82 to 122. The point
    // (180, 122) lay on it before the turn and must now be empty.
    EXPECT_EQ(picture->getPixel(151, 100), Color::yellow());
    EXPECT_NE(picture->getPixel(180, 122), Color::yellow());
    int white = 0;
    // Looks only at the text's own rectangle. Exact white leaves out the softened edges of the
    // letters.
    for (int y = 150; y < 240; ++y)
        for (int x = 0; x < 320; ++x) white += picture->getPixel(x, y) == Color::white();
    EXPECT_GT(white, 300);
}

TEST_F(WindowRenderTest, OutlinedTextStaysReadableOnAPaleBackground) {
    camera({0, 0, -5}, {}).clearFlags = CameraClearFlags::SolidColor;
    // Neither dark nor pure white, so every pixel counted in either group comes from the glyphs or
    // their outline.
    const Color cream{0.95f, 0.88f, 0.74f, 1};
    const TextOutline outline{Color::black(), 2};
    // Captures by reference: cream and outline are read when the frame is drawn, so they have to
    // live past the call to shot().
    render().addUiPass([&](UiPainter& p) {
        p.image({0, 0, 320, 240}, cream, nullptr, FillMethod::None, 1);
        p.text({0, 0, 320, 120}, "88", 60, Color::white(), TextAlign::MiddleCenter);
        p.outlinedText({0, 120, 320, 120}, "88", 60, Color::white(), TextAlign::MiddleCenter,
                       outline);
    });
    auto picture = shot("outlined_text");
    auto dark = [](Color c) { return c.r < 0.25f && c.g < 0.25f && c.b < 0.25f; };
    // Both halves are 120 rows high and hold the same text at the same size and alignment, so
    // their counts can be compared directly.
    auto inHalf = [&](int top) {
        int n = 0, white = 0;
        for (int y = top; y < top + 120; ++y)
            for (int x = 0; x < 320; ++x) {
                n += dark(picture->getPixel(x, y));
                white += picture->getPixel(x, y) == Color::white();
            }
        return std::pair{n, white};
    };
    auto [plainDark, plainWhite] = inHalf(0);
    auto [outlinedDark, outlinedWhite] = inHalf(120);
    // Shows that the dark limit does not pick up softened edges of white letters, so dark pixels
    // in the other half are outline.
    EXPECT_EQ(plainDark, 0);
    EXPECT_GT(outlinedDark, 300) << "a dark ring round the glyphs";
    EXPECT_GT(outlinedWhite, 200) << "the text itself is drawn over its outline";
    // A fifth either way: with 1,000 plain white pixels the outlined text may have 800 to 1,200.
    // An outline painted over the letters would fall well short.
    EXPECT_NEAR(outlinedWhite, plainWhite, plainWhite / 5);
}

TEST_F(WindowRenderTest, CloudsCoverPartOfTheSkyAtQualityTwoButNotOne) {
    camera({0, 0, 0}, {-60, 0, 0});  // looking up
    RenderSettings& sky = GameObject::create("Sky").addComponent<RenderSettings>();
    sky.cloudCover = 0.6f;
    auto cloudy = [](Color c) { return c.r > 0.55f; };  // white or grey, not sky blue
    // The cover is already set, so it is the quality level that keeps the clouds away.
    EXPECT_EQ(count(*shot("clouds_quality_1"), cloudy), 0);
    QualitySettings::setQualityLevel(2);
    const int covered = count(*shot("clouds_quality_2"), cloudy);
    // Between 5 and 90 percent of the picture, 3,840 to 69,120 pixels: clouds must show, with sky
    // left between them.
    EXPECT_GT(covered, 320 * 240 / 20);
    EXPECT_LT(covered, 320 * 240 * 9 / 10);
    // Still at quality 2, so this shows that the pale pixels came from the cover and not from the
    // higher level.
    sky.cloudCover = 0;
    EXPECT_EQ(count(*shot("clouds_none"), cloudy), 0);
}

TEST_F(WindowRenderTest, ATextureLaidInTheWorldKeepsItsScaleOnABigBox) {
    camera({0, 0, -6}, {});
    // One black and one white texel side by side, so every repeat of the texture adds one stripe
    // of each.
    auto stripes = std::make_shared<Texture>(2, 1, Color::black());
    stripes->setPixel(1, 0, Color::white());
    stripes->filter = TextureFilter::Point;
    MeshRenderer& wall = shape(PrimitiveShape::Box, {0, 0, 0}, {6, 3, 0.1f}, Color::white());
    wall.material.unlit = true;
    wall.material.texture = AssetRef<Texture>("stripes", stripes);
    // Black to white and back along the middle row.
    auto changes = [](const Texture& t) {
        // Compares each pixel of row 120 with its left neighbour, so the scan starts at x = 1.
        int n = 0;
        for (int x = 1; x < t.width(); ++x)
            n += (t.getPixel(x, 120).r > 0.5f) != (t.getPixel(x - 1, 120).r > 0.5f);
        return n;
    };
    const int once = changes(*shot("texture_once"));  // the face's own 0..1 coordinates
    // One change in the middle of the wall, and at most one more at each side where it meets the
    // background.
    EXPECT_LE(once, 3);
    wall.material.worldUv = true;
    wall.material.tiling = 1;  // once per world unit: six times across
    const int perUnit = changes(*shot("texture_per_unit"));
    // Six repeats make twelve stripes with 11 borders between them, and the wall's two sides can
    // add 2, which gives 13 at most.
    EXPECT_GE(perUnit, 10);
    EXPECT_LE(perUnit, 13);
}

}  // namespace
}  // namespace eng
