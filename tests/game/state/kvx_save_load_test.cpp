/*
 * Checks how the progress record travels to the JSON save file and back, and what happens when the
 * file is missing, altered, unreadable or cannot be written. SaveProgress() takes the shared
 * SaveData::Instance and leaves the disk work to a background writer; LoadProgress() fills the
 * record from the file and verifies its digest. Most tests save a filled record, put a fresh one
 * in its place and load, so the values seen afterwards can only come from the file. Tests that
 * look at the disk directly have to flush the writer first.
 */
#include "game/state/kvx_save_load.h"

#include <openssl/sha.h>
#include <sys/stat.h>

#include <cstdio>
#include <regex>

#include "save_test_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/unprivileged_user.h"

namespace {

using Json = nlohmann::ordered_json;

// Tells a reset from an ordinary load: both log "Game Load Successful", but only a reset logs this
// warning as well.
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
    // Quotes and a letter outside ASCII bring JSON escaping and UTF-8 into the round trip, and the
    // two Lock values differ so that a mix-up shows.
    record.Players = {{"Dirt Devil", false}, {"Quad \"Q\" Ünder", true}};
}

// The two levels start at 1, not 0, so a record that was merely zeroed does not pass.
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

// regex_match has to cover the whole text, so 63 or 65 digits fail, and so does a single upper
// case letter.
bool isLowerHexDigest(const std::string& text) {
    return std::regex_match(text, std::regex("[0-9a-f]{64}"));
}

TEST_F(SaveTest, FirstRunCreatesTheFileWithTheDefaults) {
    KVX_SaveLoad::LoadProgress();

    EXPECT_TRUE(log.contains("New Game Creation Successful --> " + savePath()));
    Json file = fileJson();
    ASSERT_TRUE(file.is_object()) << fileText();
    std::vector<std::string> members;
    // ordered_json keeps the members in file order, so the comparison below checks their order
    // too, with the digest last.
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

    // Without a fresh record the filled one would still be in memory, and the checks would pass
    // even if the load read nothing.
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
    // The second save starts from a record that has been saved once; a digest left behind in it
    // would change the hashed text and so the file.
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
    // The match holds iterators into text, so the edit is made on a copy; changing text itself
    // would invalidate match.position().
    std::string emptied = text;
    // Removes just the 64 digits and leaves both quotes, which gives "hashOfSaveData": "" as it
    // stood when the digest was computed.
    emptied.replace(static_cast<std::size_t>(match.position(1)), 64, "");

    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(emptied.data()), emptied.size(), digest);
    char hex[2 * SHA256_DIGEST_LENGTH + 1];
    // Each byte takes two digits and a terminator, hence size 3, and the next byte overwrites that
    // terminator. The padding turns 0x0a into "0a", so 32 bytes give 64 digits, and hex needs 65
    // characters.
    for (int i = 0; i < SHA256_DIGEST_LENGTH; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    EXPECT_EQ(stored, std::string(hex));
    // SaveObjectJSON() gives the very text that is hashed, layout included, and its digest member
    // is still empty after a save.
    EXPECT_EQ(emptied, KVX_SaveLoad::SaveObjectJSON());
}

TEST(SaveDigest, IsLowerCaseHexWithLeadingZerosKept) {
    // The digest of "abc" contains bytes such as 01 and 03, which would lose a digit if they were
    // printed without padding.
    EXPECT_EQ(KVX_SaveLoad::HashGenerator("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// Files that hold the same values in another layout still verify.
struct LayoutCase {
    const char* name;
    // Takes the parsed save file and returns the new text of the whole file, with the stored
    // digest unchanged.
    std::string (*rewrite)(const Json& saved);
};

const LayoutCase kLayouts[] = {
    {"compact", [](const Json& saved) { return saved.dump(); }},
    {"indented by two", [](const Json& saved) { return saved.dump(2); }},
    {"members reversed",
     [](const Json& saved) {
         // An ordered object keeps the order of insertion, so adding the keys from last to first
         // writes the digest first and RemoveAds last.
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

// The stored digest no longer matches the bytes of the rewritten file, so verification has to
// build the text again from the loaded values instead of hashing the file as it is.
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
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "indented by two" becomes "indented_by_two".
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// Files that were modified or damaged: progress starts over from the defaults.
struct DamageCase {
    const char* name;
    // Gets the file both parsed and as raw text, because cutting it short works on the bytes while
    // the other edits work on members.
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
         // Swaps the first digit for another valid one, so the digest keeps its form and only the
         // comparison can reject it.
         digest[0] = digest[0] == 'a' ? 'b' : 'a';
         changed["hashOfSaveData"] = digest;
         return changed.dump(4);
     }},
    {"digest_upper_case",
     [](const Json& saved, const std::string&) {
         Json changed = saved;
         std::string digest = changed["hashOfSaveData"];
         // The same hash value in capitals is rejected, so the digest is compared as text, case
         // included.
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
         // The amount is unchanged and only its type is wrong, so a loader that converted text to
         // numbers would miss this.
         changed["Coins"] = "12345";
         return changed.dump(4);
     }},
    {"level_as_fraction",
     [](const Json& saved, const std::string&) {
         Json changed = saved;
         // Must not be cut down to level 7 without notice.
         changed["Level"] = 7.5;
         return changed.dump(4);
     }},
    {"coins_beyond_32_bits",
     [](const Json& saved, const std::string&) {
         Json changed = saved;
         // This is 2 to the power of 32, which would wrap to 0 in a 32-bit integer and pass for a
         // plausible amount.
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
         // The bike was saved with Lock false, so 0 means the same once converted; the reset shows
         // that a number is not taken for a boolean.
         changed["Players"][0]["Lock"] = 0;
         return changed.dump(4);
     }},
    {"digest_null",
     [](const Json& saved, const std::string&) {
         Json changed = saved;
         // The member is present but is not a string, a different path from the missing digest
         // above.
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
    // The warning of the first load is still in the log and would spoil the zero count below.
    log.clear();
    SaveData::Instance = std::make_unique<SaveData>();
    KVX_SaveLoad::LoadProgress();
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);
    expectDefaults(*SaveData::Instance);
}

INSTANTIATE_TEST_SUITE_P(Damages, SaveDamageTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveTest, ADamagedFileSaysWhatIsWrongWithIt) {
    // The text ends where a value should follow, so parsing itself fails before any digest can be
    // compared.
    writeFile("{\"Coins\": ");
    KVX_SaveLoad::LoadProgress();
    EXPECT_TRUE(log.contains("Save file is damaged (not valid JSON): " + savePath(),
                             eng::LogLevel::Warning));
}

// Save files that are there but cannot be read: they may hold the player's progress, so the
// game goes on from the defaults and leaves them as they are, saves of the run included.
struct UnreadableCase {
    const char* name;
    void (*make)(const std::filesystem::path& save);
    // The words expected in parentheses in the warning, so each case also proves that the right
    // cause was found.
    const char* reason;
};

const UnreadableCase kUnreadables[] = {
    {"folder", [](const auto& save) { std::filesystem::create_directories(save / "inside"); },
     "it is a folder"},
    {"fifo", [](const auto& save) { ASSERT_EQ(::mkfifo(save.c_str(), 0644), 0); }, "it is a FIFO"},
    {"link_to_a_device",
     [](const auto& save) { std::filesystem::create_symlink("/dev/null", save); },
     "it is a character device"},
    {"io_error",  // reading the first page of a process's memory fails
     [](const auto& save) { std::filesystem::create_symlink("/proc/self/mem", save); },
     "Input/output error"},
    {"larger_than_4_MB",
     [](const auto& save) {
         ASSERT_TRUE(eng::AtomicFile::write(save, ""));
         // 500 << 20 is 524288000 bytes, far above the limit.
         std::filesystem::resize_file(save, std::uintmax_t{500} << 20);  // sparse: no room taken
     },
     "it is larger than 4 MB"},
};

class SaveUnreadableTest : public SaveTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(SaveUnreadableTest, IsReportedOnceAndNeverWrittenOver) {
    GetParam().make(savePath());
    // symlink_status() looks at the link and does not follow it, so a link replaced by a regular
    // file would show as a changed type further down.
    const auto kind = std::filesystem::symlink_status(savePath()).type();
    const bool regular = kind == std::filesystem::file_type::regular;
    // file_size() reports an error for a folder, so the size is taken for regular files only.
    const std::uintmax_t size = regular ? std::filesystem::file_size(savePath()) : 0;
    KVX_SaveLoad::LoadProgress();

    expectDefaults(*SaveData::Instance);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_TRUE(log.contains("Cannot read the save file " + savePath() + " (" + GetParam().reason +
                                 "); playing from the defaults without saving",
                             eng::LogLevel::Warning));

    SaveData::Instance->Coins = 300;  // a star later in the run
    KVX_SaveLoad::SaveProgress();
    // A write that was queued by mistake would reach the disk here, before the checks that nothing
    // changed.
    eng::BackgroundFileWriter::flush();
    EXPECT_EQ(log.entries().size(), 1u) << log.entries().back().text;
    EXPECT_EQ(std::filesystem::symlink_status(savePath()).type(), kind);
    if (regular) {
        EXPECT_EQ(std::filesystem::file_size(savePath()), size);
    }
    if (kind == std::filesystem::file_type::directory) {
        // The entry inside shows that the folder was not removed and made anew.
        EXPECT_TRUE(std::filesystem::is_directory(dataDir / "SavedGame.json" / "inside"));
    }
}

INSTANTIATE_TEST_SUITE_P(Unreadables, SaveUnreadableTest, ::testing::ValuesIn(kUnreadables),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveTest, ASaveThePlayerMayNotReadKeepsItsProgress) {
    fillProgress(*SaveData::Instance);
    KVX_SaveLoad::SaveProgress();
    // The file must be on disk before the permissions are taken away, or the pending write would
    // run into them.
    eng::BackgroundFileWriter::flush();
    namespace fs = std::filesystem;
    // Others may list and enter the folder, so in the first case only the file's own permissions
    // stand in the way.
    const fs::perms open = fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec;
    struct Case {
        const char* what;
        fs::perms folder, file;
    };
    const Case cases[] = {
        {"the file", open, fs::perms::none},
        {"its folder", fs::perms::none, fs::perms::owner_read | fs::perms::owner_write},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file comes first: once the folder has no permissions, an ordinary owner can no
        // longer reach the file inside it.
        fs::permissions(savePath(), c.file);
        fs::permissions(dataDir.path(), c.folder);
        log.clear();
        // Root passes over permission bits, so the check has to run as an ordinary user to be
        // refused at all.
        EXPECT_TRUE(tj::test::holdsForAnUnprivilegedUser([&] {
            SaveData::Instance = std::make_unique<SaveData>();
            KVX_SaveLoad::LoadProgress();
            bool toldOnce =
                log.entries().size() == 1 &&
                log.contains("Cannot read the save file " + savePath() + " (Permission denied)",
                             eng::LogLevel::Warning);
            // Differs from the stored 12345, so if this save reached the file the check after the
            // block would notice.
            SaveData::Instance->Coins = 1;
            KVX_SaveLoad::SaveProgress();
            eng::BackgroundFileWriter::flush();
            return toldOnce && SaveData::Instance->Level == 1 && log.entries().size() == 1;
        }));
        // Undone in the opposite order, since the folder has to be open again before the file in
        // it can be changed.
        fs::permissions(dataDir.path(), fs::perms::owner_all);
        fs::permissions(savePath(), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(fileJson()["Coins"], 12345);
    }
}

TEST_F(SaveTest, ALinkedSaveFileStaysALinkAndSavesReachItsTarget) {
    // The test creates neither this file nor its folder, so the first load meets a link that leads
    // nowhere and has to start a new game through it.
    const std::filesystem::path target = dataDir / "synced" / "SavedGame.json";
    std::filesystem::create_symlink(target, savePath());
    KVX_SaveLoad::LoadProgress();  // a new game: the file is made where the link points
    SaveData::Instance->Coins = 77;
    KVX_SaveLoad::SaveProgress();
    eng::BackgroundFileWriter::flush();

    EXPECT_TRUE(std::filesystem::is_symlink(savePath()));
    // A missing target becomes the text "null", which parses, so the comparison fails cleanly
    // instead of the parser throwing.
    EXPECT_EQ(nlohmann::json::parse(eng::AtomicFile::read(target).value_or("null"))["Coins"], 77);
    SaveData::Instance = std::make_unique<SaveData>();
    KVX_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Coins, 77);
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);
}

using tj::test::FileSizeLimit;

TEST_F(SaveTest, AFailedWriteLogsAnErrorAndKeepsThePreviousFile) {
    fillProgress(*SaveData::Instance);
    KVX_SaveLoad::SaveProgress();
    std::string before = fileText();

    SaveData::Instance->Coins = 1;
    {
        // The limit lasts only for this block, so the flush belongs inside it; a later write could
        // succeed and the test would show nothing.
        FileSizeLimit limit(16);
        KVX_SaveLoad::SaveProgress();
        eng::BackgroundFileWriter::flush();  // the write happens on the writer thread
    }

    EXPECT_TRUE(
        log.contains("Progress not saved, the previous save file is kept", eng::LogLevel::Error));
    EXPECT_EQ(fileText(), before);
    SaveData::Instance = std::make_unique<SaveData>();
    KVX_SaveLoad::LoadProgress();
    // 12345 is the amount of the first save; the 1 from the failed save never replaced it.
    EXPECT_EQ(SaveData::Instance->Coins, 12345);
}

TEST_F(SaveTest, DeleteProgressRemovesTheFileAndToleratesNone) {
    KVX_SaveLoad::SaveProgress();
    eng::BackgroundFileWriter::flush();  // the write happens on the writer thread
    ASSERT_TRUE(std::filesystem::exists(savePath()));
    KVX_SaveLoad::DeleteProgress();
    EXPECT_FALSE(std::filesystem::exists(savePath()));
    // There is no file left by now, and deleting again must not log a warning.
    KVX_SaveLoad::DeleteProgress();
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);
}

TEST_F(SaveTest, MissingMembersKeepTheDefaultsOfTheFreshRecord) {
    // Written by hand with only some members and a matching digest.
    SaveData partial;
    partial.Coins = 50;
    // SaveObjectJSON() works on the shared instance, so the partial record has to be put there
    // before it is hashed.
    SaveData::Instance = std::make_unique<SaveData>(partial);
    // The digest covers the full record with Level 1 and the other defaults, although the file
    // names only Coins. It matches because the load keeps those defaults for the absent members.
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

    // The load makes the missing record itself, so callers need not create one first.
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
    // Reads the file directly, because the fixture's own readers would bring the waiting saves to
    // disk first.
    EXPECT_EQ(eng::AtomicFile::read(savePath()), firstFile) << "the save waited for the disk";

    // Of the waiting 100, 200 and 300 only the last counts, and reading through the fixture makes
    // it visible.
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
    // The save is still waiting at this point; a load that went straight to the disk would find no
    // file and begin a new game.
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
    // Gives a save that outlived the delete its chance to write, which would bring the file back.
    eng::BackgroundFileWriter::flush();
    EXPECT_FALSE(std::filesystem::exists(savePath()));
}

}  // namespace
