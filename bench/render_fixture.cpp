/*
 * Measures how long the window renderer takes to draw a generated scene with an interface on top.
 * runRenderBenchmark() opens the window, sets the quality level, builds boxes, ground, optional
 * water and widgets, and then runs warm-up frames followed by measured ones. Positions, colours
 * and animation follow from indices and the frame number, so runs with equal options draw the same
 * content. Wall time is taken around each frame, while processor time is the difference between
 * two readings divided by the measured frames. The window must outlive the engine, whose render
 * system holds the renderer made for it.
 */
#include "bench/render_fixture.h"

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/process_memory.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/ui_painter.h"
#include "engine/render/water.h"
#include "engine/render/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace tj {

using namespace eng;

namespace {

// Memory is counted from here for one run: the allocator hands back what earlier runs freed
// (it keeps it for reuse otherwise, and a later run then peaks higher without using more), and
// the kernel's peak is reset to the memory in use now.
void startMemoryCount() {
    malloc_trim(0);
    eng::resetPeakResidentMemory();
}

// Processor time of the calling thread: the one that draws, where the software renderer also
// shades the vertices.
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// User plus system time of all threads in the process, so the figure per frame can exceed the wall
// time. What it has beyond threadMs() was spent on other threads.
double processorMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Seconds and microseconds to milliseconds: 2 s and 500000 us give 2500.
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void buildScene(int boxes, bool water) {
    GameObject& sun = GameObject::create("Sun");
    sun.transform().setEulerAngles({40, 120, 0});  // shadows fall towards the camera
    Light& light = sun.addComponent<Light>();
    light.intensity = 1.0f;
    light.shadows = true;

    GameObject& settings = GameObject::create("RenderSettings");
    RenderSettings& env = settings.addComponent<RenderSettings>();
    env.fog = true;
    env.fogDensity = 0.006f;

    GameObject& ground = GameObject::create("Ground");
    auto& plane = ground.addComponent<Primitive>();
    plane.shape = PrimitiveShape::Plane;
    plane.size = {400, 1, 400};
    MeshRenderer& groundRenderer = ground.addComponent<MeshRenderer>();
    groundRenderer.material.color = {0.45f, 0.55f, 0.35f, 1};
    groundRenderer.castShadows = false;  // it has nothing below it to shade

    if (water) {
        GameObject& sea = GameObject::create("Water");
        sea.transform().setPosition({0, -1.5f, 110});
        sea.addComponent<Water>().size = {600, 700};
    }

    // Makes the grid wider than it is deep: 2000 boxes give sqrt(2500) = 50 columns and so 40
    // rows.
    const int columns = static_cast<int>(std::ceil(std::sqrt(boxes * 1.25)));
    for (int i = 0; i < boxes; ++i) {
        GameObject& box = GameObject::create("Box");
        // Columns are centred on x = 0 and rows run away from the camera: with 50 columns x goes
        // from -75 to 72, and row 39 lies at z = 117.
        int col = i % columns, row = i / columns;
        // Five heights from 0.5 to 2.1 in steps of 0.4; box 3 gets 21 % 5 = 1 and so 0.9. The
        // position below uses half of it, so that the box stands on the ground instead of sinking
        // in.
        float height = 0.5f + static_cast<float>((i * 7) % 5) * 0.4f;
        box.transform().setPosition({(col - columns / 2) * 3.0f, height * 0.5f, row * 3.0f});
        // Turns neighbours by different angles: 0, 37, 74, then 111 % 90 = 21.
        box.transform().setEulerAngles({0, static_cast<float>((i * 37) % 90), 0});
        box.transform().setLocalScale({1.2f, height, 1.2f});
        box.addComponent<Primitive>();
        // Twelve colours in rotation. The factors below keep each channel between 0 and 1 over
        // this range.
        float hue = static_cast<float>(i % 12) / 12.0f;
        box.addComponent<MeshRenderer>().material.color = {
            0.4f + 0.6f * hue, 0.3f + 0.4f * (1 - hue), 0.5f + 0.5f * std::sin(hue * 6.28f), 1};
    }
}

// Images with every fill method and text labels on one canvas, laid out in a grid.
struct Widgets {
    // Both lists only point at components that belong to the scene's objects, so they must not be
    // used after the engine is gone.
    std::vector<Image*> images;
    std::vector<Text*> labels;
};

Widgets buildWidgets(int count) {
    Widgets widgets;
    GameObject& canvas = GameObject::create("Canvas");
    canvas.addComponent<Canvas>();
    // Integer arithmetic: of 100 widgets the first 30 are labels and the other 70 images.
    const int labels = count * 3 / 10;
    for (int i = 0; i < count; ++i) {
        GameObject& widget = GameObject::create("Widget");
        widget.transform().setParent(&canvas.transform(), false);
        RectTransform& rect = widget.addComponent<RectTransform>();
        // Anchor and pivot are the top left corner, which is why the y offsets are negative. Cells
        // are 124 by 66 for widgets of 116 by 56. Widget 99 starts at 1136, -614 and ends at 1252,
        // -670, still inside a 1280x720 canvas.
        rect.anchorMin = rect.anchorMax = {0, 1};
        rect.pivot = {0, 1};
        rect.anchoredPosition = {20.0f + static_cast<float>(i % 10) * 124.0f,
                                 -20.0f - static_cast<float>(i / 10) * 66.0f};
        rect.sizeDelta = {116, 56};
        if (i < labels) {
            Text& text = widget.addComponent<Text>();
            text.fontSize = 18;
            text.color = Color::white();
            text.alignment = TextAlign::MiddleCenter;
            widgets.labels.push_back(&text);
        } else {
            Image& image = widget.addComponent<Image>();
            image.color = {0.1f, 0.2f + 0.005f * static_cast<float>(i), 0.6f, 0.7f};
            // Cycles through the values 0 to 3, so neighbouring images differ in fill method.
            image.fillMethod = static_cast<FillMethod>(i % 4);
            widgets.images.push_back(&image);
        }
    }
    return widgets;
}

// What a game's interface changes every frame: gauges and numbers.
void animateWidgets(Widgets& widgets, int frame) {
    // The index shifts each label's number, so labels differ from one another and each text
    // changes with every frame. Frame 295 gives label 10 the value 305 % 300 = 5.
    for (std::size_t i = 0; i < widgets.labels.size(); ++i)
        widgets.labels[i]->text =
            "Speed " + std::to_string((frame + static_cast<int>(i)) % 300) + " km/h";
    // Fill runs from 0 to 0.99 and starts over: image 4 in frame 30 has (30 + 20) % 100 = 50, so
    // 0.5.
    for (std::size_t i = 0; i < widgets.images.size(); ++i)
        widgets.images[i]->fillAmount =
            static_cast<float>((frame + static_cast<int>(i) * 5) % 100) / 100.0f;
}

// Takes the list by value because it sorts it, and the caller's order stays as it was. The result
// is a measured value, not an average of two: at share 0.5, five values give index ceil(2.5) - 1 =
// 2, the middle one, and four give index 1, the lower of the middle two. The share must be above
// 0, since the subtraction is unsigned.
double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    auto index =
        static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

}  // namespace

RenderBenchmarkResult runRenderBenchmark(const RenderBenchmarkOptions& options) {
    // Comes before the window and the engine exist, so that their memory counts towards the peak.
    startMemoryCount();
    RenderBenchmarkResult result;
    Window window;
    WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.title = "Tidejump render benchmark";
    // Waiting for the display's refresh would otherwise be part of the frame times.
    windowOptions.vsync = false;
    if (!window.open(windowOptions, result.error)) return result;

    // Reads the level before it is changed below and puts it back on each way out, the early
    // returns included, so one run does not alter the quality of the next.
    struct QualityRestore {
        int level = QualitySettings::getQualityLevel();
        ~QualityRestore() { QualitySettings::setQualityLevel(level); }
    } restore;
    QualitySettings::setQualityLevel(options.qualityLevel);
    {
        // The inner block ends the engine, and the renderer it owns, while the window is still
        // open.
        Engine engine;
        RenderSystem& render = engine.system<RenderSystem>();
        auto renderer = GlRenderer::create(window, result.error);
        if (!renderer) return result;
        render.setBackend(std::move(renderer));
        buildScene(options.boxes, options.water);
        GameObject& cameraObject = GameObject::create("Main Camera");
        cameraObject.setTag("MainCamera");
        cameraObject.addComponent<Camera>().farClipPlane = 400;
        Widgets widgets = buildWidgets(options.widgets);
        UiSystem& ui = engine.system<UiSystem>();
        // The pass holds a reference to the engine's UI system, so it may run only while this
        // engine lives.
        render.addUiPass([&](UiPainter& painter) { ui.draw(painter); });
        int frame = 0;

        std::vector<double> times;
        double processorAtStart = 0, threadAtStart = 0;
        double triangles = 0;
        // Warm-up frames take the same path as measured ones, but their times and triangles are
        // dropped.
        const int total = options.warmupFrames + options.frames;
        for (frame = 0; frame < total; ++frame) {
            // A slow sweep, so that nothing is drawn twice from the same place.
            float angle = static_cast<float>(frame) * 0.2f;
            cameraObject.transform().setPosition({std::sin(angle * 0.05f) * 30.0f, 14, -30});
            cameraObject.transform().setEulerAngles({18, angle * 0.3f - 20, 0});
            // Starting the processor counts here leaves scene building and warm-up out of them.
            // They do include the widget changes and event polling of measured frames, which the
            // wall time does not.
            if (frame == options.warmupFrames) {
                processorAtStart = processorMs();
                threadAtStart = threadMs();
            }
            animateWidgets(widgets, frame);
            auto start = std::chrono::steady_clock::now();
            engine.runFrame(1.0f / 60.0f);
            // Belongs to the timed span, so its cost is part of the frame; event polling comes
            // after the clock is read.
            window.finish();
            auto end = std::chrono::steady_clock::now();
            window.pollEvents(nullptr);
            if (frame < options.warmupFrames) continue;
            times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            // Summed per frame because the moving camera changes what is in view.
            triangles += render.stats().triangles;
        }
        result.frames = static_cast<int>(times.size());
        // Avoids dividing by zero when no measured frames were asked for; the starting counts were
        // not taken then either.
        if (result.frames > 0) {
            result.cpuMsPerFrame = (processorMs() - processorAtStart) / result.frames;
            result.mainThreadMsPerFrame = (threadMs() - threadAtStart) / result.frames;
            result.meanTriangles = triangles / result.frames;
        }
        // Saved after the processor totals are read, so its cost stays out of them. A failure
        // returns before the percentiles are filled in.
        if (!options.screenshotFile.empty() &&
            !render.saveScreenshot(options.screenshotFile, result.error))
            return result;
        result.medianMs = percentile(times, 0.5);
        result.p99Ms = percentile(times, 0.99);
        double sum = 0;
        for (double t : times) sum += t;
        result.meanMs = times.empty() ? 0 : sum / static_cast<double>(times.size());
        result.drawCalls = render.stats().drawCalls;
        // A single reading after the loop, unlike meanTriangles, which averages the measured
        // frames.
        result.triangles = render.stats().triangles;
        // Asked once here rather than every frame: the driver keeps the first error it saw.
        result.ok = render.checkErrors() == 0;
        if (!result.ok) result.error = "OpenGL reported errors while drawing";
    }
    // The peak is a high-water mark, so memory the engine has already released still counts. The
    // early returns above skip this reading.
    result.peakMemoryMB = eng::peakResidentMegabytes();
    return result;
}

std::string describe(const RenderBenchmarkResult& r, const RenderBenchmarkOptions& o) {
    char line[400];
    // Bounded by the buffer: a longer line would be cut short but still terminated. The arguments
    // must keep the order and types of the format.
    std::snprintf(line, sizeof line,
                  "render benchmark: %d boxes%s, %d widgets, %dx%d, quality %d, %d frames: "
                  "median %.2f ms, p99 %.2f ms, mean %.2f ms, processor %.1f ms per frame "
                  "(%.1f ms on the drawing thread), "
                  "peak memory %.1f MB, %d draw calls, %d triangles (%.0f a frame on average)",
                  o.boxes, o.water ? ", water" : "", o.widgets, o.width, o.height, o.qualityLevel,
                  r.frames, r.medianMs, r.p99Ms, r.meanMs, r.cpuMsPerFrame, r.mainThreadMsPerFrame,
                  r.peakMemoryMB, r.drawCalls, r.triangles, r.meanTriangles);
    return line;
}

}  // namespace tj
