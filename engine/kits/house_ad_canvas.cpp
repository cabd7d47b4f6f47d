/*
 * Draws the SDK's ads and consent form and turns button presses back into SDK calls. The views are
 * built once, on the first update(); after that each frame pumps the SDK and refresh() copies its
 * screen state into them. Control runs one way: the button listeners call HouseAdSdk or
 * ConsentManager and leave the views alone, so a closed ad disappears when refresh() next reads
 * the state. panel() and label() make the basic parts, the build methods assemble them into
 * AdViews, and show() fills an AdView from a creative.
 */
#include "engine/kits/house_ad_canvas.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/kits/ad_codes.h"
#include "engine/kits/consent_manager.h"
#include "engine/kits/house_ad_sdk.h"
#include "engine/platform/log.h"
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
const Color kStrip{0, 0, 0, 0.62f};
const Color kActionColor{0.16f, 0.68f, 0.3f, 1};

// Scales the colour channels only; alpha stays, so the result is as opaque as the original.
Color darker(Color c, float by) { return {c.r * by, c.g * by, c.b * by, c.a}; }

}  // namespace

void HouseAdCanvas::awake() { gameObject().addComponent<Canvas>().sortingOrder = kSortingOrder; }

void HouseAdCanvas::update() {
    if (!built_) build();
    // The pump comes before refresh() so that what it changes on the SDK's screen shows in this
    // same frame.
    HouseAdSdk::instance().pump(Time::unscaledDeltaTime());
    refresh();
}

// A null parent puts the panel directly on the canvas object. With equal anchors, size is the
// panel's own size; with anchors {0, 0} and {1, 1} it is added to the parent's, so a size of {0,
// 0} fills the parent. catchesPresses decides whether the panel takes a press or lets it through
// to what lies beneath.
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

// Sets no anchors, so the position counts from RectTransform's default ones. The text never takes
// presses, which leaves them to the button or card it sits on.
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

// The anchor serves as both minimum and maximum, so the button keeps its size whatever the
// parent's. The caption's font is half the button's height: 22 for a height of 44. Callers that
// pass an empty caption keep the label as the view's action text, and show() fills it in.
GameObject& HouseAdCanvas::button(GameObject& parent, const std::string& name,
                                  const std::string& caption, Vector2 anchor, Vector2 position,
                                  Vector2 size, Color color) {
    GameObject& g = panel(&parent, name, anchor, anchor, position, size, color, true);
    g.addComponent<Button>();
    label(g, "Label", {0, 0}, size, std::round(size.y * 0.5f)).text = caption;
    return g;
}

// Fills the parent and lets presses through to it. It is made before the strip and the labels so
// that they lie over it.
Image& HouseAdCanvas::picture(GameObject& parent) {
    GameObject& g = panel(&parent, "Picture", {0, 0}, {1, 1}, {0, 0}, {0, 0}, kWhite, false);
    return *g.getComponent<Image>();
}

// The label is wider than its 56 unit back because refresh() may change the text to REWARDED and
// widen the back to 130. Being centred on the back, the label needs no move of its own.
Text& HouseAdCanvas::tag(GameObject& parent, Vector2 position) {
    GameObject& back = panel(&parent, "Tag", {0, 1}, {0, 1}, position, {56, 26}, kStrip, false);
    Text& text = label(back, "Label", {0, 0}, {150, 26}, 18);
    text.text = "AD";
    return text;
}

void HouseAdCanvas::build() {
    built_ = true;
    buildBanner();
    buildMrec();
    buildFullScreen();
    buildConsentForm();
    // Hides the views that have nothing to show before the first pump.
    refresh();
}

void HouseAdCanvas::buildBanner() {
    // This place and size are provisional: placeBanner() sets them from the banner's style
    // whenever one shows. The caption, detail and action start without a position for the same
    // reason.
    GameObject& banner =
        panel(nullptr, "Banner", {0.5f, 1}, {0.5f, 1}, {0, -36}, {600, 72}, kWhite, true);
    GameObject& thumb =
        panel(&banner, "Picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {-260, 0}, {64, 64}, kWhite, false);
    // The fields go in AdView's order: root, card, picture, caption, detail, action. The action
    // stays null here because its button is made afterwards. The root's own image doubles as the
    // card that takes the creative's colour.
    banner_ = {&banner,
               banner.getComponent<Image>(),
               thumb.getComponent<Image>(),
               &label(banner, "Caption", {}, {}, 24),
               &label(banner, "Detail", {}, {}, 14),
               nullptr};
    GameObject& action = button(banner, "Action", "", {0.5f, 0.5f}, {}, {120, 44}, kActionColor);
    action.getComponent<Image>()->raycastTarget = false;  // a press on it is a press on the ad
    banner_.action = action.getComponentInChildren<Text>();
    button(banner, "Close", "X", {1, 1}, {-16, -16}, {32, 32}, kCloseColor)
        .getComponent<Button>()
        ->onClick.addListener([] { HouseAdSdk::instance().closeBanner(); });
}

void HouseAdCanvas::buildMrec() {
    // The MREC sits in the bottom right corner, clear of a panel in the middle of the screen.
    GameObject& mrec =
        panel(nullptr, "Mrec", {1, 0}, {1, 0}, {-165, 140}, {300, 250}, kWhite, true);
    Image& image = picture(mrec);
    // Stretches across the full width; 110 high and centred 55 above the bottom edge, it covers
    // the lowest 110 of the MREC's 250 units, behind both labels and the action.
    panel(&mrec, "Strip", {0, 0}, {1, 0}, {0, 55}, {0, 110}, kStrip, false);
    mrec_ = {&mrec,
             mrec.getComponent<Image>(),
             &image,
             &label(mrec, "Caption", {0, -33}, {284, 28}, 22),
             &label(mrec, "Detail", {0, -58}, {284, 20}, 12),
             nullptr};
    mrec_.caption->alignment = mrec_.detail->alignment = TextAlign::MiddleLeft;
    GameObject& action =
        button(mrec, "Action", "", {0.5f, 0.5f}, {0, -98}, {284, 34}, kActionColor);
    // Lets a press on the action reach the MREC itself, as on the banner.
    action.getComponent<Image>()->raycastTarget = false;
    mrec_.action = action.getComponentInChildren<Text>();
    tag(mrec, {36, -17});
    button(mrec, "Close", "X", {1, 1}, {-16, -16}, {32, 32}, kCloseColor)
        .getComponent<Button>()
        ->onClick.addListener([] { HouseAdSdk::instance().hideMrecView(); });
}

void HouseAdCanvas::buildFullScreen() {
    // A dimmer that keeps presses from the game, the card and its close button.
    GameObject& full = panel(nullptr, "FullScreen", {0, 0}, {1, 1}, {0, 0}, {0, 0}, kDim, true);
    GameObject& card =
        panel(&full, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 540}, kWhite, true);
    // The whole card counts as the ad, so a press anywhere on it is a click.
    card.addComponent<Button>().onClick.addListener(
        [] { HouseAdSdk::instance().clickFullScreen(); });
    Image& image = picture(card);
    panel(&card, "Strip", {0, 0}, {1, 0}, {0, 80}, {0, 160}, kStrip, false);
    full_ = {&full,
             card.getComponent<Image>(),
             &image,
             &label(card, "Caption", {-110, -160}, {620, 70}, 52),
             &label(card, "Detail", {-110, -222}, {620, 40}, 26),
             nullptr};
    full_.caption->alignment = full_.detail->alignment = TextAlign::MiddleLeft;
    GameObject& action =
        button(card, "Action", "", {0.5f, 0.5f}, {320, -190}, {210, 76}, kActionColor);
    // Unlike on the banner and the MREC, this button takes its own presses, so it needs the same
    // listener as the card.
    action.getComponent<Button>()->onClick.addListener(
        [] { HouseAdSdk::instance().clickFullScreen(); });
    full_.action = action.getComponentInChildren<Text>();
    full_.action->fontSize = 30;
    fullTag_ = &tag(card, {44, -24});
    countdownBack_ =
        &panel(&card, "CountdownBack", {0.5f, 1}, {0.5f, 1}, {0, -30}, {500, 44}, kStrip, false);
    // A child of the card and not of its back, so refresh() must blank the text as well as hide
    // the back. The two line up: 240 above the centre of a card 540 high is 30 below its top edge,
    // where the back is centred.
    countdown_ = &label(card, "Countdown", {0, 240}, {500, 44}, 24);
    // Belongs to the dimmer, not the card, which puts it in the corner of the screen and keeps a
    // press on it from counting as a click on the ad.
    GameObject& close =
        button(full, "Close", "X  CLOSE", {1, 1}, {-110, -50}, {180, 64}, kCloseColor);
    close.getComponent<Button>()->onClick.addListener(
        [] { HouseAdSdk::instance().closeFullScreen(); });
}

// Built last, to lie over the ads. Its dimmer takes the presses beside the card, so the form goes
// only through one of the two answers, both of which end in answerForm().
void HouseAdCanvas::buildConsentForm() {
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
}

namespace {

// The part's object must have a RectTransform, as those made by panel() and label() do.
void place(Component& part, Vector2 position, Vector2 size) {
    auto* rect = part.getComponent<RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
}

}  // namespace

// Compares the style as a single value, not as a bit set; any value other than top, left or right
// lands at the bottom. The offsets are half the banner's thickness, which sets it flush with the
// edge: 36 for a strip 72 high, 80 for a column 160 wide.
void HouseAdCanvas::placeBanner(int style) {
    auto* rect = banner_.root->getComponent<RectTransform>();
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
    // A strip: picture, caption over its line, call to action; a column: the same from the top,
    // without the line, which a column is too narrow for.
    place(*banner_.picture, side ? Vector2{0, 190} : Vector2{-260, 0},
          side ? Vector2{144, 144} : Vector2{64, 64});
    place(*banner_.caption, side ? Vector2{0, 80} : Vector2{-40, 13},
          side ? Vector2{150, 60} : Vector2{360, 30});
    place(*banner_.detail, {-40, -15}, {360, 24});
    // Equal values mean the wrong state, a line visible in a column or hidden in a strip, so
    // setActive() runs only on a change.
    if (banner_.detail->gameObject().activeSelf() == side)
        banner_.detail->gameObject().setActive(!side);
    banner_.caption->fontSize = side ? 16 : 24;
    banner_.caption->alignment = banner_.detail->alignment =
        side ? TextAlign::MiddleCenter : TextAlign::MiddleLeft;
    // The view keeps the action's text; the button to be moved is that text's parent.
    auto* action = banner_.action->transform().parent();
    action->getComponent<RectTransform>()->anchoredPosition =
        side ? Vector2{0, -240} : Vector2{205, 0};
}

// Runs every frame for each visible ad, so a sprite is loaded only when its path changes. A path
// that failed is remembered in missingPictures_, which spares later frames another try and another
// warning.
void HouseAdCanvas::showPicture(Image& image, const std::string& path) {
    bool shown = !path.empty() && !missingPictures_.count(path);
    if (shown && image.sprite.path() != path) {
        std::string error;
        if (!image.sprite.load(path, error)) {
            missingPictures_.insert(path);
            Log::warning("House ad picture content/" + path + " is not shown (" + error +
                         "): the ad shows its caption only");
            shown = false;
        }
    }
    if (image.gameObject().activeSelf() != shown) image.gameObject().setActive(shown);
}

void HouseAdCanvas::show(AdView& view, const HouseAdCreative& creative,
                         const std::string& picturePath) {
    view.card->color = creative.color;
    showPicture(*view.picture, picturePath);
    view.caption->text = creative.caption;
    view.detail->text = creative.detail;
    view.action->text = creative.action;
}

void HouseAdCanvas::refresh() {
    const HouseAdScreen& s = HouseAdSdk::instance().screen();
    bool full = s.fullScreen != 0;
    // The active state is compared first here and below, so setActive() is called only when
    // visibility really changes.
    if (full_.root->activeSelf() != full) full_.root->setActive(full);
    if (full) {
        const HouseAdCreative& creative = s.fullScreenCreative;
        show(full_, creative, creative.picturePath("full"));
        bool rewarded = s.fullScreen == AdKind::RewardedVideo;
        fullTag_->text = rewarded ? "REWARDED" : "AD";
        auto* tagRect = fullTag_->transform().parent()->getComponent<RectTransform>();
        tagRect->sizeDelta = {rewarded ? 130.0f : 56.0f, 26};
        // Keeps the tag's left edge 16 from the card's at either width: 130 / 2 + 16 = 81 for
        // REWARDED, 56 / 2 + 16 = 44 for AD.
        tagRect->anchoredPosition = {tagRect->sizeDelta.x / 2 + 16, -24};
        if (countdownBack_->activeSelf() != rewarded) countdownBack_->setActive(rewarded);
        // Rounds the seconds up, so 2.1 reads as 3 and the text does not say 0 while time is left.
        countdown_->text =
            !rewarded ? ""
            : s.rewardEarned
                ? "Reward earned! Close to collect it."
                : "Reward in " + std::to_string(static_cast<int>(std::ceil(s.rewardSecondsLeft))) +
                      " s  (closing now forfeits it)";
    }
    bool banner = s.bannerStyle != 0;
    if (banner_.root->activeSelf() != banner) banner_.root->setActive(banner);
    if (banner) {
        placeBanner(s.bannerStyle);
        show(banner_, s.bannerCreative, s.bannerCreative.picturePath("thumb"));
        // A darker strip of the creative's colour, so the call to action stands out on it.
        banner_.card->color = darker(s.bannerCreative.color, 0.4f);
    }
    if (mrec_.root->activeSelf() != s.mrec) mrec_.root->setActive(s.mrec);
    if (s.mrec) show(mrec_, s.mrecCreative, s.mrecCreative.picturePath("mrec"));
    if (consent_->activeSelf() != s.consentForm) consent_->setActive(s.consentForm);
}

}  // namespace eng
