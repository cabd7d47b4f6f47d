#include "engine/kits/house_ad_canvas.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/kits/ad_codes.h"
#include "engine/kits/consent_manager.h"
#include "engine/kits/house_ad_sdk.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace eng {

namespace {

const Color kDim{0, 0, 0, 0.8f};
const Color kCloseColor{0.85f, 0.2f, 0.15f, 1};
const Color kWhite{1, 1, 1, 1};

Color darker(Color c, float by) { return {c.r * by, c.g * by, c.b * by, c.a}; }

}  // namespace

void HouseAdCanvas::awake() { gameObject().addComponent<Canvas>().sortingOrder = kSortingOrder; }

void HouseAdCanvas::update() {
    if (!built_) build();
    HouseAdSdk::instance().pump(Time::unscaledDeltaTime());
    refresh();
}

GameObject& HouseAdCanvas::panel(GameObject* parent, const std::string& name, Vector2 anchorMin,
                                 Vector2 anchorMax, Vector2 position, Vector2 size, Color color,
                                 bool catchesPresses) {
    GameObject& g = gameObject().scene()->createObject(name, parent ? parent : &gameObject());
    auto& rect = g.addComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    auto& image = g.addComponent<Image>();
    image.color = color;
    image.raycastTarget = catchesPresses;
    return g;
}

Text& HouseAdCanvas::label(GameObject& parent, const std::string& name, Vector2 position,
                           Vector2 size, float fontSize) {
    GameObject& g = gameObject().scene()->createObject(name, &parent);
    auto& rect = g.addComponent<RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    auto& text = g.addComponent<Text>();
    text.fontSize = fontSize;
    text.alignment = TextAlign::MiddleCenter;
    text.color = kWhite;
    text.outlineWidth = 1.5f;
    text.raycastTarget = false;
    return text;
}

GameObject& HouseAdCanvas::button(GameObject& parent, const std::string& name,
                                  const std::string& caption, Vector2 anchor, Vector2 position,
                                  Vector2 size, Color color) {
    GameObject& g = panel(&parent, name, anchor, anchor, position, size, color, true);
    g.addComponent<Button>();
    label(g, "Label", {0, 0}, size, std::round(size.y * 0.5f)).text = caption;
    return g;
}

void HouseAdCanvas::build() {
    built_ = true;
    GameObject& banner =
        panel(nullptr, "Banner", {0.5f, 1}, {0.5f, 1}, {0, -36}, {600, 72}, kWhite, true);
    bannerCaption_ = &label(banner, "Caption", {-16, 0}, {540, 66}, 24);
    button(banner, "Close", "X", {1, 1}, {-16, -16}, {32, 32}, kCloseColor)
        .getComponent<Button>()
        ->onClick.addListener([] { HouseAdSdk::instance().closeBanner(); });
    banner_ = &banner;

    // The MREC sits in the bottom right corner, clear of a panel in the middle of the screen.
    GameObject& mrec =
        panel(nullptr, "Mrec", {1, 0}, {1, 0}, {-165, 140}, {300, 250}, kWhite, true);
    mrecCaption_ = &label(mrec, "Caption", {0, 40}, {280, 90}, 30);
    mrecDetail_ = &label(mrec, "Detail", {0, -50}, {280, 80}, 20);
    button(mrec, "Close", "X", {1, 1}, {-16, -16}, {32, 32}, kCloseColor)
        .getComponent<Button>()
        ->onClick.addListener([] { HouseAdSdk::instance().hideMrecView(); });
    mrec_ = &mrec;

    // Full screen: a dimmer that keeps presses from the game, the card and its close button.
    GameObject& full = panel(nullptr, "FullScreen", {0, 0}, {1, 1}, {0, 0}, {0, 0}, kDim, true);
    GameObject& card =
        panel(&full, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 540}, kWhite, true);
    card.addComponent<Button>().onClick.addListener(
        [] { HouseAdSdk::instance().clickFullScreen(); });
    fullTag_ = &label(card, "Tag", {-360, 240}, {160, 36}, 22);
    fullTag_->text = "AD";
    fullCaption_ = &label(card, "Caption", {0, 60}, {840, 120}, 64);
    fullDetail_ = &label(card, "Detail", {0, -40}, {840, 60}, 32);
    countdown_ = &label(card, "Countdown", {0, -170}, {840, 60}, 36);
    GameObject& close =
        button(full, "Close", "X  CLOSE", {1, 1}, {-110, -50}, {180, 64}, kCloseColor);
    close.getComponent<Button>()->onClick.addListener(
        [] { HouseAdSdk::instance().closeFullScreen(); });
    fullScreen_ = &full;
    fullCard_ = &card;

    GameObject& consent = panel(nullptr, "ConsentForm", {0, 0}, {1, 1}, {0, 0}, {0, 0}, kDim, true);
    GameObject& form = panel(&consent, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {820, 420},
                             {0.1f, 0.12f, 0.18f, 1}, true);
    label(form, "Title", {0, 140}, {780, 60}, 40).text = "Your privacy";
    label(form, "Body", {0, 30}, {780, 140}, 24).text =
        "House ads show the game's own bikes and levels.\nThey collect no personal data and "
        "track nothing.";
    button(form, "Accept", "ACCEPT", {0.5f, 0}, {-150, 70}, {240, 70}, {0.15f, 0.65f, 0.3f, 1})
        .getComponent<Button>()
        ->onClick.addListener([] { ConsentManager::instance().answerForm(true); });
    button(form, "Decline", "DECLINE", {0.5f, 0}, {150, 70}, {240, 70}, {0.35f, 0.37f, 0.42f, 1})
        .getComponent<Button>()
        ->onClick.addListener([] { ConsentManager::instance().answerForm(false); });
    consent_ = &consent;
    refresh();
}

void HouseAdCanvas::placeBanner(int style) {
    auto* rect = banner_->getComponent<RectTransform>();
    bool side = style == AdShowStyle::BannerLeft || style == AdShowStyle::BannerRight;
    rect->sizeDelta = side ? Vector2{160, 600} : Vector2{600, 72};
    if (style == AdShowStyle::BannerTop) {
        rect->anchorMin = rect->anchorMax = {0.5f, 1};
        rect->anchoredPosition = {0, -36};
    } else if (style == AdShowStyle::BannerLeft) {
        rect->anchorMin = rect->anchorMax = {0, 0.5f};
        rect->anchoredPosition = {80, 0};
    } else if (style == AdShowStyle::BannerRight) {
        rect->anchorMin = rect->anchorMax = {1, 0.5f};
        rect->anchoredPosition = {-80, 0};
    } else {
        rect->anchorMin = rect->anchorMax = {0.5f, 0};
        rect->anchoredPosition = {0, 36};
    }
    bannerCaption_->getComponent<RectTransform>()->sizeDelta =
        side ? Vector2{150, 560} : Vector2{540, 66};
}

void HouseAdCanvas::refresh() {
    const HouseAdScreen& s = HouseAdSdk::instance().screen();
    bool full = s.fullScreen != 0;
    if (fullScreen_->activeSelf() != full) fullScreen_->setActive(full);
    if (full) {
        fullCard_->getComponent<Image>()->color = s.fullScreenCreative.color;
        fullCaption_->text = s.fullScreenCreative.caption;
        fullDetail_->text = s.fullScreenCreative.detail;
        bool rewarded = s.fullScreen == AdKind::RewardedVideo;
        fullTag_->text = rewarded ? "REWARDED" : "AD";
        countdown_->text =
            !rewarded ? ""
            : s.rewardEarned
                ? "Reward earned! Close to collect it."
                : "Reward in " + std::to_string(static_cast<int>(std::ceil(s.rewardSecondsLeft))) +
                      " s  (closing now forfeits it)";
    }
    bool banner = s.bannerStyle != 0;
    if (banner_->activeSelf() != banner) banner_->setActive(banner);
    if (banner) {
        placeBanner(s.bannerStyle);
        banner_->getComponent<Image>()->color = darker(s.bannerCreative.color, 1);
        bannerCaption_->text = s.bannerCreative.caption + "  -  " + s.bannerCreative.detail;
    }
    if (mrec_->activeSelf() != s.mrec) mrec_->setActive(s.mrec);
    if (s.mrec) {
        mrec_->getComponent<Image>()->color = s.mrecCreative.color;
        mrecCaption_->text = s.mrecCreative.caption;
        mrecDetail_->text = s.mrecCreative.detail;
    }
    if (consent_->activeSelf() != s.consentForm) consent_->setActive(s.consentForm);
}

}  // namespace eng
