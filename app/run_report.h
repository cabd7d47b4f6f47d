#pragma once
#include <optional>
#include <string>

namespace tj {

/// What a run leaves behind for tools and tests (--report FILE): one JSON object with the frame
/// counts and times, the time scale, the active scene, the bike named "Player", the progress
/// record (coins, unlocked levels), the level being played in the gameplay scene (its outcome,
/// objectives, time and respawns left, what the HUD and the panels show) and the log's warning
/// and error counts. Parts that do not exist in the run are null.
class RunReport {
  public:
    /// Writes the report of the current engine's state; false with a message on failure. "-"
    /// is standard output; a FIFO or a device is written straight to, a file replaced whole.
    /// firstFrameSeconds: from launch until the first frame was on screen (none headless).
    static bool write(const std::string& path, double wallSeconds,
                      std::optional<double> firstFrameSeconds, std::string& error);
    /// The report as JSON text.
    static std::string text(double wallSeconds, std::optional<double> firstFrameSeconds);
};

}  // namespace tj
