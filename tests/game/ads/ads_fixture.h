#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/kits/house_ad_sdk.h"
#include "engine/platform/log.h"
#include "game/ads/ad_manager.h"
#include "game/ads/ad_settings.h"
#include "tests/support/engine_test.h"

namespace tj::test {

/// An engine with the ad settings of a test (a valid key, loads of 0.5 s, 5 s rewarded videos)
/// and helpers to make an ad manager and run frames of 0.1 s.
class AdsTest : public EngineTest {
  public:
    static constexpr float kFrame = 0.1f;
    static constexpr const char* kKey = "0123456789abcdef0123456789abcdef0123456789abcdef";

    explicit AdsTest(eng::AdFill fill = eng::AdFill::Serve) { useFill(fill); }

    void useFill(eng::AdFill fill) {
        AdSettings settings;
        settings.appKey = kKey;
        settings.sdkPrivacyPolicyUrl = "https://ads.example.org/privacy";
        settings.sdk.fill = fill;
        settings.sdk.creatives = {{"SPRINT BIKE", "In the garage now.", {0.8f, 0.3f, 0.1f, 1}}};
        AdSettings::use(settings);
    }

    AdManager& makeManager(const std::string& name = "AdManager") {
        return eng::GameObject::create(name).addComponent<AdManager>();
    }
    /// A manager whose SDK has initialized and loaded every kind.
    AdManager& readyManager() {
        AdManager& manager = makeManager();
        seconds(1.2f);
        return manager;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine.runFrame(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
    eng::HouseAdSdk& sdk() { return eng::HouseAdSdk::instance(); }
    int linesWith(const std::string& text) const {
        int n = 0;
        for (const auto& entry : log.entries()) n += entry.text.find(text) != std::string::npos;
        return n;
    }

    eng::Engine engine;
    eng::LogCapture log;
};

}  // namespace tj::test
