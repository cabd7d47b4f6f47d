#pragma once
#include <cstdint>
#include <filesystem>

namespace tj {

/// The services every part of the game reaches through statics (log, player folders, preferences,
/// random numbers, device, analytics, content and its caches, build list, graphics quality, the
/// game's shared state), set up for one run or one test while the object lives. The run of the
/// executable and every test that touches these services make one, so both start the same way;
/// when it goes, each service is back to its start-up state and the next one starts clean.
class ProcessServices {
  public:
    /// What differs between one run or test and another.
    struct Settings {
        /// Keeps the save file, preferences, analytics and the log here; empty for the XDG
        /// folders.
        std::filesystem::path dataDir{};
        /// Copies every log line to standard error (tests turn it off).
        bool echoLog = true;
        /// Finds scenes and other content here; empty to search for the content folder.
        std::filesystem::path contentRoot{};
        /// Seed of the shared random generator.
        std::uint32_t seed = 0;
    };

    /// Also removes from the data and config folders the temporary files of writes that a
    /// killed run left behind.
    explicit ProcessServices(const Settings& settings);
    ~ProcessServices();
    ProcessServices(const ProcessServices&) = delete;
    ProcessServices& operator=(const ProcessServices&) = delete;
};

}  // namespace tj
