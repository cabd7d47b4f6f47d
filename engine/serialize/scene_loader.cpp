/*
 * Reads scene JSON and hands it to a SceneBuild, either for a new scene or for one that already
 * exists. Loads into a new scene return it with its objects still held, and after a failed build
 * they destroy what was made and return null. Adding to an existing scene activates or discards
 * the built objects itself. A static initialiser registers loadScene with the scene manager.
 */
#include "engine/serialize/scene_loader.h"

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector4.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/resources.h"
#include "engine/serialize/field_visitor.h"
#include "engine/serialize/json_lines.h"
#include "engine/serialize/prefab.h"
#include "engine/serialize/scene_build.h"

namespace eng {

using nlohmann::json;

namespace {

// A scene of the build list is content, read through the content folder's checks; any other
// may also be a file path (a scene named on the command line), tried first.
std::optional<std::string> readSceneFile(const std::string& file, bool ofBuildList,
                                         std::string& reason) {
    std::error_code ec;
    // A name the content rules refuse counts as a file path even when no such file exists, so
    // outside the build list its error comes from the direct read.
    const bool filePath =
        !Resources::refusal(file).empty() || std::filesystem::is_regular_file(file, ec);
    if (!ofBuildList && filePath) return AtomicFile::read(file, Resources::kMaxTextBytes, &reason);
    return Resources::readText(file, &reason);
}

// Scene loads by name or build index come through the scene manager, which builds with this.
[[maybe_unused]] const bool g_installed =
    (SceneManager::setSceneBuilder(&SceneLoader::loadScene), true);

}  // namespace

std::unique_ptr<Scene> SceneLoader::loadScene(const std::string& file, const std::string& name,
                                              int buildIndex, std::string& error) {
    std::string reason;
    auto text = readSceneFile(file, buildIndex >= 0, reason);
    if (!text) {
        error = file + ": the scene file " + reason;
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(name, file, buildIndex);
    // The build refers to the scene, so it is declared after it and destroyed before it.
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
    // A label of levels/yard.json gives the name yard; index -1 puts the scene outside the build
    // list.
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
        // The scene may hold older objects, so only this build's are removed, not everything.
        build.discard();
        return false;
    }
    build.activate();
    return true;
}

}  // namespace eng
