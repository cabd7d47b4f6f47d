/*
 * Turns the ad settings file into an AdSettings value and holds one result for the whole run. The
 * first call to current() reads and parses the file; later calls return the stored outcome,
 * including a failed one. parse() is all or nothing: it fills a local value and gives it up at the
 * first error, so callers never see half-read settings. use() and reset() replace the stored state
 * directly.
 */
#include "game/ads/ad_settings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/platform/resources.h"

namespace {

// Two members tell three states apart: not read yet, read and valid, and read but unusable. The
// last has done set and settings empty.
struct Loaded {
    bool done = false;
    std::optional<AdSettings> settings;
};

Loaded& loaded() {
    static Loaded state;
    return state;
}

bool isLowercaseHex(const std::string& text) {
    // True for an empty string as well, so parse checks the length separately. Capital letters
    // fail.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::optional<eng::AdFill> fillNamed(const std::string& name) {
    // The match is exact and case-sensitive; an unknown name gives nullopt, which parse reports as
    // an error.
    if (name == "serve") return eng::AdFill::Serve;
    if (name == "precache") return eng::AdFill::Precache;
    if (name == "noFill") return eng::AdFill::NoFill;
    if (name == "failures") return eng::AdFill::Failures;
    return std::nullopt;
}

bool readCreatives(const nlohmann::json& list, eng::HouseAdSettings& sdk, std::string& error) {
    if (!list.is_array()) {
        error = "\"creatives\" is not a list";
        return false;
    }
    for (const auto& entry : list) {
        eng::HouseAdCreative creative;
        // The object test must come first, because value() throws on anything else. A missing
        // caption becomes a JSON null and so fails the string test.
        if (!entry.is_object() || !entry.value("caption", nlohmann::json()).is_string()) {
            error = "a creative has no \"caption\" text";
            return false;
        }
        creative.caption = entry["caption"].get<std::string>();
        // Optional texts of the wrong type are skipped and keep their defaults, unlike the
        // caption, which rejects the file.
        if (entry.contains("detail") && entry["detail"].is_string())
            creative.detail = entry["detail"].get<std::string>();
        if (entry.contains("picture") && entry["picture"].is_string())
            creative.picture = entry["picture"].get<std::string>();
        if (entry.contains("action") && entry["action"].is_string())
            creative.action = entry["action"].get<std::string>();
        // A color without exactly four entries is ignored, but a text among the four makes
        // get<float>() throw, and parse then rejects the whole file.
        if (entry.contains("color") && entry["color"].is_array() && entry["color"].size() == 4) {
            const auto& c = entry["color"];
            creative.color = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                              c[3].get<float>()};
        }
        sdk.creatives.push_back(creative);
    }
    return true;
}

}  // namespace

std::optional<AdSettings> AdSettings::parse(std::string_view json, std::string& error) {
    // The false argument makes malformed text yield a discarded value instead of an exception.
    nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "it is not a JSON object";
        return std::nullopt;
    }
    AdSettings settings;
    const nlohmann::json key = root.value("appKey", nlohmann::json());
    if (!key.is_string() || key.get<std::string>().size() != 48 ||
        !isLowercaseHex(key.get<std::string>())) {
        error = "\"appKey\" is not 48 lowercase hexadecimal digits";
        return std::nullopt;
    }
    settings.appKey = key.get<std::string>();
    try {
        // value() uses the default only for a missing key; a present key of the wrong type throws
        // and ends in the catch below.
        settings.sdkPrivacyPolicyUrl = root.value("sdkPrivacyPolicyUrl", std::string());
        std::string fill = root.value("fill", std::string("serve"));
        std::optional<eng::AdFill> mode = fillNamed(fill);
        if (!mode) {
            error = "\"fill\" is \"" + fill + "\", not serve, precache, noFill or failures";
            return std::nullopt;
        }
        settings.sdk.fill = *mode;
        // Out-of-range numbers are pulled in, not refused: 90 becomes 60 and -1 becomes 0.
        settings.sdk.loadSeconds = std::clamp(root.value("loadSeconds", 0.5), 0.0, 60.0);
        settings.sdk.rewardSeconds = std::clamp(root.value("rewardSeconds", 5.0), 0.0, 600.0);
        settings.sdk.interstitialIntervalSeconds =
            std::clamp(root.value("interstitialIntervalSeconds", 0.0), 0.0, 3600.0);
        if (root.contains("creatives") && !readCreatives(root["creatives"], settings.sdk, error))
            return std::nullopt;
    } catch (const nlohmann::json::exception&) {
        error = "a value has the wrong type";
        return std::nullopt;
    }
    return settings;
}

const AdSettings* AdSettings::current() {
    Loaded& state = loaded();
    if (!state.done) {
        // Set before reading, so a failed read is neither repeated nor logged again.
        state.done = true;
        std::string error;
        std::optional<std::string> text = eng::Resources::readText(kFile, &error);
        if (text) state.settings = parse(*text, error);
        if (!state.settings)
            eng::Log::warning("Ads are off: the ad settings content/" + std::string(kFile) + " " +
                              (text ? "are damaged: " : "") + error);
    }
    // Points into the stored state, so the pointer must not be kept across use() or reset().
    return state.settings ? &*state.settings : nullptr;
}

void AdSettings::use(std::optional<AdSettings> settings) {
    loaded().done = true;
    loaded().settings = std::move(settings);
}

void AdSettings::reset() { loaded() = Loaded{}; }
