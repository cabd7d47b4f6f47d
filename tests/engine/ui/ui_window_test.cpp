#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/platform/temp_directory.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"
#include "engine/serialize/scene_loader.h"
#include "tests/engine/ui/ui_test_fixture.h"

// The user interface in a real window (under Xvfb in the test script): the fixture's box, title
// and buttons are found by their pixels, and clicks reach the buttons' listeners.
namespace {

using eng::Color;
using eng::ScreenRect;

/// The bounding box of the pixels of a picture that pass a test, or an empty box.
ScreenRect boundsOf(const eng::Texture& picture, const std::function<bool(Color)>& test,
                    int* count = nullptr) {
    int minX = picture.width(), minY = picture.height(), maxX = -1, maxY = -1, n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (!test(picture.getPixel(x, y))) continue;
            ++n;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    if (count) *count = n;
    if (maxX < 0) return {};
    return {float(minX), float(minY), float(maxX - minX + 1), float(maxY - minY + 1)};
}

bool red(Color c) { return c.r > 0.7f && c.g < 0.3f && c.b < 0.3f; }
bool green(Color c) { return c.g > 0.55f && c.r < 0.3f && c.b < 0.35f; }
bool white(Color c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; }
// The locked button: blue, tinted by the disabled colour and half transparent over the
// dark background.
bool dimBlue(Color c) { return c.b > 0.3f && c.b < 0.6f && c.r < 0.25f && c.g < 0.3f; }

void expectRect(const ScreenRect& found, const ScreenRect& expected, const char* what) {
    EXPECT_NEAR(found.x, expected.x, 2) << what;
    EXPECT_NEAR(found.y, expected.y, 2) << what;
    EXPECT_NEAR(found.width, expected.width, 2) << what;
    EXPECT_NEAR(found.height, expected.height, 2) << what;
}

class UiWindowTest : public ::testing::Test {
  protected:
    // The window outlives the engine, whose renderer must go first.
    eng::Window window;
    eng::Engine engine;
    eng::UiSystem* ui = nullptr;
    eng::RenderSystem* render = nullptr;
    eng::TempDirectory folder{"tidejump-ui"};

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
        std::string error;
        eng::WindowOptions options;
        options.vsync = false;
        ASSERT_TRUE(window.open(options, error)) << error;
        auto renderer = eng::GlRenderer::create(window, error);
        ASSERT_TRUE(renderer) << error;
        render = &engine.system<eng::RenderSystem>();
        render->setBackend(std::move(renderer));
        ui = &engine.system<eng::UiSystem>();
        render->addUiPass([this](eng::UiPainter& painter) { ui->draw(painter); });

        std::ifstream in(std::string(TIDEJUMP_SOURCE_DIR) +
                         "/tests/fixtures/ui/box_label_button.json");
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_TRUE(eng::SceneLoader::addToScene(engine.activeScene(), text.str(),
                                                 "box_label_button.json", error))
            << error;
    }

    /// Draws a frame and reads it back through a screenshot file. TIDEJUMP_UI_SCREENSHOT
    /// names a file to keep a copy in.
    std::shared_ptr<eng::Texture> screenshot(const std::string& name) {
        engine.runFrame(1.0f / 60);
        std::string error;
        const auto file = folder / name;
        EXPECT_TRUE(render->saveScreenshot(file, error)) << error;
        if (const char* keep = std::getenv("TIDEJUMP_UI_SCREENSHOT"))
            render->saveScreenshot(std::string(keep) + "-" + name);
        auto picture = eng::Texture::loadPng(file, error);
        EXPECT_TRUE(picture) << error;
        return picture;
    }

    eng::Vector2 centreOf(const char* path) {
        const ScreenRect r = ui->frameOf(*eng::GameObject::find(path))->rect;
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void mouse(eng::Vector2 at, bool pressed, bool held, bool released) {
        ui->setPointer(eng::PointerState::mouse(at, pressed, held, released));
    }
};

TEST_F(UiWindowTest, BoxTitleAndButtonsShowWhereTheSceneFilePutsThem) {
    auto picture = screenshot("box_label_button.png");
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width(), 1280);
    ASSERT_EQ(picture->height(), 720);

    expectRect(boundsOf(*picture, red), {140, 165, 200, 150}, "the red box");
    expectRect(boundsOf(*picture, green), {280, 480, 240, 80}, "the play button");
    expectRect(boundsOf(*picture, dimBlue), {760, 480, 240, 80}, "the locked button, dimmed");

    // The title: white glyphs centred in their rectangle (480..1040 x 190..290).
    int titlePixels = 0;
    const ScreenRect title = boundsOf(*picture, white, &titlePixels);
    EXPECT_GT(titlePixels, 800);
    EXPECT_GE(title.x, 480);
    EXPECT_LE(title.x + title.width, 1040);
    EXPECT_GE(title.y, 190);
    EXPECT_LE(title.y + title.height, 290);
    EXPECT_NEAR(title.x + title.width / 2, 760, 12);
    EXPECT_NEAR(title.y + title.height / 2, 240, 12);

    // The button's own label: dark glyphs inside the green rectangle.
    int labelPixels = 0;
    for (int y = 480; y < 560; ++y)
        for (int x = 280; x < 520; ++x)
            if (picture->getPixel(x, y).g < 0.3f) ++labelPixels;
    EXPECT_GT(labelPixels, 100);
    EXPECT_LT(labelPixels, 240 * 80 / 4);
}

TEST_F(UiWindowTest, ClickRunsThePlayListenerAndNothingOnTheLockedButton) {
    int played = 0, unlocked = 0;
    eng::GameObject::find("/Canvas/Play")->getComponent<eng::Button>()->onClick.addListener([&] {
        ++played;
    });
    eng::GameObject::find("/Canvas/Locked")->getComponent<eng::Button>()->onClick.addListener([&] {
        ++unlocked;
    });
    screenshot("before.png");

    const eng::Vector2 play = centreOf("/Canvas/Play");
    mouse(play, true, true, false);
    // While held, the button shows its pressed tint.
    auto pressed = screenshot("pressed.png");
    ASSERT_TRUE(pressed);
    const Color tinted = pressed->getPixel(int(play.x) - 100, int(play.y));
    EXPECT_LT(tinted.g, 0.68f) << "pressed tint darkens the green";
    EXPECT_GT(tinted.g, 0.45f);
    mouse(play, false, false, true);
    EXPECT_EQ(played, 1);

    const eng::Vector2 locked = centreOf("/Canvas/Locked");
    mouse(locked, true, true, false);
    mouse(locked, false, false, true);
    EXPECT_EQ(unlocked, 0);
    EXPECT_EQ(played, 1);
}

}  // namespace
