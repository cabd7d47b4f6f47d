#include "app/process_services.h"

#include "engine/core/scene_manager.h"
#include "engine/kits/consent_manager.h"
#include "engine/kits/house_ad_sdk.h"
#include "engine/kits/localization.h"
#include "engine/platform/analytics.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/background_file_writer.h"
#include "engine/platform/device.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/platform/preferences.h"
#include "engine/platform/random.h"
#include "engine/render/mesh_generator.h"
#include "engine/render/quality_settings.h"
#include "engine/serialize/asset_ref.h"
#include "game/ads/ad_settings.h"
#include "game/menus/kvx_cross_promotion.h"
#include "game/state/game_manager.h"
#include "game/state/save_data.h"

namespace tj {

namespace {

// A run killed while it saved leaves the temporary file of that write behind.
void removeLeftoverWrites(const std::filesystem::path& folder) {
    int removed = eng::AtomicFile::removeLeftovers(folder);
    if (removed > 0) {
        eng::Log::info("Removed temporary files of interrupted writes from " + folder.string() +
                       ": " + std::to_string(removed));
    }
}

}  // namespace

ProcessServices::ProcessServices(const Settings& settings) {
    eng::Paths::setDataDirOverride(settings.dataDir);
    eng::Paths::setContentRoot(settings.contentRoot);
    eng::Log::setEcho(settings.echoLog);
    eng::Log::setFile(eng::Paths::logFile());
    removeLeftoverWrites(eng::Paths::dataDir());
    if (eng::Paths::configDir() != eng::Paths::dataDir())
        removeLeftoverWrites(eng::Paths::configDir());
    eng::Preferences::reload();
    eng::Random::seed(settings.seed);
}

// The files on their way first, while every folder is still the run's; then the game's state,
// then the engine's from the top folder down, the log last so that it still reaches its file
// while the others go.
ProcessServices::~ProcessServices() {
    eng::BackgroundFileWriter::shutdown();
    SaveData::Instance.reset();
    GameManager::reset();
    AdSettings::reset();
    eng::HouseAdSdk::reset();
    eng::ConsentManager::reset();
    eng::QualitySettings::reset();
    eng::Localization::reset();
    KVX_CrossPromotion::reset();
    eng::MeshGenerator::clearShared();
    eng::AssetLoaders::clearCache();
    eng::SceneManager::setBuildList({});
    eng::Analytics::reset();
    eng::Device::reset();
    eng::Preferences::reset();
    eng::Random::reset();
    eng::Paths::reset();
    eng::Log::reset();
}

}  // namespace tj
