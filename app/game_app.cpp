#include "app/game_app.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>

#include "app/frame_pacer.h"
#include "app/frame_timer.h"
#include "app/process_services.h"
#include "app/render_interpolation.h"
#include "app/run_report.h"
#include "app/stop_signals.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input_system.h"
#include "engine/input/null_input_backend.h"
#include "engine/input/scripted_input.h"
#include "engine/input/sdl_input_backend.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/background_file_writer.h"
#include "engine/platform/device.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/platform/resources.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/serialize/scene_loader.h"
#include "engine/time/time.h"
#include "engine/ui/ui_system.h"
#include "game/state/game_keys.h"
#include "game/state/game_manager.h"
#include "game/state/scenes.h"
#include "game/state/world_scale.h"

namespace tj {

namespace {

int fail(const std::string& message) {
    std::cerr << "tidejump: " << message << "\n";
    return 2;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Taken while the program's statics are set up, before main: as near to the launch as the
// game itself can see (the dynamic loader's work before it takes a few milliseconds).
const std::chrono::steady_clock::time_point kLaunch = std::chrono::steady_clock::now();
// Frames per second while the game is paused (time scale 0) and the display does not pace.
constexpr int kPausedFramesPerSecond = 15;
// Frames a scene benchmark times when neither --frames nor --seconds says.
constexpr int kBenchmarkFrames = 300;

}  // namespace

int GameApp::main(int argc, char** argv, OptionRunner renderBenchmark) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = Options::parse(args, error);
    if (!options) return fail(error);
    if (options->help) {
        std::cout << Options::usage();
        return 0;
    }
    if (options->benchmarkRender && options->scene.empty()) {
        if (!renderBenchmark) return fail("this build has no render benchmark");
        return renderBenchmark(*options);
    }
    return GameApp(*options).run();
}

int GameApp::run() {
    // Refused before anything runs: a headless run renders no frame to save.
    if (options_.headless && !options_.screenshotFile.empty())
        return fail("--screenshot needs a window: a --headless run renders no frame");
    if (options_.headless && options_.benchmarkRender)
        return fail("--benchmark-render needs a window: a --headless run renders no frame");
    if (options_.benchmarkRender && !options_.frames && !options_.seconds)
        options_.frames = FrameTimer::kWarmupFrames + kBenchmarkFrames;
    StopSignals::install();
    if (!makeDataDir()) return 2;
    ProcessServices services({.dataDir = options_.dataDir, .seed = options_.seed});
    eng::Engine engine;
    engine.system<eng::PhysicsWorld>().setGravity({0, -WorldScale::Gravity, 0});
    // Input first: the interface reads the pointer from it every frame.
    engine.system<eng::InputSystem>();
    eng::Window window;
    if (options_.headless) {
        engine.system<eng::RenderSystem>().setDrawing(false);  // the frame order skips drawing
        eng::InputSystem::current().setBackend(std::make_unique<eng::NullInputBackend>());
    } else if (!openWindow(engine, window)) {
        return 2;
    }
    if (!loadInput() || !loadFirstScene(engine)) return closeWindow(engine, window, 2);
    int status = options_.headless ? runHeadless(engine) : runWindowed(engine, window);
    return closeWindow(engine, window, status);
}

bool GameApp::openWindow(eng::Engine& engine, eng::Window& window) {
    eng::WindowOptions windowOptions;
    windowOptions.fullscreen = options_.fullscreen;
    std::string error;
    if (!window.open(windowOptions, error)) {
        fail(error);
        return false;
    }
    auto renderer = eng::GlRenderer::create(window, error);
    if (!renderer) {
        fail(error);
        return false;
    }
    auto& render = engine.system<eng::RenderSystem>();
    render.setBackend(std::move(renderer));
    installPhysicsInterpolation(render);
    // Nothing can be drawn any more, but the run's files still can be written.
    window.setDisplayLostHandler([this] { saveAndReport(); });
    engine.system<eng::AudioSystem>().useOpenAL();  // before any sound exists
    // The window sees its own events first (close, resize, F11), then input takes them.
    eng::InputSystem::current().setBackend(std::make_unique<eng::SdlInputBackend>(
        [&window](const eng::SdlInputBackend::EventHandler& onEvent) {
            window.pollEvents(onEvent);
        }));
    auto& ui = engine.system<eng::UiSystem>();
    ui.setFollowsInput(true);
    render.addUiPass([&ui](eng::UiPainter& painter) { ui.draw(painter); });
    return true;
}

int GameApp::closeWindow(eng::Engine& engine, eng::Window& window, int status) {
    if (!window.isOpen()) return status;
    // The renderer's graphics objects go before the context they live in.
    engine.system<eng::RenderSystem>().setBackend(std::make_unique<eng::NullRenderBackend>());
    // The SDL back-end pumps this window's events: it goes before the window.
    auto& input = eng::InputSystem::current();
    input.setBackend(std::make_unique<eng::NullInputBackend>());
    input.releaseDevices();
    window.close();
    return status;
}

int GameApp::runWindowed(eng::Engine& engine, eng::Window& window) {
    loopStart_ = std::chrono::steady_clock::now();
    auto last = loopStart_;
    auto& input = eng::InputSystem::current();
    // A benchmark ride draws as fast as it can.
    FramePacer pacer(window.vsync() || options_.benchmarkRender, options_.maxFps);
    FrameTimer timer;
    if (pacer.paces())
        eng::Log::info("No vsync: the window keeps to " + std::to_string(options_.maxFps) +
                       " frames per second");
    while (!shouldStop(engine)) {
        input.pollDevices();
        if (window.closeRequested() || window.lost()) break;
        auto now = std::chrono::steady_clock::now();
        float frameSeconds = std::chrono::duration<float>(now - last).count();
        last = now;
        engine.runFrame(frameSeconds);  // draws and swaps
        if (!firstFrameSeconds_) {
            firstFrameSeconds_ = secondsSince(kLaunch);
            // Loading and the shader compiles of the first frame leave much memory freed but
            // still held by the allocator; hand it back to the system.
            malloc_trim(0);
        }
        timer.frameDone(secondsSince(now) * 1000);
        // A paused game shows a still picture and its panel: a few frames a second keep the
        // panel answering without drawing the same picture sixty times over.
        pacer.setRate(eng::Time::timeScale() == 0
                          ? std::min(kPausedFramesPerSecond, options_.maxFps)
                          : options_.maxFps);
        pacer.frameDone();
    }
    logEarlyStop(&window);
    if (options_.benchmarkRender)
        std::cout << timer.describe(options_.scene, window.width(), window.height(),
                                    firstFrameSeconds_.value_or(0))
                  << "; last frame " << engine.system<eng::RenderSystem>().stats().drawCalls
                  << " draw calls, " << engine.system<eng::RenderSystem>().stats().triangles
                  << " triangles\n";
    return finish(engine);
}

bool GameApp::makeDataDir() {
    if (options_.dataDir.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    if (!std::filesystem::is_directory(options_.dataDir)) {
        fail("--data-dir " + options_.dataDir + " is not a folder that can be created");
        return false;
    }
    return true;
}

bool GameApp::loadInput() {
    if (options_.inputFile.empty()) return true;
    if (!std::filesystem::is_regular_file(options_.inputFile)) {
        fail("--input " + options_.inputFile + ": no such file");
        return false;
    }
    std::string error;
    auto script = eng::ScriptedInput::load(options_.inputFile, error);
    if (!script) {
        fail(error);
        return false;
    }
    auto& input = eng::InputSystem::current();
    input.setScript(std::move(*script));
    input.setClickHandler([](std::string_view path) {
        return eng::Engine::current().system<eng::UiSystem>().clickPath(path);
    });
    return true;
}

void GameApp::handOverChoice() {
    // The same hand-over the menus make before they load the gameplay scene.
    if (options_.level) GameManager::Instance().CurrentLevel = *options_.level;
    if (options_.bike) GameManager::Instance().CurrentPlayer = *options_.bike;
    if (options_.level || options_.freeRide)
        eng::Preferences::setInt(PrefKeys::FreeMode, options_.freeRide ? 1 : 0);
}

bool GameApp::loadFirstScene(eng::Engine& engine) {
    handOverChoice();
    // Whichever scene controller comes first starts the run. Until the scenes have their
    // controllers, the app starts it for them.
    GameManager::Instance().StartRun();
    bool haveList = eng::Resources::exists("build_list.json") && eng::SceneManager::loadBuildList();
    std::string start = options_.scene;
    bool gameplayChoice = options_.level || options_.bike || options_.freeRide;
    if (start.empty() && gameplayChoice) start = sceneName(Scenes::GamePlay);
    if (start.empty()) {
        if (!haveList || eng::SceneManager::buildList().empty()) {
            fail("no scene to start: the build list content/build_list.json is missing");
            return false;
        }
        start = eng::SceneManager::buildList().front().name;
    }
    int index = -1;
    auto entry = eng::SceneManager::resolve(start, &index);
    if (!entry) {
        fail("--scene " + start + " is neither a scene of the build list nor a scene file");
        return false;
    }
    std::string error;
    auto scene = eng::SceneLoader::loadScene(entry->file, entry->name, index, error);
    if (!scene) {
        fail(error);
        return false;
    }
    engine.activateScene(std::move(scene));
    return true;
}

bool GameApp::shouldStop(const eng::Engine& engine) const {
    const auto& t = engine.timeState();
    if (options_.frames && t.frameCount >= *options_.frames) return true;
    if (options_.seconds && t.unscaledTime + 1e-9 >= *options_.seconds) return true;
    return StopSignals::received() != 0 || eng::Device::quitRequested();
}

int GameApp::runHeadless(eng::Engine& engine) {
    if (!options_.frames && !options_.seconds)
        return fail("--headless needs --frames N or --seconds S to know when to stop");
    loopStart_ = std::chrono::steady_clock::now();
    while (!shouldStop(engine)) engine.runFrame(options_.frameSeconds);
    logEarlyStop(nullptr);
    return finish(engine);
}

void GameApp::logEarlyStop(const eng::Window* window) const {
    if (int signal = StopSignals::received())
        eng::Log::info("Stopping on " + std::string(StopSignals::name(signal)));
    else if (window && window->lost())
        eng::Log::info("The window was closed through the display server; stopping");
}

int GameApp::finish(eng::Engine& engine) {
    int status = 0;
    if (!options_.screenshotFile.empty()) {
        std::string error;
        if (!engine.system<eng::RenderSystem>().saveScreenshot(options_.screenshotFile, error))
            status = fail("--screenshot " + options_.screenshotFile + ": " + error);
    }
    return saveAndReport() ? status : 2;
}

bool GameApp::saveAndReport() {
    bool reported = true;
    if (!options_.reportFile.empty()) {
        std::string error;
        if (!RunReport::write(options_.reportFile, secondsSince(loopStart_), firstFrameSeconds_,
                              error)) {
            fail("--report " + options_.reportFile + ": " + error);
            reported = false;
        }
    }
    // What the run saved last is on disk before the game says it is done, whatever the report.
    eng::Preferences::flush();
    eng::BackgroundFileWriter::flush();
    return reported;
}

}  // namespace tj
