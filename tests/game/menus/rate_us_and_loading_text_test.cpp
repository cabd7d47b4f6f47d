/*
 * Checks the star rating panel in the main menu scene and the loading text and progress bar in the
 * level selection scene. Both parts step the engine in frames of 0.0625 s and read the scene's own
 * objects by path. The star tests depend on timing, while the loading text test sets the slider by
 * hand and calls the component directly.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/ui/slider.h"
#include "game/menus/loading_text.h"
#include "game/menus/rateusfunction.h"
#include "tests/game/menus/menu_scene_fixture.h"

namespace {

constexpr const char* kStars = "/Canvas/RateUsPanel/Card/Star";

class RateUsTest : public MenuScene {
  protected:
    void SetUp() override {
        open("MainMenu");
        frames(1);
        // Shown directly, without the menu button, so the tests need not wait for the splash to
        // go.
        object("/Canvas/RateUsPanel")->setActive(true);
        stars = object("/Canvas/RateUsPanel")->getComponent<Rateusfunction>();
    }
    /// How many stars are lit, and that they are the first ones.
    int lit() const {
        // Star i counts only if the i - 1 stars before it are lit. Stars 1, 2 and 3 give 3; stars
        // 1 and 3 give -1, because the count is 1 and not 2 when star 3 is reached, and -1 then
        // stays.
        int count = 0;
        for (int i = 1; i <= 5; ++i)
            if (object(kStars + std::to_string(i))->getComponent<eng::Animator>()->enabled())
                count = count == i - 1 ? i : -1;
        return count;
    }
    Rateusfunction* stars = nullptr;
};

TEST_F(RateUsTest, ThreeStarsLightHalfASecondApartAndOfferThanks) {
    stars->StarClicked(3);
    EXPECT_EQ(lit(), 1);
    EXPECT_TRUE(shown("/Canvas/RateUsPanel/Card/Thanks"));
    EXPECT_FALSE(shown("/Canvas/RateUsPanel/Card/RateUs"));
    // The first star lights with the press itself, the others at 0.5 s and 1 s. The repeated 3
    // checks that no fourth star follows.
    for (int expected : {2, 3, 3}) {
        seconds(0.5f);
        EXPECT_EQ(lit(), expected);
    }
}

TEST_F(RateUsTest, FiveStarsAfterThreeOfferTheStorePageAtOnce) {
    stars->StarClicked(3);
    seconds(1.5f);
    stars->StarClicked(5);
    EXPECT_FALSE(shown("/Canvas/RateUsPanel/Card/Thanks"));
    EXPECT_TRUE(shown("/Canvas/RateUsPanel/Card/RateUs"));
    // The new press starts the timing again, so stars 4 and 5 are due 1.5 s and 2 s after it. The
    // checks at 1.25, 1.75 and 2.25 s fall midway between the steps.
    seconds(1.25f);
    EXPECT_EQ(lit(), 3);  // star 4 lights 1.5 s after the press
    seconds(0.5f);
    EXPECT_EQ(lit(), 4);
    seconds(0.5f);
    EXPECT_EQ(lit(), 5);
}

TEST_F(MenuScene, LoadingTextTruncatesTheSlidersShare) {
    open("LevelSelection");
    object("/Canvas/LoadingScreen")->setActive(true);
    auto* slider = object("/Canvas/LoadingScreen/Progress")->getComponent<eng::Slider>();
    // The slider follows the scene load; set by hand it keeps the value for the frame only, so
    // the text is checked from the component's own update.
    auto* loading = object("/Canvas/LoadingScreen/Percent")->getComponent<LoadingText>();
    // 0.575 is 57.5 percent and must show 57, where rounding would give 58. Likewise 0.999 stays
    // at 99, so 100 appears only for a full slider.
    for (auto [value, shownText] :
         {std::pair{0.575f, "Loading :57%"}, std::pair{0.999f, "Loading :99%"},
          std::pair{1.0f, "Loading :100%"}, std::pair{0.0f, "Loading :0%"}}) {
        slider->setValue(value);
        loading->update();
        EXPECT_EQ(text("/Canvas/LoadingScreen/Percent"), shownText) << value;
    }
}

TEST_F(MenuScene, TheLoadingScreenShowsTheProgressOfTheSceneLoad) {
    open("LevelSelection");
    frames(1);
    auto* slider = object("/Canvas/LoadingScreen/Progress")->getComponent<eng::Slider>();
    ASSERT_TRUE(click("/Canvas/FreeRide"));
    frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 0);  // the load has not started
    std::vector<float> seen;
    // At most 80 frames, or 5 s, so a load that never ends fails the scene check below instead of
    // hanging the test.
    for (int i = 0; i < 80 && activeScene() == "LevelSelection"; ++i) {
        frames(1);
        // The scene is checked again before the slider is read, because the slider belongs to
        // LevelSelection and the frame just run may have replaced that scene. Repeated values are
        // skipped, so the size of the list tells how often the bar moved.
        if (activeScene() == "LevelSelection" && (seen.empty() || seen.back() != slider->value()))
            seen.push_back(slider->value());
    }
    EXPECT_EQ(activeScene(), "GamePlay");
    // Stops the test here if too few values were seen, which also keeps back() from being called
    // on an empty list.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_GT(seen.back(), 0);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

}  // namespace
