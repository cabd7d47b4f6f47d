/*
 * Keeps a fixed table of quality levels and a working copy of the selected one. Selecting a level
 * replaces the copy, except that multisampling can be held at its old value, so the settings in
 * effect may differ from the table's entry. Readers get a reference to the copy and see later
 * changes through it.
 */
#include "engine/render/quality_settings.h"

#include <algorithm>

namespace eng {

namespace {

const std::vector<QualityLevel>& levels() {
    static const std::vector<QualityLevel> all = [] {
        QualityLevel fastest;
        fastest.name = "Fastest";
        fastest.pixelLightCount = 1;
        QualityLevel simple;
        simple.name = "Simple";
        QualityLevel good;
        good.name = "Good";
        good.postAntiAliasing = true;
        good.shadows = true;
        good.shadowResolution = 1024;
        good.shadowDistance = 60;
        good.pixelLightCount = 8;
        good.clouds = true;
        // Best starts as a copy of Good, so a change to Good above carries over unless it is
        // overridden here.
        QualityLevel best = good;
        best.name = "Best";
        best.antiAliasing = 4;
        best.postAntiAliasing = false;
        best.shadowResolution = 2048;
        best.shadowDistance = 80;
        best.wideShadowEdges = true;
        return std::vector<QualityLevel>{fastest, simple, good, best};
    }();
    return all;
}

constexpr int kStartLevel = 2;
int g_level = kStartLevel;
// levels() builds its table on first use, so it is ready for this start-up initialiser.
QualityLevel g_current = levels()[kStartLevel];

}  // namespace

int QualitySettings::getQualityLevel() { return g_level; }

void QualitySettings::setQualityLevel(int index, bool applyExpensiveChanges) {
    // An index of -1 selects 0, and 9 selects 3.
    g_level = std::clamp(index, 0, static_cast<int>(levels().size()) - 1);
    // Saved before the copy is overwritten: going from level 3 to 1 without expensive changes
    // keeps 4 samples.
    int antiAliasing = g_current.antiAliasing;
    g_current = levels()[g_level];
    if (!applyExpensiveChanges) g_current.antiAliasing = antiAliasing;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const QualityLevel& level : levels()) out.push_back(level.name);
    return out;
}

const QualityLevel& QualitySettings::current() { return g_current; }

void QualitySettings::reset() {
    g_level = kStartLevel;
    g_current = levels()[kStartLevel];
}

}  // namespace eng
