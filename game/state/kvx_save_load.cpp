#include "game/state/kvx_save_load.h"

#include <openssl/evp.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/platform/atomic_file.h"
#include "engine/platform/background_file_writer.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kSaveFileName = "SavedGame.json";
constexpr int kIndent = 4;
// Far above any real save (a few hundred bytes): a larger file is refused unread and, as any
// save that cannot be read, left as it is.
constexpr std::uintmax_t kMaxSaveBytes = std::uintmax_t{4} << 20;

Json playerToJson(const PlayerStats& player) {
    Json out = Json::object();
    out["Name"] = player.Name;
    out["Lock"] = player.Lock;
    return out;
}

Json recordToJson(const SaveData& record) {
    Json players = Json::array();
    for (const PlayerStats& player : record.Players) players.push_back(playerToJson(player));
    Json out = Json::object();
    out["RemoveAds"] = record.RemoveAds;
    out["UnlockLevels"] = record.UnlockLevels;
    out["UnlockPlayer"] = record.UnlockPlayer;
    out["RateUs"] = record.RateUs;
    out["Level"] = record.Level;
    out["Level2"] = record.Level2;
    out["Coins"] = record.Coins;
    out["Players"] = std::move(players);
    out["hashOfSaveData"] = record.hashOfSaveData;
    return out;
}

// The one writer of save text, for the file and for the digest alike. Bytes that are not UTF-8
// (a bike name from content) are replaced instead of stopping the save.
std::string recordToText(const SaveData& record) {
    return recordToJson(record).dump(kIndent, ' ', false, Json::error_handler_t::replace);
}

// The same eight data fields with an empty digest: what the digest is computed over.
SaveData withoutDigest(const SaveData& r) {
    return SaveData(r.RemoveAds, r.UnlockLevels, r.UnlockPlayer, r.RateUs, r.Level, r.Level2,
                    r.Coins, r.Players);
}

// Reading overwrites only the members present in the file; a member of the wrong type makes the
// whole file unusable, and `problem` says which.
bool readBool(const Json& doc, const char* name, bool& out, std::string& problem) {
    auto it = doc.find(name);
    if (it == doc.end()) return true;
    if (!it->is_boolean()) {
        problem = std::string("\"") + name + "\" is not true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool readInt(const Json& doc, const char* name, int& out, std::string& problem) {
    auto it = doc.find(name);
    if (it == doc.end()) return true;
    std::optional<std::int64_t> value;
    if (it->is_number_unsigned()) {
        auto u = it->get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            value = static_cast<std::int64_t>(u);
        }
    } else if (it->is_number_integer()) {
        value = it->get<std::int64_t>();
    }
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max()) {
        problem = std::string("\"") + name + "\" is not a 32-bit integer";
        return false;
    }
    out = static_cast<int>(*value);
    return true;
}

bool readString(const Json& doc, const char* name, std::string& out, std::string& problem) {
    auto it = doc.find(name);
    if (it == doc.end()) return true;
    if (!it->is_string()) {
        problem = std::string("\"") + name + "\" is not a text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool readPlayers(const Json& doc, std::vector<PlayerStats>& out, std::string& problem) {
    auto it = doc.find("Players");
    if (it == doc.end()) return true;
    if (!it->is_array()) {
        problem = "\"Players\" is not an array";
        return false;
    }
    std::vector<PlayerStats> players;
    for (const Json& entry : *it) {
        PlayerStats player;
        if (!entry.is_object()) {
            problem = "an entry of \"Players\" is not an object";
            return false;
        }
        if (!readString(entry, "Name", player.Name, problem) ||
            !readBool(entry, "Lock", player.Lock, problem)) {
            return false;
        }
        players.push_back(std::move(player));
    }
    out = std::move(players);
    return true;
}

bool readRecord(const std::string& text, SaveData& record, std::string& problem) {
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        problem = "not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        problem = "not a JSON object";
        return false;
    }
    return readBool(doc, "RemoveAds", record.RemoveAds, problem) &&
           readBool(doc, "UnlockLevels", record.UnlockLevels, problem) &&
           readBool(doc, "UnlockPlayer", record.UnlockPlayer, problem) &&
           readInt(doc, "RateUs", record.RateUs, problem) &&
           readInt(doc, "Level", record.Level, problem) &&
           readInt(doc, "Level2", record.Level2, problem) &&
           readInt(doc, "Coins", record.Coins, problem) &&
           readPlayers(doc, record.Players, problem) &&
           readString(doc, "hashOfSaveData", record.hashOfSaveData, problem);
}

// Loads the text of the file at path into the record; false when it is damaged or was
// modified.
bool loadVerified(const std::string& text, const std::string& path, SaveData& record) {
    std::string problem;
    if (!readRecord(text, record, problem)) {
        eng::Log::warning("Save file is damaged (" + problem + "): " + path);
        return false;
    }
    // The digest is recomputed from the values read, so layout and member order never matter.
    std::string digest = KVX_SaveLoad::HashGenerator(recordToText(withoutDigest(record)));
    return !digest.empty() && digest == record.hashOfSaveData;
}

// The save file that was there but could not be read in this run. It may hold the player's
// progress, so saves leave it alone until a load reads it or the player's reset deletes it.
std::string& unreadableSavePath() {
    static std::string path;
    return path;
}

void startNewGame(const std::string& path) {
    eng::Log::info("New Game Creation Successful --> " + path);
    KVX_SaveLoad::SaveProgress();
    // A load leaves the file on disk: a new game's file exists from the first load on.
    eng::BackgroundFileWriter::flush();
}

void loadOrReset(const std::string& text, const std::string& path) {
    if (!loadVerified(text, path, *SaveData::Instance)) {
        eng::Log::warning("Save file modification detected, Resetting your progress !");
        SaveData::Instance = std::make_unique<SaveData>();
        KVX_SaveLoad::DeleteProgress();
        KVX_SaveLoad::SaveProgress();
        eng::BackgroundFileWriter::flush();
    }
    eng::Log::info("Game Load Successful --> " + path);
}

}  // namespace

void KVX_SaveLoad::SaveProgress() {
    if (!SaveData::Instance) {
        eng::Log::error("Progress not saved: there is no progress record yet");
        return;
    }
    SaveData::Instance->hashOfSaveData = HashGenerator(SaveObjectJSON());
    if (GetSavePath() == unreadableSavePath()) return;  // the load said so once
    // The disk is the writer thread's business, so the frame that saves (a star pickup) goes on
    // at once.
    eng::BackgroundFileWriter::write(GetSavePath(), recordToText(*SaveData::Instance),
                                     [](bool ok, const std::string& reason) {
                                         if (ok) return;
                                         eng::Log::error(
                                             "Progress not saved, the previous save file is "
                                             "kept: " +
                                             reason);
                                     });
}

void KVX_SaveLoad::LoadProgress() {
    if (!SaveData::Instance) {
        eng::Log::error(
            "LoadProgress called without a progress record; starting from the defaults");
        SaveData::Instance = std::make_unique<SaveData>();
    }
    // Saves still on their way reach the file first, so a load sees the last save.
    eng::BackgroundFileWriter::flush();
    std::string path = GetSavePath();
    unreadableSavePath().clear();
    eng::AtomicFile::ReadResult file = eng::AtomicFile::readFile(path, kMaxSaveBytes);
    switch (file.status) {
        case eng::AtomicFile::ReadResult::Status::Missing:
            startNewGame(path);
            break;
        case eng::AtomicFile::ReadResult::Status::Unreadable:
            unreadableSavePath() = path;
            eng::Log::warning("Cannot read the save file " + path + " (" + file.reason +
                              "); playing from the defaults without saving, so the file stays "
                              "as it is");
            break;
        case eng::AtomicFile::ReadResult::Status::Read:
            loadOrReset(file.text, path);
            break;
    }
}

void KVX_SaveLoad::DeleteProgress() {
    // A save still on its way would bring the file back after the delete.
    eng::BackgroundFileWriter::flush();
    std::string path = GetSavePath();
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return;
    if (status.type() == std::filesystem::file_type::directory) {
        eng::Log::warning("Could not delete the save file " + path +
                          ": it is a folder, left as it is");
        return;
    }
    if (!std::filesystem::remove(path, ec)) {
        eng::Log::warning("Could not delete the save file " + path + ": " + ec.message());
        return;
    }
    if (path == unreadableSavePath()) unreadableSavePath().clear();
}

SaveData KVX_SaveLoad::SaveObjectCreator() {
    return SaveData::Instance ? withoutDigest(*SaveData::Instance) : SaveData();
}

std::string KVX_SaveLoad::SaveObjectJSON() { return recordToText(SaveObjectCreator()); }

std::string KVX_SaveLoad::HashGenerator(const std::string& saveContent) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(saveContent.data(), saveContent.size(), digest, &length, EVP_sha256(),
                   nullptr) != 1) {
        eng::Log::error("SHA-256 of the save data could not be computed");
        return "";
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0f];
    }
    return hex;
}

bool KVX_SaveLoad::ReadRecord(const std::string& text, SaveData& record, std::string& problem) {
    return readRecord(text, record, problem);
}

std::string KVX_SaveLoad::GetSavePath() {
    return (std::filesystem::path(eng::Paths::persistentDataPath()) / kSaveFileName).string();
}
