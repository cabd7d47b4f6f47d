#include "game/state/kvx_save_load.h"

#include <openssl/sha.h>

#include <cstdio>
#include <regex>

#include "save_test_fixture.h"
#include "tests/support/file_size_limit.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kModified = "Save file modification detected, Resetting your progress !";

// A record with a value other than the default in every field.
void fillProgress(SaveData& record) {
    record.RemoveAds = true;
    record.UnlockLevels = true;
    record.UnlockPlayer = true;
    record.RateUs = 1;
    record.Level = 7;
    record.Level2 = 4;
    record.Coins = 12345;
    record.Players = {{"Dirt Devil", false}, {"Quad \"Q\" Ünder", true}};
}

void expectDefaults(const SaveData& record) {
    EXPECT_FALSE(record.RemoveAds);
    EXPECT_FALSE(record.UnlockLevels);
    EXPECT_FALSE(record.UnlockPlayer);
    EXPECT_EQ(record.RateUs, 0);
    EXPECT_EQ(record.Level, 1);
    EXPECT_EQ(record.Level2, 1);
    EXPECT_EQ(record.Coins, 0);
    EXPECT_TRUE(record.Players.empty());
}

bool isLowerHexDigest(const std::string& text) {
    return std::regex_match(text, std::regex("[0-9a-f]{64}"));
}

TEST_F(SaveTest, FirstRunCreatesTheFileWithTheDefaults) {
    KVX_SaveLoad::LoadProgress();

    EXPECT_TRUE(log.contains("New Game Creation Successful --> " + savePath()));
    Json file = fileJson();
    ASSERT_TRUE(file.is_object()) << fileText();
    std::vector<std::string> members;
    for (auto& [key, value] : file.items()) members.push_back(key);
    EXPECT_EQ(members,
              (std::vector<std::string>{"RemoveAds", "UnlockLevels", "UnlockPlayer", "RateUs",
                                        "Level", "Level2", "Coins", "Players", "hashOfSaveData"}));
    EXPECT_EQ(file["RemoveAds"], false);
    EXPECT_EQ(file["UnlockLevels"], false);
    EXPECT_EQ(file["UnlockPlayer"], false);
    EXPECT_EQ(file["RateUs"], 0);
    EXPECT_EQ(file["Level"], 1);
    EXPECT_EQ(file["Level2"], 1);
    EXPECT_EQ(file["Coins"], 0);
    EXPECT_EQ(file["Players"], Json::array());
    EXPECT_TRUE(isLowerHexDigest(file["hashOfSaveData"].get<std::string>()));
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);
}

TEST_F(SaveTest, SavedProgressLoadsBackAndVerifies) {
    fillProgress(*SaveData::Instance);
    KVX_SaveLoad::SaveProgress();

    SaveData::Instance = std::make_unique<SaveData>();
    KVX_SaveLoad::LoadProgress();

    SaveData expected;
    fillProgress(expected);
    const SaveData& loaded = *SaveData::Instance;
    EXPECT_EQ(loaded.RemoveAds, expected.RemoveAds);
    EXPECT_EQ(loaded.UnlockLevels, expected.UnlockLevels);
    EXPECT_EQ(loaded.UnlockPlayer, expected.UnlockPlayer);
    EXPECT_EQ(loaded.RateUs, expected.RateUs);
    EXPECT_EQ(loaded.Level, expected.Level);
    EXPECT_EQ(loaded.Level2, expected.Level2);
    EXPECT_EQ(loaded.Coins, expected.Coins);
    ASSERT_EQ(loaded.Players.size(), 2u);
    EXPECT_EQ(loaded.Players[1].Name, expected.Players[1].Name);
    EXPECT_EQ(loaded.Players[0].Lock, false);
    EXPECT_EQ(loaded.Players[1].Lock, true);
    EXPECT_TRUE(log.contains("Game Load Successful --> " + savePath()));
    EXPECT_FALSE(log.contains(kModified, eng::LogLevel::Warning));
}

TEST_F(SaveTest, TwoSavesInARowWriteIdenticalFiles) {
    fillProgress(*SaveData::Instance);
    KVX_SaveLoad::SaveProgress();
    std::string first = fileText();
    KVX_SaveLoad::SaveProgress();
    EXPECT_EQ(fileText(), first);
    EXPECT_FALSE(first.empty());
}

TEST_F(SaveTest, DigestIsTheSha256OfTheFileWithTheDigestEmptied) {
    fillProgress(*SaveData::Instance);
    KVX_SaveLoad::SaveProgress();
    std::string text = fileText();

    std::smatch match;
    ASSERT_TRUE(
        std::regex_search(text, match, std::regex("\"hashOfSaveData\": \"([0-9a-f]{64})\"")))
        << text;
    std::string stored = match[1];
    std::string emptied = text;
    emptied.replace(static_cast<std::size_t>(match.position(1)), 64, "");

    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(emptied.data()), emptied.size(), digest);
    char hex[2 * SHA256_DIGEST_LENGTH + 1];
    for (int i = 0; i < SHA256_DIGEST_LENGTH; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    EXPECT_EQ(stored, std::string(hex));
    EXPECT_EQ(emptied, KVX_SaveLoad::SaveObjectJSON());
}

TEST(SaveDigest, IsLowerCaseHexWithLeadingZerosKept) {
    EXPECT_EQ(KVX_SaveLoad::HashGenerator("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// Files that hold the same values in another layout still verify.
struct LayoutCase {
    const char* name;
    std::string (*rewrite)(const Json& saved);
};

const LayoutCase kLayouts[] = {
    {"compact", [](const Json& saved) { return saved.dump(); }},
    {"indented by two", [](const Json& saved) { return saved.dump(2); }},
    {"members reversed",
     [](const Json& saved) {
         Json reversed = Json::object();
         std::vector<std::string> keys;
         for (auto& [key, value] : saved.items()) keys.push_back(key);
         for (auto it = keys.rbegin(); it != keys.rend(); ++it) reversed[*it] = saved[*it];
         return reversed.dump(3);
     }},
    {"extra member",
     [](const Json& saved) {
         Json extra = saved;
         extra["Unknown"] = "ignored";
         return extra.dump(4);
     }},
};

class SaveLayoutTest : public SaveTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(SaveLayoutTest, SameValuesInAnotherLayoutStillVerify) {
    fillProgress(*SaveData::Instance);
    KVX_SaveLoad::SaveProgress();
    writeFile(GetParam().rewrite(fileJson()));

    SaveData::Instance = std::make_unique<SaveData>();
    KVX_SaveLoad::LoadProgress();

    EXPECT_EQ(SaveData::Instance->Coins, 12345);
    EXPECT_EQ(SaveData::Instance->Players.size(), 2u);
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SaveLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// Files that were modified or damaged: progress starts over from the defaults.
struct DamageCase {
    const char* name;
    std::string (*damage)(const Json& saved, const std::string& text);
};

const DamageCase kDamages[] = {
    {"coins_changed",
     [](const Json& saved, const std::string&) {
         Json changed = saved;
         changed["Coins"] = 99999;
         return changed.dump(4);
     }},
    {"digest_changed",
     [](const Json& saved, const std::string&) {
         Json changed = saved;
         std::string digest = changed["hashOfSaveData"];
         digest[0] = digest[0] == 'a' ? 'b' : 'a';
         changed["hashOfSaveData"] = digest;
         return changed.dump(4);
     }},
    {"digest_upper_case",
     [](const Json& saved, const std::string&) {
         Json changed = saved;
         std::string digest = changed["hashOfSaveData"];
         for (char& c : digest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
         changed["hashOfSaveData"] = digest;
         return changed.dump(4);
     }},
    {"digest_missing",
     [](const Json& saved, const std::string&) {
         Json changed = saved;
         changed.erase("hashOfSaveData");
         return changed.dump(4);
     }},
    {"truncated",
     [](const Json&, const std::string& text) { return text.substr(0, text.size() / 2); }},
    {"not_json", [](const Json&, const std::string&) { return std::string("Coins=12345\n"); }},
    {"empty", [](const Json&, const std::string&) { return std::string(); }},
    {"top_level_array", [](const Json&, const std::string&) { return std::string("[1, 2]"); }},
    {"coins_as_text",
     [](const Json& saved, const std::string&) {
         Json changed = saved;
         changed["Coins"] = "12345";
         return changed.dump(4);
     }},
    {"level_as_fraction",
     [](const Json& saved, const std::string&) {
         Json changed = saved;
         changed["Level"] = 7.5;
         return changed.dump(4);
     }},
    {"coins_beyond_32_bits",
     [](const Json& saved, const std::string&) {
         Json changed = saved;
         changed["Coins"] = 4294967296LL;
         return changed.dump(4);
     }},
    {"players_not_an_array",
     [](const Json& saved, const std::string&) {
         Json changed = saved;
         changed["Players"] = "Dirt Devil";
         return changed.dump(4);
     }},
    {"lock_as_number",
     [](const Json& saved, const std::string&) {
         Json changed = saved;
         changed["Players"][0]["Lock"] = 0;
         return changed.dump(4);
     }},
    {"digest_null",
     [](const Json& saved, const std::string&) {
         Json changed = saved;
         changed["hashOfSaveData"] = nullptr;
         return changed.dump(4);
     }},
};

class SaveDamageTest : public SaveTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SaveDamageTest, ResetsToTheDefaultsAndRewritesTheFile) {
    fillProgress(*SaveData::Instance);
    KVX_SaveLoad::SaveProgress();
    writeFile(GetParam().damage(fileJson(), fileText()));

    SaveData::Instance = std::make_unique<SaveData>();
    KVX_SaveLoad::LoadProgress();

    expectDefaults(*SaveData::Instance);
    EXPECT_TRUE(log.contains(kModified, eng::LogLevel::Warning));
    EXPECT_TRUE(log.contains("Game Load Successful --> " + savePath()));

    // The rewritten file holds the defaults and verifies on the next start.
    EXPECT_EQ(fileJson()["Coins"], 0);
    log.clear();
    SaveData::Instance = std::make_unique<SaveData>();
    KVX_SaveLoad::LoadProgress();
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);
    expectDefaults(*SaveData::Instance);
}

INSTANTIATE_TEST_SUITE_P(Damages, SaveDamageTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveTest, ADamagedFileSaysWhatIsWrongWithIt) {
    writeFile("{\"Coins\": ");
    KVX_SaveLoad::LoadProgress();
    EXPECT_TRUE(log.contains("Save file is damaged (not valid JSON): " + savePath(),
                             eng::LogLevel::Warning));
}

TEST_F(SaveTest, AFileThatCannotBeReadOrReplacedIsReportedWithoutCrashing) {
    // A folder where the save file should be: it cannot be read, deleted or renamed over.
    std::filesystem::create_directories(dataDir / "SavedGame.json" / "inside");
    KVX_SaveLoad::LoadProgress();

    expectDefaults(*SaveData::Instance);
    EXPECT_TRUE(log.contains("Save file is damaged (cannot be read)", eng::LogLevel::Warning));
    EXPECT_TRUE(log.contains(kModified, eng::LogLevel::Warning));
    EXPECT_TRUE(
        log.contains("Progress not saved, the previous save file is kept", eng::LogLevel::Error));
    EXPECT_TRUE(std::filesystem::is_directory(dataDir / "SavedGame.json" / "inside"));
}

using tj::test::FileSizeLimit;

TEST_F(SaveTest, AFailedWriteLogsAnErrorAndKeepsThePreviousFile) {
    fillProgress(*SaveData::Instance);
    KVX_SaveLoad::SaveProgress();
    std::string before = fileText();

    SaveData::Instance->Coins = 1;
    {
        FileSizeLimit limit(16);
        KVX_SaveLoad::SaveProgress();
        eng::BackgroundFileWriter::flush();  // the write happens on the writer thread
    }

    EXPECT_TRUE(
        log.contains("Progress not saved, the previous save file is kept", eng::LogLevel::Error));
    EXPECT_EQ(fileText(), before);
    SaveData::Instance = std::make_unique<SaveData>();
    KVX_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Coins, 12345);
}

TEST_F(SaveTest, DeleteProgressRemovesTheFileAndToleratesNone) {
    KVX_SaveLoad::SaveProgress();
    eng::BackgroundFileWriter::flush();  // the write happens on the writer thread
    ASSERT_TRUE(std::filesystem::exists(savePath()));
    KVX_SaveLoad::DeleteProgress();
    EXPECT_FALSE(std::filesystem::exists(savePath()));
    KVX_SaveLoad::DeleteProgress();
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);
}

TEST_F(SaveTest, MissingMembersKeepTheDefaultsOfTheFreshRecord) {
    // Written by hand with only some members and a matching digest.
    SaveData partial;
    partial.Coins = 50;
    SaveData::Instance = std::make_unique<SaveData>(partial);
    std::string digest = KVX_SaveLoad::HashGenerator(KVX_SaveLoad::SaveObjectJSON());
    writeFile("{\"Coins\": 50, \"hashOfSaveData\": \"" + digest + "\"}");

    SaveData::Instance = std::make_unique<SaveData>();
    KVX_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Coins, 50);
    EXPECT_EQ(SaveData::Instance->Level, 1);
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);
}

TEST_F(SaveTest, WithoutARecordSaveWritesNothingAndLoadStartsFromTheDefaults) {
    SaveData::Instance.reset();
    KVX_SaveLoad::SaveProgress();
    EXPECT_FALSE(std::filesystem::exists(savePath()));
    EXPECT_EQ(log.count(eng::LogLevel::Error), 1);

    KVX_SaveLoad::LoadProgress();
    ASSERT_NE(SaveData::Instance, nullptr);
    expectDefaults(*SaveData::Instance);
    EXPECT_TRUE(std::filesystem::exists(savePath()));
}

// The file is written on the writer thread; these saves wait for a flush, so that a test sees
// what only a flush, a load or a delete puts on disk.
TEST_F(SaveTest, ASaveReturnsBeforeTheDiskAndTheNewestOfTheWaitingSavesWins) {
    KVX_SaveLoad::LoadProgress();
    const std::string firstFile = fileText();
    eng::BackgroundFileWriter::holdUntilFlush();
    for (int coins : {100, 200, 300}) {
        SaveData::Instance->Coins = coins;
        KVX_SaveLoad::SaveProgress();
    }
    EXPECT_EQ(eng::AtomicFile::read(savePath()), firstFile) << "the save waited for the disk";

    EXPECT_EQ(fileJson()["Coins"], 300);
    SaveData::Instance = std::make_unique<SaveData>();
    KVX_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Coins, 300);
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);
}

TEST_F(SaveTest, ALoadRightAfterASaveSeesTheSavedRecord) {
    eng::BackgroundFileWriter::holdUntilFlush();
    fillProgress(*SaveData::Instance);
    KVX_SaveLoad::SaveProgress();

    SaveData::Instance = std::make_unique<SaveData>();
    KVX_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Coins, 12345);
    EXPECT_EQ(SaveData::Instance->Players.size(), 2u);
    EXPECT_FALSE(log.contains("New Game Creation Successful"));
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);
}

TEST_F(SaveTest, ADeleteRightAfterASaveLeavesNoFile) {
    KVX_SaveLoad::LoadProgress();
    eng::BackgroundFileWriter::holdUntilFlush();
    SaveData::Instance->Coins = 300;
    KVX_SaveLoad::SaveProgress();
    KVX_SaveLoad::DeleteProgress();
    eng::BackgroundFileWriter::flush();
    EXPECT_FALSE(std::filesystem::exists(savePath()));
}

TEST_F(SaveTest, AFileLargerThan4MBIsRefusedUnread) {
    writeFile("");
    std::filesystem::resize_file(savePath(), std::uintmax_t{500} << 20);  // sparse: no room taken
    KVX_SaveLoad::LoadProgress();
    EXPECT_TRUE(
        log.contains("Save file is damaged (cannot be read: it is larger than 4 MB): " + savePath(),
                     eng::LogLevel::Warning));
    expectDefaults(*SaveData::Instance);
}

}  // namespace
