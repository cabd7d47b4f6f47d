#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "engine/serialize/asset_ref.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

/// Whose games the promotion lists; the name picks the list and the icon folder.
enum class Developers { Brindlecove = 0 };
inline std::array<std::string_view, 1> enumNames(Developers) { return {"Brindlecove"}; }

/// Banner: icon and name; frame: the icon alone.
enum class Promo { Banner = 0, Frame = 1 };
inline std::array<std::string_view, 2> enumNames(Promo) { return {"Banner", "Frame"}; }

/// One promoted game.
struct Games {
    Games(std::string name_c, eng::AssetRef<eng::Texture> icon_c, std::string bundleid_c,
          std::string appid_c);

    std::string Name;
    eng::AssetRef<eng::Texture> Icon;
    /// The game's identifier in the store; its page's address ends in it.
    std::string BundleID;
    std::string AppID;
};

/// A menu's panel of the developer's other games: reads the list once per run
/// (content/CrossPromotion/Developers/<developer>.xml, icons beside it in
/// CrossPromotion/Icons/<developer>/<bundle id>.png), then shows one game after another on a
/// timer; a press on the panel opens the game on display in the browser. A list that is missing,
/// not XML or empty keeps the panel hidden.
class KVX_CrossPromotion : public eng::Component {
  public:
    /// The store's page of a game: this, then the game's bundle identifier.
    static constexpr std::string_view kStorePageAddress = "https://brindlecove.example/games?id=";

    bool EnabePromotion = true;
    Developers Developr = Developers::Brindlecove;
    Promo PromoType = Promo::Banner;
    /// Seconds between two games.
    float RepeatRate = 5;
    eng::Ref<eng::GameObject> PromotionPanel;
    eng::Ref<eng::GameObject> BannerPanel;
    eng::Ref<eng::GameObject> FramePanel;
    eng::Ref<eng::Image> Icon_banner;
    eng::Ref<eng::Image> Icon_frame;
    eng::Ref<eng::Text> Name_banner;
    /// The content path of the list, once read.
    std::string DeveloperFile;

    /// The list has been read in this run, into PromoGames (shared by every panel).
    static bool Initialized;
    static std::vector<Games> PromoGames;

    /// The store page and the name of the game on display; empty before the first rotation.
    std::string promoLink;
    std::string promoName;
    /// The game the next rotation shows.
    int index = 0;

    /// Reads the list of the developer's games into PromoGames.
    void GetGames();
    /// Shows the next game.
    void RepeatPromo();
    /// Opens the store page of the game on display (nothing before the first rotation).
    void OpenPromoGame();

    /// Back to the start of a run: the list is read again by the next panel.
    static void reset();

    void start() override;
    void reflect(eng::FieldVisitor& v) override;
};
