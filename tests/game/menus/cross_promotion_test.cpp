// The promoted-games list and the panel that rotates through it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/kits/cross_promotion_list.h"
#include "engine/platform/device.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/platform/temp_directory.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menus/kvx_cross_promotion.h"
#include "tests/support/engine_test.h"

namespace {

using eng::CrossPromotionList;

// Frames of 0.02 s, so 50 of them make one second.
constexpr float kFrame = 1.0f / 50;

// The texts are joined in as they are, without escaping, and the name doubles as the app id.
std::string gameXml(const std::string& name, const std::string& bundle) {
    return "<game><name>" + name + "</name><bundleid>" + bundle + "</bundleid><appid>" + name +
           "</appid></game>";
}

TEST(CrossPromotionList, ReadsTheGamesOfTheLastTopLevelElement) {
    struct Case {
        const char* what;
        std::string xml;
        std::vector<std::string> names;  // empty: refused
    };
    // The refused inputs include text that is not well-formed XML as well as a proper root element
    // without a single game in it.
    const Case cases[] = {
        {"three games",
         "<list>" + gameXml("A", "a.a") + gameXml("B", "b.b") + gameXml("C", "c") + "</list>",
         {"A", "B", "C"}},
        {"free element names, others ignored, a comment after the root",
         "<?xml version=\"1.0\"?><x><y><extra>1</extra><name>Solo</name><bundleid>s</bundleid>"
         "</y></x><!-- end -->",
         {"Solo"}},
        {"not XML", "<list><game>", {}},
        {"plain text", "Tidejump", {}},
        {"no games", "<list></list>", {}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a reason left by one case cannot be taken for that of
        // the next.
        std::string reason;
        auto games = CrossPromotionList::parse(c.xml, reason);
        std::vector<std::string> names;
        if (games)
            for (const auto& g : *games) names.push_back(g.name);
        EXPECT_EQ(names, c.names) << c.what;
        // A result and a reason exclude each other: a list comes with an empty reason, a refusal
        // with a filled one.
        EXPECT_EQ(games.has_value(), reason.empty()) << c.what;
    }
}

// A content folder of its own holding the list of Brindlecove's games.
class CrossPromotionTest : public tj::test::EngineTest {
  protected:
    // Runs after the members are built, so the engine already exists when the content root and the
    // handler are set. The handler records addresses instead of opening them, and since it
    // captures this, it must not be called once the fixture is gone.
    CrossPromotionTest() {
        std::filesystem::create_directories(content / "CrossPromotion" / "Developers");
        eng::Paths::setContentRoot(content.path());
        eng::Device::setOpenUrlHandler([this](const std::string& url) { opened.push_back(url); });
    }

    void writeList(const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before a panel reads it. Earlier content is replaced.
        std::ofstream(content / "CrossPromotion" / "Developers" / "Brindlecove.xml") << text;
    }
    void writeGames(const std::vector<std::string>& names) {
        std::string xml = "<games>";
        for (const auto& n : names) xml += gameXml(n, "com.brindlecove." + n);
        writeList(xml + "</games>");
    }

    // Builds in code the objects that a scene file would otherwise wire up. All fields are set
    // before the first frame runs, and the returned component belongs to the Promotion object, not
    // to the caller.
    KVX_CrossPromotion& panel(Promo style, bool enabled = true) {
        eng::GameObject& root = eng::GameObject::create("Promotion");
        auto& promo = root.addComponent<KVX_CrossPromotion>();
        promo.PromoType = style;
        promo.EnabePromotion = enabled;
        // With a first turn at one second, a rate of 5 puts the following turns at 6, 11 and 16
        // seconds.
        promo.RepeatRate = 5;
        promo.PromotionPanel = &eng::GameObject::create("PromotionPanel");
        promo.BannerPanel = &eng::GameObject::create("BannerPanel");
        promo.FramePanel = &eng::GameObject::create("FramePanel");
        promo.Icon_banner = &promo.BannerPanel->addComponent<eng::Image>();
        promo.Icon_frame = &promo.FramePanel->addComponent<eng::Image>();
        promo.Name_banner = &promo.BannerPanel->addComponent<eng::Text>();
        // A marker that shows whether the panel has written to the text at all.
        promo.Name_banner->text = "untouched";
        return promo;
    }
    // Runs until the given time since the first frame, seconds.
    void runUntil(float seconds) {
        // Time adds up across calls, so going from 1.1 to 6.1 runs five more seconds, not 6.1. The
        // small allowance absorbs the rounding of repeated additions, which could otherwise cost
        // an extra frame.
        while (elapsed_ < seconds - 1e-4f) {
            engine.runFrame(kFrame);
            elapsed_ += kFrame;
        }
    }

    // This folder and the list of opened addresses are declared before the engine, so both outlive
    // it.
    eng::TempDirectory content{"tidejump-promo"};
    std::vector<std::string> opened;
    eng::Engine engine;

  private:
    float elapsed_ = 0;
};

TEST_F(CrossPromotionTest, ABannerShowsTheGamesInTurnFromOneSecondOn) {
    writeGames({"One", "Two", "Three"});
    KVX_CrossPromotion& promo = panel(Promo::Banner);
    // Still before the first turn: the right panel is already visible, but no game has been
    // written into it.
    runUntil(0.9f);
    EXPECT_EQ(promo.Name_banner->text, "untouched");
    EXPECT_TRUE(promo.PromotionPanel->activeSelf());
    EXPECT_TRUE(promo.BannerPanel->activeSelf());
    EXPECT_FALSE(promo.FramePanel->activeSelf());
    // Each check comes 0.1 s after a turn, clear of rounding. The fourth turn is past the end of
    // the three games and starts again with the first.
    for (auto [at, name] :
         {std::pair{1.1f, "One"}, {6.1f, "Two"}, {11.1f, "Three"}, {16.1f, "One"}}) {
        runUntil(at);
        EXPECT_EQ(promo.Name_banner->text, name) << at;
        EXPECT_EQ(promo.promoLink,
                  std::string(KVX_CrossPromotion::kStorePageAddress) + "com.brindlecove." + name);
    }
}

TEST_F(CrossPromotionTest, OneGameIsShownOnEveryTurn) {
    writeGames({"Tidejump"});
    KVX_CrossPromotion& promo = panel(Promo::Banner);
    // With a single entry, moving on to the next game has to lead back to the same one.
    for (float at : {1.1f, 6.1f, 11.1f}) {
        runUntil(at);
        EXPECT_EQ(promo.promoName, "Tidejump");
    }
}

TEST_F(CrossPromotionTest, AFrameLeavesTheNameTextAlone) {
    writeGames({"Tidejump"});
    KVX_CrossPromotion& promo = panel(Promo::Frame);
    runUntil(1.1f);
    // Shows that a turn did take place; without it, the unchanged text below would prove nothing.
    EXPECT_EQ(promo.promoName, "Tidejump");
    EXPECT_EQ(promo.Name_banner->text, "untouched");
    EXPECT_TRUE(promo.FramePanel->activeSelf());
    EXPECT_FALSE(promo.BannerPanel->activeSelf());
}

TEST_F(CrossPromotionTest, ADisabledPromotionHidesThePanelButReadsTheList) {
    writeGames({"Tidejump", "Two"});
    KVX_CrossPromotion& promo = panel(Promo::Banner, false);
    // Long enough for the turns at 1, 6 and 11 seconds, none of which may choose a game.
    runUntil(12);
    EXPECT_FALSE(promo.PromotionPanel->activeSelf());
    EXPECT_TRUE(promo.promoName.empty());
    // The list is static and shared by the panels, so it has to be read even when this panel shows
    // nothing.
    EXPECT_TRUE(KVX_CrossPromotion::Initialized);
    EXPECT_EQ(KVX_CrossPromotion::PromoGames.size(), 2u);
}

TEST_F(CrossPromotionTest, ABadListGivesOneLogLineAndAHiddenPanel) {
    const std::vector<std::pair<const char*, std::optional<std::string>>> cases = {
        {"missing", std::nullopt}, {"not XML", "<games><game>"}, {"empty", "<games/>"}};
    for (const auto& [what, text] : cases) {
        // The list and its Initialized flag are static; without the reset, a later case would go
        // by the outcome of the one before.
        KVX_CrossPromotion::reset();
        // Removing a file that does not exist is no error, so this also works on the first pass.
        std::filesystem::remove(content / "CrossPromotion" / "Developers" / "Brindlecove.xml");
        if (text) writeList(*text);
        // The log's count keeps growing over the cases, so only the difference is compared.
        const int before = eng::Log::count(eng::LogLevel::Warning);
        KVX_CrossPromotion& first = panel(Promo::Banner);
        KVX_CrossPromotion& second = panel(Promo::Frame);  // the list is not read again
        // 350 frames are 7 seconds, past the turns at 1 and 6, so a warning repeated on each turn
        // would be counted. runUntil would not do here: its clock carries over, and the later
        // cases would run no frames.
        for (int frame = 0; frame < 350; ++frame) engine.runFrame(kFrame);
        EXPECT_EQ(eng::Log::count(eng::LogLevel::Warning) - before, 1) << what;
        EXPECT_FALSE(first.PromotionPanel->activeSelf()) << what;
        EXPECT_FALSE(second.PromotionPanel->activeSelf()) << what;
        first.OpenPromoGame();
        EXPECT_TRUE(opened.empty()) << what;
    }
}

TEST_F(CrossPromotionTest, ThePanelOpensTheStorePageOfTheGameOnDisplay) {
    // The id holds characters with a meaning of their own in an address, to show that they are
    // encoded.
    writeList("<games>" + gameXml("Odd", "x&y=1 z") + "</games>");
    KVX_CrossPromotion& promo = panel(Promo::Banner);
    promo.OpenPromoGame();  // before the first turn: no page yet
    EXPECT_TRUE(opened.empty());
    runUntil(1.1f);
    promo.OpenPromoGame();
    ASSERT_EQ(opened.size(), 1u);
    // The ampersand becomes %26, the equals sign %3D and the space %20, so the whole id stays one
    // value in the address.
    EXPECT_EQ(opened[0], std::string(KVX_CrossPromotion::kStorePageAddress) + "x%26y%3D1%20z");
}

using ShippedCrossPromotion = tj::test::EngineTest;

TEST_F(ShippedCrossPromotion, TheGameShipsAListOfHttpsPagesWithIcons) {
    auto games = CrossPromotionList::read("CrossPromotion/Developers/Brindlecove.xml");
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(games.empty());
    for (const auto& g : games) {
        EXPECT_FALSE(g.name.empty());
        EXPECT_TRUE(eng::Device::isOpenableUrl(std::string(KVX_CrossPromotion::kStorePageAddress) +
                                               g.bundleId));
        // Icons are found by bundle id, so adding a game to the list also means adding a PNG file
        // of that name.
        EXPECT_TRUE(std::filesystem::exists(eng::Paths::contentRoot() / "CrossPromotion" / "Icons" /
                                            "Brindlecove" / (g.bundleId + ".png")))
            << g.bundleId;
    }
}

}  // namespace
