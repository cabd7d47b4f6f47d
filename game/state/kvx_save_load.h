#pragma once
#include <string>

#include "game/state/save_data.h"

/// Writes `SaveData::Instance` to "SavedGame.json" in the persistent data folder and reads it
/// back, guarded by a SHA-256 digest kept inside the file. Holds no state.
///
/// A save returns at once: the file is written on the background writer's thread, always
/// replaced whole (temporary file, flush, rename), so a crash or a full disk never leaves half a
/// save; a failed write logs an error and keeps the previous file. A load or a delete first
/// waits for the saves on their way, and a load leaves the file on disk when it returns. A file
/// that is not JSON, holds a member of the wrong type or does not match its digest is reported,
/// replaced by the defaults and rewritten. A file that is there but cannot be read (no
/// permission, a folder in its place, an I/O error, more than 4 MB) may still hold the player's
/// progress: the load says so once, the game goes on from the defaults, and no save of the run
/// writes over it (a reset of progress, which deletes it, or a later load that can read it ends
/// that).
class KVX_SaveLoad {
  public:
    /// Stores the digest of `SaveData::Instance` in it, then queues the whole record for the file.
    static void SaveProgress();
    /// Loads and verifies the file into `SaveData::Instance`, or creates the file with the record
    /// already there when there is none. The caller puts a fresh record there first.
    static void LoadProgress();
    /// Deletes the save file if there is one (a folder in its place is left alone).
    static void DeleteProgress();
    /// A copy of the eight data fields of `SaveData::Instance` with an empty digest.
    static SaveData SaveObjectCreator();
    /// The text of `SaveObjectCreator()` exactly as it would be written: what the digest covers.
    static std::string SaveObjectJSON();
    /// SHA-256 of the text's bytes as 64 lowercase hexadecimal digits.
    static std::string HashGenerator(const std::string& saveContent);
    /// Reads save file text into the record, overwriting the members the text has; false with
    /// the problem when the text is damaged. The digest is not checked here.
    static bool ReadRecord(const std::string& text, SaveData& record, std::string& problem);

  private:
    static std::string GetSavePath();
};
