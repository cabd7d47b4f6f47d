/*
 * Turns a button press into a level or a free ride. At start the buttons of both panels are
 * collected and sorted, then enabled by the saved progress, so CacheButtons must come before
 * LevelsInit. A press reaches PlayLevel with a number fixed when the listeners were added. Mode
 * and level are stored before the wait of a loading sequence, and the gameplay scene is loaded
 * when that wait ends.
 */
#include "game/menus/kvx_level_selection.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <variant>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/operation_registry.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/serialize/fields.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "game/ads/ad_manager_link.h"
#include "game/menus/menu_helpers.h"
#include "game/state/game_keys.h"
#include "game/state/game_manager.h"
#include "game/state/log_events.h"
#include "game/state/save_data.h"

TJ_REGISTER_COMPONENT(KVX_LevelSelection);
TJ_REGISTER_OPERATION(KVX_LevelSelection, BackBtn);
TJ_REGISTER_OPERATION(KVX_LevelSelection, CareerMode);
TJ_REGISTER_OPERATION(KVX_LevelSelection, MegaRampMode);
TJ_REGISTER_OPERATION(KVX_LevelSelection, FreeMode);
TJ_REGISTER_OPERATION(KVX_LevelSelection, ExPlay_me);
TJ_REGISTER_OPERATION(KVX_LevelSelection, modee);
TJ_REGISTER_OPERATION(KVX_LevelSelection, PlayLevel);

int KVX_LevelSelection::gamemode = 0;

namespace {

constexpr float kLevelLoadingDelay = 6;
constexpr int kSecondTrackFirstLevel = 11;

/// The number an object's name spells; names that are not a number sort first, as 0, with a
/// warning, so that a badly named button cannot stop the screen.
int numberInName(const eng::Button& button) {
    const std::string& name = button.gameObject().name();
    int number = 0;
    // The whole name must be a number: "07" gives 7, while "7a" stops before the end, and an empty
    // name or one too large for int sets an error; these three give 0.
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error != std::errc() || end != name.data() + name.size()) {
        eng::Log::warning("Level button \"" + name +
                          "\" is not named by its number in the inspector !");
        return 0;
    }
    return number;
}

// The button's first child is switched along with it; a button without children just changes its
// own state.
void enable(eng::Button& button, bool on) {
    button.interactable = on;
    eng::Transform& t = button.transform();
    if (t.childCount() > 0) t.child(0)->gameObject().setActive(on);
}

}  // namespace

using menus::setActive;

void KVX_LevelSelection::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, PreviousScene);
    TJ_FIELD(v, NextScene);
    TJ_FIELD(v, Locked);
    TJ_FIELD(v, PlayableLevels);
    TJ_FIELD(v, LevelsPanel);
    TJ_FIELD(v, LevelsPanel2);
    TJ_FIELD(v, StuntPanel);
    TJ_FIELD(v, MegaRampPanel);
    TJ_FIELD(v, ButtonClick);
    TJ_FIELD(v, loadingTime);
    TJ_FIELD(v, LoadingScreen);
}

void KVX_LevelSelection::start() {
    AdManagerLink::current().ShowBannerTop();
    eng::Time::setTimeScale(1);
    eng::AudioSystem::current().setPaused(false);
    GameManager::Instance().StartRun();
    CacheButtons();
    LevelsInit();
    // Written when the key is absent, so the mode stored by an earlier visit survives reopening
    // the screen.
    if (!eng::Preferences::hasKey(PrefKeys::FreeMode))
        eng::Preferences::setInt(PrefKeys::FreeMode, 0);
    sendAnalyticsEvent(AnalyticsEvents::LevelSelectionStart);
}

void KVX_LevelSelection::CacheButtons() {
    cache(LevelButtons, LevelsPanel, 1);
    cache(LevelButtons2, LevelsPanel2, kSecondTrackFirstLevel);
}

void KVX_LevelSelection::cache(std::vector<eng::Ref<eng::Button>>& list,
                               const eng::Ref<eng::GameObject>& panel, int firstLevel) {
    if (!panel) return;
    // The mode panels are closed when the screen opens: their buttons count all the same.
    for (eng::Button* button : panel->getComponentsInChildren<eng::Button>(true))
        list.emplace_back(button);
    // Each name is parsed once here, not in the comparison, so a bad name warns once; comparing
    // numbers puts "2" before "10", which text order would not.
    std::vector<std::pair<int, eng::Ref<eng::Button>>> numbered;
    for (const eng::Ref<eng::Button>& button : list)
        numbered.emplace_back(button ? numberInName(*button) : 0, button);
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    list.clear();
    for (auto& [number, button] : numbered) list.push_back(button);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        // The level follows from the position after sorting, not from the name: buttons "1", "2"
        // and "4" on the first panel play 1, 2 and 3, and the third button of the second panel
        // plays 11 + 2 = 13. The listener copies the number because the loop variable is gone when
        // it runs.
        const int level = firstLevel + static_cast<int>(i);
        list[i]->onClick.addListener([this, level] { PlayLevel(level); });
        list[i]->onClick.addListener([this] {
            if (ButtonClick) ButtonClick->play();
        });
    }
}

void KVX_LevelSelection::LevelsInit() {
    const SaveData* save = SaveData::Instance.get();
    if (save && save->UnlockLevels) Locked = false;
    if (!Locked) {
        // PlayableLevels counts per list: 6 enables levels 1 to 6 and 11 to 16, whatever the
        // progress.
        for (auto* list : {&LevelButtons, &LevelButtons2})
            for (std::size_t i = 0; i < list->size(); ++i)
                if (eng::Button* button = (*list)[i].get())
                    button->interactable = static_cast<int>(i) < PlayableLevels;
        return;
    }
    // Each list has its own progress count; without save data both are 0 and the buttons are
    // disabled.
    enableByProgress(LevelButtons, save ? save->Level : 0);
    enableByProgress(LevelButtons2, save ? save->Level2 : 0);
}

// The smaller of the two limits decides. With PlayableLevels at 6, a count of 3 enables positions
// 0 to 2, and a count of 8 still stops after position 5.
void KVX_LevelSelection::enableByProgress(std::vector<eng::Ref<eng::Button>>& list, int unlocked) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (eng::Button* button = list[i].get()) {
            const int position = static_cast<int>(i);
            enable(*button, position < unlocked && position < PlayableLevels);
        }
    }
}

void KVX_LevelSelection::PlayLevel(int level) {
    LogEvents::Instance().Event(NamedEvents::LevelSelectionCompleted,
                                NamedEvents::LevelSelectionCompleted, NamedEvents::Completed);
    GameManager& game = GameManager::Instance();
    game.CurrentLevel = level;
    game.SessionStatus = 1;
    setActive(LoadingScreen, true);
    startSequence(LevelStart());
}

eng::Sequence KVX_LevelSelection::LevelStart() {
    co_await eng::WaitForSeconds(kLevelLoadingDelay);
    eng::SceneManager::loadSceneAsync(sceneName(NextScene));
}

// One press undoes one step: an open panel is closed and the scene stays; with both closed the
// previous scene is loaded.
void KVX_LevelSelection::BackBtn() {
    if (StuntPanel && StuntPanel->activeSelf()) {
        StuntPanel->setActive(false);
    } else if (MegaRampPanel && MegaRampPanel->activeSelf()) {
        MegaRampPanel->setActive(false);
    } else {
        LogEvents::Instance().Event(NamedEvents::LevelSelectionToPlayerSelection,
                                    NamedEvents::LevelSelectionToPlayerSelection,
                                    NamedEvents::Completed);
        eng::SceneManager::loadScene(sceneName(PreviousScene));
    }
}

// Clears a free ride left in the preference; otherwise the stored 1 would still be there when a
// level is chosen. The two mode panels exclude each other.
void KVX_LevelSelection::CareerMode() {
    eng::Preferences::setInt(PrefKeys::FreeMode, 0);
    setActive(StuntPanel, true);
    setActive(MegaRampPanel, false);
}

// Stores the same 0 as CareerMode; the two modes differ by the level numbers their buttons pass,
// from 1 or from 11.
void KVX_LevelSelection::MegaRampMode() {
    eng::Preferences::setInt(PrefKeys::FreeMode, 0);
    setActive(StuntPanel, false);
    setActive(MegaRampPanel, true);
}

void KVX_LevelSelection::FreeMode() { startSequence(FreeModeCor()); }

eng::Sequence KVX_LevelSelection::FreeModeCor() {
    eng::Preferences::setInt(PrefKeys::FreeMode, 1);
    setActive(LoadingScreen, true);
    co_await eng::WaitForSeconds(loadingTime);
    eng::SceneManager::loadSceneAsync(sceneName(NextScene));
}

void KVX_LevelSelection::ExPlay_me() {
    setActive(LoadingScreen, true);
    eng::Preferences::setInt(PrefKeys::TutorilLevelSelection, 1);
    startSequence(Ex_play_me());
}

// Does the same as FreeModeCor, except that ExPlay_me has already shown the loading screen.
eng::Sequence KVX_LevelSelection::Ex_play_me() {
    eng::Preferences::setInt(PrefKeys::FreeMode, 1);
    co_await eng::WaitForSeconds(loadingTime);
    eng::SceneManager::loadSceneAsync(sceneName(NextScene));
}

void KVX_LevelSelection::modee(int) { eng::Log::info("ggg" + std::to_string(gamemode)); }
