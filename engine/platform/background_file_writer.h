#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace eng {

/// Writes files on a thread of its own, so that the frame that asks for a write never waits for
/// the disk. Every write replaces its file whole through AtomicFile (temporary file, flush,
/// rename), so a crash or a kill at any moment leaves the old file or the new one, never half of
/// one. Only regular files are replaced (links followed): a folder, a FIFO or a device at the
/// path fails the write with a reason and is left as it is. Of several writes of one file that
/// are still waiting only the newest is written; the file on disk is never older than the last
/// write that completed.
class BackgroundFileWriter {
  public:
    /// Told on the writer thread how a write went: ok, or the reason it failed (the old file is
    /// then untouched).
    using Outcome = std::function<void(bool ok, const std::string& reason)>;

    /// Queues the text to replace the file and returns at once. A write of the same file that
    /// has not started yet is dropped for this one, and its outcome is never told.
    static void write(const std::filesystem::path& path, std::string text, Outcome outcome = {});
    /// Waits until every queued write has reached the disk (or failed).
    static void flush();
    /// Flushes and stops the writer thread; the next write starts it again. Called at shutdown.
    static void shutdown();
    /// Queued writes wait for the next flush() instead of starting (tests use it to see what
    /// only a flush puts on disk).
    static void holdUntilFlush();
};

}  // namespace eng
