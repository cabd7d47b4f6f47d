#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace tj {

/// Times the frames of a windowed ride for `--benchmark-render --scene`: the wall time of each
/// frame after the first few (shader builds, first uploads), the first frame's time from
/// launch and the process's peak memory, described in one line.
class FrameTimer {
  public:
    using Clock = std::chrono::steady_clock;
    /// Frames left out of the figures at the start.
    static constexpr int kWarmupFrames = 30;

    /// Call once at the end of every frame with the time it took.
    void frameDone(double milliseconds);
    int timedFrames() const { return static_cast<int>(times_.size()); }
    /// The share-th smallest frame time (0.5 the median, 1 the worst); 0 without frames.
    double percentile(double share) const;
    /// "render benchmark: scene S, 1280x720, 300 frames: median ..., p99 ..., worst ...,
    /// processor ... per frame, first frame ..., peak memory ..."
    std::string describe(const std::string& scene, int width, int height,
                         double firstFrameSeconds) const;
    /// Processor time of the whole process (the software renderer's threads too) per timed
    /// frame, milliseconds: steadier than wall time on a busy machine.
    double processorMsPerFrame() const;
    /// Largest resident memory of the process so far, megabytes.
    static double peakMemoryMB();

  private:
    static double processorMs();

    int seen_ = 0;
    double processorStartMs_ = 0;
    std::vector<double> times_;
};

}  // namespace tj
