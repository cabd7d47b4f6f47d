#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/platform/log.h"
#include "engine/serialize/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/state/game_manager.h"
#include "game/state/kvx_save_load.h"
#include "game/state/save_data.h"
#include "tests/support/engine_test.h"

/// One of the game's own menu scenes, opened from the build list as the game opens it, with a
/// fresh game state. A test may write a save file first (saveWith) to start from that progress.
class MenuScene : public tj::test::EngineTest {
  public:
    static constexpr float kFrame = 0.0625f;  // exact in binary: scaled time adds up exactly

    MenuScene() {
        GameManager::reset();
        SaveData::Instance.reset();
        EXPECT_TRUE(eng::SceneManager::loadBuildList());
    }
    ~MenuScene() override {
        GameManager::reset();
        SaveData::Instance.reset();
    }

    /// Writes a save file with this balance and these bike locks (names as the catalogue's).
    static void saveWith(int coins, std::vector<PlayerStats> bikes = {}, int level = 1) {
        SaveData::Instance = std::make_unique<SaveData>();
        SaveData::Instance->Coins = coins;
        SaveData::Instance->Level = level;
        SaveData::Instance->Players = std::move(bikes);
        KVX_SaveLoad::SaveProgress();
        SaveData::Instance.reset();
    }

    /// Opens the scene as the first of a new run: the run starts again from the save file.
    void open(const std::string& name) {
        GameManager::reset();
        SaveData::Instance.reset();
        int index = -1;
        auto entry = eng::SceneManager::resolve(name, &index);
        ASSERT_TRUE(entry) << name;
        std::string error;
        auto scene = eng::SceneLoader::loadScene(entry->file, entry->name, index, error);
        ASSERT_TRUE(scene) << error;
        engine.activateScene(std::move(scene));
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine.runFrame(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

    /// The object at an absolute path, shown or not (its root must be shown).
    static eng::GameObject* object(const std::string& path) {
        const auto slash = path.find('/', 1);
        eng::GameObject* root = eng::GameObject::find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        eng::Transform* t = root->transform().find(path.substr(slash + 1));
        return t ? &t->gameObject() : nullptr;
    }
    static bool shown(const std::string& path) {
        eng::GameObject* o = object(path);
        return o && o->activeInHierarchy();
    }
    static std::string text(const std::string& path) {
        eng::GameObject* o = object(path);
        auto* t = o ? o->getComponent<eng::Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    static bool click(const std::string& path) {
        eng::GameObject* o = object(path);
        auto* b = o ? o->getComponent<eng::Button>() : nullptr;
        return b && b->press();
    }
    std::string activeScene() { return eng::SceneManager::activeScene().name(); }

    eng::Engine engine;
    eng::LogCapture log;
};
