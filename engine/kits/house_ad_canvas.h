#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"

namespace eng {

class GameObject;
class Text;

/// The house-ad SDK's canvas, kept across scene loads and drawn over every other: it pumps
/// the SDK once a frame in real time (so ads run on while the game is paused) and shows what the
/// SDK has on the screen: the full-screen interstitial or rewarded-video card, the banner, the
/// MREC and the consent form, each with its close button.
class HouseAdCanvas : public Component {
  public:
    static constexpr int kSortingOrder = 1000;

    void awake() override;
    void update() override;

  private:
    void build();
    void refresh();
    GameObject& panel(GameObject* parent, const std::string& name, Vector2 anchorMin,
                      Vector2 anchorMax, Vector2 position, Vector2 size, Color color,
                      bool catchesPresses);
    Text& label(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                float fontSize);
    GameObject& button(GameObject& parent, const std::string& name, const std::string& caption,
                       Vector2 anchor, Vector2 position, Vector2 size, Color color);
    void placeBanner(int style);

    bool built_ = false;
    Ref<GameObject> fullScreen_;
    Ref<Text> fullCaption_, fullDetail_, fullTag_, countdown_;
    Ref<GameObject> fullCard_;
    Ref<GameObject> banner_;
    Ref<Text> bannerCaption_;
    Ref<GameObject> mrec_;
    Ref<Text> mrecCaption_, mrecDetail_;
    Ref<GameObject> consent_;
};

}  // namespace eng
