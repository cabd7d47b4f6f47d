#include "app/game_app.h"

#include <chrono>
#include <filesystem>
#include <iostream>

#include "app/run_report.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/device.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/platform/preferences.h"
#include "engine/platform/random.h"
#include "engine/platform/resources.h"
#include "engine/serialize/scene_loader.h"
#include "engine/ui/ui_system.h"
#include "game/state/game_keys.h"
#include "game/state/game_manager.h"
#include "game/state/scenes.h"

namespace tj {

namespace {

int fail(const std::string& message) {
    std::cerr << "tidejump: " << message << "\n";
    return 2;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int GameApp::main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = Options::parse(args, error);
    if (!options) return fail(error);
    if (options->help) {
        std::cout << Options::usage();
        return 0;
    }
    return GameApp(*options).run();
}

int GameApp::run() {
    if (!setUpFiles()) return 2;
    eng::Engine engine;
    if (!loadInput() || !loadFirstScene(engine)) return 2;
    if (!options_.headless)
        return fail("the window is not available in this build yet; use --headless");
    return runHeadless(engine);
}

bool GameApp::setUpFiles() {
    if (!options_.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options_.dataDir, ec);
        if (!std::filesystem::is_directory(options_.dataDir)) {
            fail("--data-dir " + options_.dataDir + " is not a folder that can be created");
            return false;
        }
        eng::Paths::setDataDirOverride(options_.dataDir);
    }
    eng::Log::setFile(eng::Paths::logFile());
    eng::Preferences::reload();
    eng::Random::seed(options_.seed);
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
    const auto& t = const_cast<eng::Engine&>(engine).timeState();
    if (options_.frames && t.frameCount >= *options_.frames) return true;
    if (options_.seconds && t.unscaledTime + 1e-9 >= *options_.seconds) return true;
    return eng::Device::quitRequested();
}

int GameApp::runHeadless(eng::Engine& engine) {
    if (!options_.frames && !options_.seconds)
        return fail("--headless needs --frames N or --seconds S to know when to stop");
    auto start = std::chrono::steady_clock::now();
    while (!shouldStop(engine)) engine.runFrame(options_.frameSeconds);
    return finish(engine, secondsSince(start), 0);
}

int GameApp::finish(eng::Engine&, double wallSeconds, int status) {
    if (!options_.reportFile.empty()) {
        std::string error;
        if (!RunReport::write(options_.reportFile, wallSeconds, error))
            return fail("--report " + options_.reportFile + ": " + error);
    }
    eng::Preferences::flush();
    return status;
}

}  // namespace tj
