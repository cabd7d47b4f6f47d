/*
 * Fills a list of promoted games shared by every panel and rotates a panel through it. The first
 * panel to start reads the list through GetGames, which pairs each entry with its icon; later
 * panels reuse it. On a timer, RepeatPromo puts one game on display and stores its link, which
 * OpenPromoGame hands to the browser. The shared list and its Initialized flag belong together, so
 * reset clears both.
 */
#include "game/menus/kvx_cross_promotion.h"

#include <cctype>
#include <cstdio>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/operation_registry.h"
#include "engine/kits/cross_promotion_list.h"
#include "engine/platform/device.h"
#include "engine/platform/log.h"
#include "engine/platform/resources.h"
#include "engine/serialize/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

TJ_REGISTER_COMPONENT(KVX_CrossPromotion);
TJ_REGISTER_OPERATION(KVX_CrossPromotion, OpenPromoGame);

bool KVX_CrossPromotion::Initialized = false;
std::vector<Games> KVX_CrossPromotion::PromoGames;

namespace {

// The enumerator's value is the index into enumNames, so both must keep the same order, counted
// from 0.
std::string developerName(Developers developer) {
    return std::string(enumNames(developer)[static_cast<std::size_t>(developer)]);
}

// The identifier goes into the address's query as it is only where it is plainly an
// identifier; anything else is percent-encoded, so the list cannot change the address.
std::string queryValue(std::string_view text) {
    std::string out;
    // Read as unsigned because std::isalnum needs a value in the range of unsigned char, and so
    // that a byte above 127 prints as two hex digits: 0xE9 becomes %E9.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '.' || c == '_' || c == '-') {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the terminating null; '&' becomes %26.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

eng::AssetRef<eng::Texture> iconOf(const std::string& developer, const std::string& bundleId) {
    const std::string path = "CrossPromotion/Icons/" + developer + "/" + bundleId + ".png";
    eng::AssetRef<eng::Texture> icon;
    std::string error;
    // A missing icon costs a warning; the game still joins the list.
    if (!icon.load(path, error))
        eng::Log::warning("The promoted game " + bundleId + " has no icon: " + error);
    return icon;
}

void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace

Games::Games(std::string name_c, eng::AssetRef<eng::Texture> icon_c, std::string bundleid_c,
             std::string appid_c)
    : Name(std::move(name_c)),
      Icon(std::move(icon_c)),
      BundleID(std::move(bundleid_c)),
      AppID(std::move(appid_c)) {}

void KVX_CrossPromotion::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, EnabePromotion);
    TJ_FIELD(v, Developr);
    TJ_FIELD(v, PromoType);
    TJ_FIELD(v, RepeatRate);
    TJ_FIELD(v, PromotionPanel);
    TJ_FIELD(v, BannerPanel);
    TJ_FIELD(v, FramePanel);
    TJ_FIELD(v, Icon_banner);
    TJ_FIELD(v, Icon_frame);
    TJ_FIELD(v, Name_banner);
}

void KVX_CrossPromotion::start() {
    if (!Initialized) GetGames();
    // An empty list (reported when it was read) has nothing to show.
    if (!EnabePromotion || PromoGames.empty()) {
        setActive(PromotionPanel, false);
        return;
    }
    invokeRepeating("RepeatPromo", 1, RepeatRate, [this] { RepeatPromo(); });
    setActive(PromotionPanel, true);
    setActive(FramePanel, PromoType == Promo::Frame);
    setActive(BannerPanel, PromoType == Promo::Banner);
}

// Appends to PromoGames without clearing it, so a second call without reset would list each game
// twice; start's test of Initialized prevents that.
void KVX_CrossPromotion::GetGames() {
    const std::string developer = developerName(Developr);
    DeveloperFile = "CrossPromotion/Developers/" + developer + ".xml";
    for (const eng::CrossPromotionList::Entry& game : eng::CrossPromotionList::read(DeveloperFile))
        PromoGames.emplace_back(game.name, iconOf(developer, game.bundleId), game.bundleId,
                                game.appId);
    // Set even when the read gave no entries, so later panels do not try the file again in this
    // run.
    Initialized = true;
}

void KVX_CrossPromotion::RepeatPromo() {
    if (PromoGames.empty()) return;
    if (index < 0 || index >= static_cast<int>(PromoGames.size())) index = 0;
    const Games& game = PromoGames[static_cast<std::size_t>(index)];
    eng::Ref<eng::Image>& icon = PromoType == Promo::Banner ? Icon_banner : Icon_frame;
    if (icon) icon->sprite = game.Icon;
    promoName = game.Name;
    if (PromoType == Promo::Banner && Name_banner) Name_banner->text = promoName;
    promoLink = std::string(kStorePageAddress) + queryValue(game.BundleID);
    // Wraps after the last game: three games are shown as 0, 1, 2, 0.
    index = index == static_cast<int>(PromoGames.size()) - 1 ? 0 : index + 1;
}

void KVX_CrossPromotion::OpenPromoGame() {
    if (promoLink.empty()) return;
    eng::Device::openURL(promoLink);
}

void KVX_CrossPromotion::reset() {
    Initialized = false;
    PromoGames.clear();
}
