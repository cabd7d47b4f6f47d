#pragma once
#include <set>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"

namespace eng {

class GameObject;
class Image;
class Text;
struct HouseAdCreative;

/// The house-ad SDK's canvas, kept across scene loads and drawn over every other: it pumps
/// the SDK once a frame in real time (so ads run on while the game is paused) and shows what the
/// SDK has on the screen: the full-screen interstitial or rewarded-video card, the banner, the
/// MREC and the consent form, each with its close button. An ad shows its creative's picture
/// under the caption, the line and the call to action; a picture file that cannot be loaded is
/// named once in the log and the ad shows on its plain card.
class HouseAdCanvas : public Component {
  public:
    static constexpr int kSortingOrder = 1000;

    void awake() override;
    void update() override;

  private:
    /// What one ad's view shows of its creative.
    struct AdView {
        Ref<GameObject> root;
        Ref<Image> card, picture;
        Ref<Text> caption, detail, action;
    };

    void build();
    void buildBanner();
    void buildMrec();
    void buildFullScreen();
    void buildConsentForm();
    void refresh();
    GameObject& panel(GameObject* parent, const std::string& name, Vector2 anchorMin,
                      Vector2 anchorMax, Vector2 position, Vector2 size, Color color,
                      bool catchesPresses);
    Text& label(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                float fontSize);
    GameObject& button(GameObject& parent, const std::string& name, const std::string& caption,
                       Vector2 anchor, Vector2 position, Vector2 size, Color color);
    Image& picture(GameObject& parent);
    Text& tag(GameObject& parent, Vector2 position);
    void placeBanner(int style);
    void show(AdView& view, const HouseAdCreative& creative, const std::string& picturePath);
    void showPicture(Image& image, const std::string& path);

    bool built_ = false;
    AdView full_, banner_, mrec_;
    Ref<Text> fullTag_, countdown_;
    Ref<GameObject> countdownBack_;
    Ref<GameObject> consent_;
    std::set<std::string> missingPictures_;
};

}  // namespace eng
