/*
 * Keeps the duration of each frame after the warm-up in times_, and works out the percentiles, the
 * processor time per frame and the one-line summary from that list when asked.
 */
#include "app/frame_timer.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/platform/process_memory.h"

namespace tj {

void FrameTimer::frameDone(double milliseconds) {
    // Each warm-up frame moves the processor-time start forward, so after frame 30 it stands at
    // the end of the warm-up and the processor figure covers the same frames as times_. Frame 31
    // is the first one stored.
    if (++seen_ > kWarmupFrames)
        times_.push_back(milliseconds);
    else
        processorStartMs_ = processorMs();
}

double FrameTimer::processorMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_nsec) / 1e6;
}

double FrameTimer::processorMsPerFrame() const {
    if (times_.empty()) return 0;
    return (processorMs() - processorStartMs_) / static_cast<double>(times_.size());
}

double FrameTimer::percentile(double share) const {
    if (times_.empty()) return 0;
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    // With 300 frames, share 0.99 gives place 0.99 * 299 = 296.01, which rounds to index 296;
    // share 1 gives 299, the worst.
    const double place = std::clamp(share, 0.0, 1.0) * static_cast<double>(sorted.size() - 1);
    return sorted[static_cast<std::size_t>(std::lround(place))];
}

std::string FrameTimer::describe(const std::string& scene, int width, int height,
                                 double firstFrameSeconds) const {
    char line[320];
    std::snprintf(line, sizeof line,
                  "render benchmark: scene %s, %dx%d, %d frames: median %.2f ms, p99 %.2f ms, "
                  "worst %.2f ms, processor %.1f ms per frame, first frame %.3f s, peak memory "
                  "%.1f MB",
                  scene.c_str(), width, height, timedFrames(), percentile(0.5), percentile(0.99),
                  percentile(1), processorMsPerFrame(), firstFrameSeconds, peakMemoryMB());
    return line;
}

double FrameTimer::peakMemoryMB() { return eng::peakResidentMegabytes(); }

}  // namespace tj
