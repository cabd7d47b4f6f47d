#include "engine/serialize/scene_loader.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector4.h"
#include "engine/platform/resources.h"
#include "engine/serialize/field_visitor.h"
#include "engine/serialize/json_lines.h"
#include "engine/serialize/prefab.h"
#include "engine/serialize/scene_build.h"

namespace eng {

using nlohmann::json;

namespace {

std::optional<std::string> readSceneFile(const std::string& file) {
    if (std::filesystem::is_regular_file(file)) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (in.good() || in.eof()) return text.str();
        return std::nullopt;
    }
    return Resources::readText(file);
}

// Scene loads by name or build index come through the scene manager, which builds with this.
[[maybe_unused]] const bool g_installed =
    (SceneManager::setSceneBuilder(&SceneLoader::loadScene), true);

}  // namespace

std::unique_ptr<Scene> SceneLoader::loadScene(const std::string& file, const std::string& name,
                                              int buildIndex, std::string& error) {
    auto text = readSceneFile(file);
    if (!text) {
        error = file + ": the scene file cannot be read";
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(name, file, buildIndex);
    SceneBuild build(*scene, *text, file);
    if (!build.run()) {
        error = build.error();
        scene->destroyAll();
        return nullptr;
    }
    return scene;
}

std::unique_ptr<Scene> SceneLoader::loadSceneText(const std::string& text, const std::string& label,
                                                  std::string& error) {
    auto scene = std::make_unique<Scene>(std::filesystem::path(label).stem().string(), label, -1);
    SceneBuild build(*scene, text, label);
    if (!build.run()) {
        error = build.error();
        scene->destroyAll();
        return nullptr;
    }
    return scene;
}

bool SceneLoader::addToScene(Scene& scene, const std::string& text, const std::string& label,
                             std::string& error) {
    SceneBuild build(scene, text, label);
    if (!build.run()) {
        error = build.error();
        build.discard();
        return false;
    }
    build.activate();
    return true;
}

}  // namespace eng
