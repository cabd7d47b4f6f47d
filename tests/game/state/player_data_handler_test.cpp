/*
 * Checks how the saved list of bikes and the scene's catalogue are brought into line. Short marks
 * such as "A-" and "B+" build both lists, CheckSaveDataPlayers() changes the save and the
 * catalogue in place, and describe() turns the results back into marks for comparison. The
 * function also writes the save file, which the tests confirm by loading it into a fresh record.
 */
#include "game/state/player_data_handler.h"

#include <string>
#include <vector>

#include "game/state/kvx_save_load.h"
#include "save_test_fixture.h"

namespace {

// "A-" is an unlocked bike named A, "B+" a locked one.
std::vector<PlayerStats> stats(std::initializer_list<const char*> bikes) {
    // The last character is the lock mark and all before it is the name, so names may be longer
    // than one letter, as in "B2+".
    std::vector<PlayerStats> out;
    for (std::string bike : bikes)
        out.push_back({bike.substr(0, bike.size() - 1), bike.back() == '+'});
    return out;
}

std::vector<PlayerAttributes> catalogue(std::initializer_list<const char*> bikes) {
    std::vector<PlayerAttributes> out;
    for (const PlayerStats& s : stats(bikes)) {
        PlayerAttributes bike;
        bike.Name = s.Name;
        bike.Locked = s.Lock;
        out.push_back(bike);
    }
    return out;
}

// Puts a blank after each bike, the last one included, so expected texts end in a blank too.
std::string describe(const std::vector<PlayerStats>& list) {
    std::string out;
    for (const PlayerStats& s : list) out += s.Name + (s.Lock ? "+ " : "- ");
    return out;
}

std::string describe(const std::vector<PlayerAttributes>& list) {
    std::string out;
    for (const PlayerAttributes& b : list) out += b.Name + (b.Locked ? "+ " : "- ");
    return out;
}

struct RosterCase {
    const char* name;
    std::vector<PlayerStats> saved;
    std::vector<PlayerAttributes> scene;
    std::string savedAfter;
    std::string sceneAfter;
};

// Keeps the case's name, not its bytes, in test listings.
void PrintTo(const RosterCase& c, std::ostream* out) { *out << c.name; }

// For bikes in matching positions the saved flag wins, and a new bike brings the scene's flag:
// saved "A- B-" with scene "A+ B+ C+" gives "A- B- C+" on both sides. Lists of equal length in a
// different order both stay as they are.
std::vector<RosterCase> rosterCases() {
    return {
        {"first run takes the scene's flags",
         {},
         catalogue({"A-", "B+", "C+"}),
         "A- B+ C+ ",
         "A- B+ C+ "},
        {"a bike added at the end", stats({"A-", "B-"}), catalogue({"A+", "B+", "C+"}), "A- B- C+ ",
         "A- B- C+ "},
        {"a bike removed", stats({"A-", "B-", "C-"}), catalogue({"A+", "C+"}), "A- C- ", "A- C- "},
        {"reordered, same length", stats({"A-", "B-"}), catalogue({"B+", "A+"}), "A- B- ",
         "B+ A+ "},
        {"a repeated saved bike removed twice", stats({"A-", "B-", "B-", "C-"}),
         catalogue({"A+", "C+"}), "A- C- ", "A- C- "},
        // A bike renamed (B to B2) while another is added: the save would end up longer than
        // the catalogue; the bike it no longer has goes, so that positions line up again.
        {"renamed while another is added", stats({"A-", "B-"}), catalogue({"A+", "B2+", "C-"}),
         "A- B2+ C- ", "A- B2+ C- "},
    };
}

class RosterTest : public SaveTest, public ::testing::WithParamInterface<RosterCase> {};

TEST_P(RosterTest, ReconcilesTheSaveAndTheCatalogue) {
    const RosterCase& c = GetParam();
    SaveData::Instance->Players = c.saved;
    std::vector<PlayerAttributes> scene = c.scene;

    std::vector<PlayerAttributes>& result = PlayerDataHandler().CheckSaveDataPlayers(scene);

    // The caller gets back its own vector, not a copy, so the changes show in scene as well.
    EXPECT_EQ(&result, &scene);
    EXPECT_EQ(describe(SaveData::Instance->Players), c.savedAfter);
    EXPECT_EQ(describe(scene), c.sceneAfter);
    // The reconciled list is in the file.
    SaveData::Instance = std::make_unique<SaveData>();
    KVX_SaveLoad::LoadProgress();
    EXPECT_EQ(describe(SaveData::Instance->Players), c.savedAfter);
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RosterTest, ::testing::ValuesIn(rosterCases()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST_F(SaveTest, EveryReconciliationRewritesTheSaveFile) {
    // Both lists name the same bikes in the same order, so nothing is added or removed, and the
    // file must be written all the same.
    SaveData::Instance->Players = stats({"A-", "B+"});
    std::vector<PlayerAttributes> scene = catalogue({"A+", "B+"});
    ASSERT_FALSE(std::filesystem::exists(savePath()));

    PlayerDataHandler().CheckSaveDataPlayers(scene);

    // The saved flag, not the scene's locked one, is what reaches the file.
    EXPECT_EQ(fileJson()["Players"][0]["Lock"], false);
}

TEST_F(SaveTest, WithoutALoadedRecordTheRosterIsLeftAloneAndNothingIsSaved) {
    SaveData::Instance.reset();
    // One locked and one unlocked bike, so a change to either flag would show.
    std::vector<PlayerAttributes> scene = catalogue({"A+", "B-"});

    PlayerDataHandler().CheckSaveDataPlayers(scene);

    EXPECT_EQ(describe(scene), "A+ B- ");
    EXPECT_FALSE(std::filesystem::exists(savePath()));
    EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
}

}  // namespace
