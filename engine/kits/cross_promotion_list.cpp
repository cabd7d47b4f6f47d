/*
 * Turns the XML list of promoted games into entries for display. read() loads the resource and
 * hands its text to parse(); either step can fail and leaves its cause in the same reason string,
 * which read() puts into its one warning.
 */
#include "engine/kits/cross_promotion_list.h"

#include <tinyxml2.h>

#include "engine/platform/log.h"
#include "engine/platform/resources.h"

namespace eng {

namespace {

// 1,048,576 bytes, the size limit handed to readText().
constexpr std::uintmax_t kMaxListBytes = 1 << 20;

// Gives an empty string when the child is absent or does not begin with text, because GetText()
// returns null then.
std::string childText(const tinyxml2::XMLElement& game, const char* name) {
    const tinyxml2::XMLElement* child = game.FirstChildElement(name);
    const char* text = child ? child->GetText() : nullptr;
    return text ? text : "";
}

}  // namespace

std::optional<std::vector<CrossPromotionList::Entry>> CrossPromotionList::parse(
    std::string_view xml, std::string& reason) {
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        reason = std::string("it is not XML (") + document.ErrorStr() + ")";
        return std::nullopt;
    }
    // Only comments or declarations may follow the root element.
    const tinyxml2::XMLElement* root = document.LastChildElement();
    std::vector<Entry> games;
    // Without a root the loop does not run, and the empty result is reported as a list without
    // games.
    for (const tinyxml2::XMLElement* game = root ? root->FirstChildElement() : nullptr; game;
         game = game->NextSiblingElement()) {
        // An incomplete game is still listed: one with only the name Tidejump gets an empty
        // bundleId and appId.
        games.push_back(
            {childText(*game, "name"), childText(*game, "bundleid"), childText(*game, "appid")});
    }
    if (games.empty()) {
        reason = "it lists no games";
        return std::nullopt;
    }
    return games;
}

std::vector<CrossPromotionList::Entry> CrossPromotionList::read(std::string_view contentPath) {
    std::string reason;
    std::optional<std::vector<Entry>> games;
    if (std::optional<std::string> text = Resources::readText(contentPath, &reason, kMaxListBytes))
        games = parse(*text, reason);
    if (!games) {
        Log::warning("The list of promoted games " + std::string(contentPath) + " " + reason +
                     "; the promotion stays hidden");
        return {};
    }
    return *games;
}

}  // namespace eng
