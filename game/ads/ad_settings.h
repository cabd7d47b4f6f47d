#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/kits/house_ad_sdk.h"

/// The ads' settings, from content/settings/ads.json:
///
///     { "appKey": "<48 lowercase hex digits>",
///       "sdkPrivacyPolicyUrl": "https://...",
///       "fill": "serve" | "precache" | "noFill" | "failures",
///       "loadSeconds": 0.5, "rewardSeconds": 5, "interstitialIntervalSeconds": 60,
///       "creatives": [ { "caption": "...", "detail": "...", "color": [r, g, b, a],
///                        "picture": "NAME", "action": "PLAY NOW" } ] }
///
/// A creative's picture is drawn from content/sprites/ads/NAME_full.png (full screen),
/// NAME_mrec.png and NAME_thumb.png (banner).
///
/// Only "appKey" is required. A damaged file turns the ads off for the run.
struct AdSettings {
    static constexpr std::string_view kFile = "settings/ads.json";

    std::string appKey;
    std::string sdkPrivacyPolicyUrl;
    eng::HouseAdSettings sdk;

    /// The settings in a file's text; nothing, and the reason in `error`, when they are damaged.
    static std::optional<AdSettings> parse(std::string_view json, std::string& error);
    /// The run's settings, read once; nullptr when the ads are off (said once in the log).
    static const AdSettings* current();
    /// Uses these settings instead of the file (nullopt: ads off) until reset().
    static void use(std::optional<AdSettings> settings);
    static void reset();
};
