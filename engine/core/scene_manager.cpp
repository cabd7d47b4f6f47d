/*
 * Turns a scene name, file path or build index into a built scene and hands it to the engine,
 * which is asked to do the switch. The build list and the installed builder are program-wide
 * state, so both need to be set up before scenes are loaded by name. Requests go through resolve,
 * then buildScene; the asynchronous form passes the build step to the engine as a callback.
 * Failures found here are logged and leave the current scene alone.
 */
#include "engine/core/scene_manager.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/log.h"
#include "engine/platform/resources.h"

namespace eng {

namespace {
std::vector<SceneManager::BuildEntry>& entries() {
    static std::vector<SceneManager::BuildEntry> list;
    return list;
}

SceneManager::SceneBuilder& builder() {
    static SceneManager::SceneBuilder installed = nullptr;
    return installed;
}

// Tells a file from a mere name: "caves/deep" and "deep.json" count as paths, "deep" does not.
bool looksLikePath(std::string_view s) {
    return s.find('/') != std::string_view::npos || s.ends_with(".json");
}

bool isText(const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() && !it->get<std::string>().empty();
}

// The entries of the build list's JSON, or why it has none: empty when it is good.
std::string readBuildEntries(const nlohmann::json& json,
                             std::vector<SceneManager::BuildEntry>& out) {
    // The messages carry on a sentence that loadBuildList begins with the file's name and ends
    // with a full stop.
    const std::string shape = "is not a list of {\"name\", \"file\"}";
    // Text that failed to parse arrives as a discarded value, which is no array, and is refused
    // here as well.
    if (!json.is_array() || json.empty()) return shape;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const nlohmann::json& e = json[i];
        // Counted from 1 for the reader: a fault at i = 1 is reported as "entry 2".
        const std::string entry = "entry " + std::to_string(i + 1);
        if (!e.is_object() || !isText(e, "name") || !isText(e, "file"))
            return shape + ": " + entry + " has no text \"name\" or \"file\"";
        const std::string file = e["file"].get<std::string>();
        // One refused file rejects the whole list. The entries before it are already in out, so
        // the caller must not use out after an error.
        if (std::string why = Resources::refusal(file); !why.empty())
            return "names a file outside the content folder: " + entry + ", \"" + file + "\" (" +
                   why + ")";
        out.push_back({e["name"].get<std::string>(), file});
    }
    return {};
}
}  // namespace

void SceneManager::setBuildList(std::vector<BuildEntry> list) { entries() = std::move(list); }
const std::vector<SceneManager::BuildEntry>& SceneManager::buildList() { return entries(); }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(entries().size()); }

bool SceneManager::loadBuildList() {
    const std::string file = "The scene build list content/build_list.json";
    std::string reason;
    auto text = Resources::readText("build_list.json", &reason);
    if (!text) {
        Log::error(file + " " + reason + ".");
        return false;
    }
    // Filled on the side: the current build list is replaced only once every entry has passed.
    std::vector<BuildEntry> list;
    // The false turns off exceptions, so malformed JSON comes back as a value that
    // readBuildEntries can refuse.
    std::string problem = readBuildEntries(nlohmann::json::parse(*text, nullptr, false), list);
    if (!problem.empty()) {
        Log::error(file + " " + problem + ".");
        return false;
    }
    setBuildList(std::move(list));
    return true;
}

// The build list comes first, and its first entry with a matching name or file wins. When nothing
// fits, buildIndex is left as it was.
std::optional<SceneManager::BuildEntry> SceneManager::resolve(std::string_view nameOrPath,
                                                              int* buildIndex) {
    const auto& list = entries();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == nameOrPath || list[i].file == nameOrPath) {
            if (buildIndex) *buildIndex = static_cast<int>(i);
            return list[i];
        }
    if (looksLikePath(nameOrPath)) {
        if (buildIndex) *buildIndex = -1;
        std::string file(nameOrPath);
        // A path outside the list is named after its file: "levels/cave.json" gives the name
        // "cave" and the index -1.
        return BuildEntry{std::filesystem::path(file).stem().string(), file};
    }
    return std::nullopt;
}

void SceneManager::loadScene(std::string_view nameOrPath) {
    int index = -1;
    auto entry = resolve(nameOrPath, &index);
    if (!entry) {
        Log::error("Scene '" + std::string(nameOrPath) +
                   "' couldn't be loaded because it is not in the build list.");
        return;
    }
    std::string error;
    // Built before the engine is asked to switch, so a scene that cannot be built never replaces
    // the running one.
    auto scene = buildScene(*entry, index, error);
    if (!scene) {
        Log::error(error);
        return;
    }
    Engine::current().requestSceneLoad(std::move(scene), nullptr);
}

void SceneManager::loadScene(int buildIndex) {
    // Checked first because the indexing below has no bounds check of its own.
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it is not in the build list.");
        return;
    }
    loadScene(entries()[buildIndex].name);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view nameOrPath) {
    auto op = std::make_shared<AsyncOperation>();
    int index = -1;
    auto entry = resolve(nameOrPath, &index);
    if (!entry) {
        Log::error("Scene '" + std::string(nameOrPath) +
                   "' couldn't be loaded because it is not in the build list.");
        // The operation is finished even on failure, so a caller waiting on it does not wait
        // forever. The result is never null.
        op->finish();
        return op;
    }
    Engine::current().requestAsyncLoad(
        [entry = *entry, index](std::string& error) { return buildScene(entry, index, error); },
        op);
    return op;
}

void SceneManager::setSceneBuilder(SceneBuilder b) { builder() = b; }

std::unique_ptr<Scene> SceneManager::buildScene(const BuildEntry& entry, int buildIndex,
                                                std::string& error) {
    // Both ways of loading end here, so without setSceneBuilder each of them fails with this
    // message instead of calling a null builder.
    if (!builder()) {
        error = "Scene '" + entry.name + "' couldn't be loaded: no scene file loader is installed.";
        return nullptr;
    }
    return builder()(entry.file, entry.name, buildIndex, error);
}

std::shared_ptr<AsyncOperation> SceneManager::asyncLoadInProgress() {
    return Engine::current().asyncLoadInProgress();
}

Scene& SceneManager::activeScene() { return Engine::current().activeScene(); }

}  // namespace eng
