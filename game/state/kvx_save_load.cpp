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
// Far above any real save (a few hundred bytes); a larger file is refused unread.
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

// Loads the file at path into the record; false when the file is damaged or was modified.
bool loadVerified(const std::string& path, SaveData& record) {
    std::string problem;
    std::optional<std::string> text = eng::AtomicFile::read(path, kMaxSaveBytes, &problem);
    if (text && readRecord(*text, record, problem)) {
        // The digest is recomputed from the values read, so layout and member order never matter.
        std::string digest = KVX_SaveLoad::HashGenerator(recordToText(withoutDigest(record)));
        return !digest.empty() && digest == record.hashOfSaveData;
    }
    eng::Log::warning("Save file is damaged (" + problem + "): " + path);
    return false;
}

}  // namespace

void KVX_SaveLoad::SaveProgress() {
    if (!SaveData::Instance) {
        eng::Log::error("Progress not saved: there is no progress record yet");
        return;
    }
    SaveData::Instance->hashOfSaveData = HashGenerator(SaveObjectJSON());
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
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        eng::Log::info("New Game Creation Successful --> " + path);
        SaveProgress();
        // A load leaves the file on disk: a new game's file exists from the first load on.
        eng::BackgroundFileWriter::flush();
        return;
    }
    if (!loadVerified(path, *SaveData::Instance)) {
        SaveData::Instance = std::make_unique<SaveData>();
        DeleteProgress();
        SaveProgress();
        eng::BackgroundFileWriter::flush();
        eng::Log::warning("Save file modification detected, Resetting your progress !");
    }
    eng::Log::info("Game Load Successful --> " + path);
}

void KVX_SaveLoad::DeleteProgress() {
    // A save still on its way would bring the file back after the delete.
    eng::BackgroundFileWriter::flush();
    std::string path = GetSavePath();
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !std::filesystem::remove(path, ec)) {
        eng::Log::warning("Could not delete the save file " + path + ": " + ec.message());
    }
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

std::string KVX_SaveLoad::GetSavePath() {
    return (std::filesystem::path(eng::Paths::persistentDataPath()) / kSaveFileName).string();
}
