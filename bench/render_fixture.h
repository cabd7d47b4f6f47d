#pragma once
#include <string>

namespace tj {

struct RenderBenchmarkOptions {
    int width = 1280;
    int height = 720;
    int boxes = 2000;
    int widgets = 100;
    int warmupFrames = 30;
    int frames = 300;
    int qualityLevel = 2;
    /// Lays a sheet of water as large as the test track's (600 x 700 m) under the ground.
    bool water = false;
    /// Saves the last frame there as PNG when not empty.
    std::string screenshotFile;
};

struct RenderBenchmarkResult {
    bool ok = false;
    /// Why it could not run (no display), one line.
    std::string error;
    int frames = 0;
    /// Wall time per frame (engine frame, drawing, swap), milliseconds.
    double medianMs = 0;
    double p99Ms = 0;
    double meanMs = 0;
    /// Processor time of the whole process (all threads, the software renderer's too) per
    /// frame, milliseconds: less sensitive than wall time to other programs on the machine.
    double cpuMsPerFrame = 0;
    /// Processor time of the drawing thread alone per frame, milliseconds; the software
    /// renderer shades the vertices there and the pixels on its other threads.
    double mainThreadMsPerFrame = 0;
    /// Largest resident memory of the process during the run, megabytes.
    double peakMemoryMB = 0;
    /// Of the last frame.
    int drawCalls = 0;
    int triangles = 0;
    /// Triangles drawn per timed frame, on average.
    double meanTriangles = 0;
};

/// Opens a window and draws a fixture of lit boxes on a ground plane (and water, when asked)
/// under a moving camera, with a sky, fog, sun shadows (quality 2) and a canvas of interface
/// widgets (images with fills and text labels, changed every frame) on top, and times each
/// frame. Needs a display (Xvfb will do).
RenderBenchmarkResult runRenderBenchmark(const RenderBenchmarkOptions& options = {});
/// The figures in one line, e.g. "render benchmark: 2000 boxes, 100 widgets, 1280x720: ...".
std::string describe(const RenderBenchmarkResult& result, const RenderBenchmarkOptions& options);

}  // namespace tj
