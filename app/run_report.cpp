#include "app/run_report.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/log.h"
#include "engine/time/time.h"
#include "game/bike/bike_control.h"

namespace tj {

namespace {

nlohmann::json vector(eng::Vector3 v) { return {v.x, v.y, v.z}; }

nlohmann::json player() {
    eng::GameObject* g = eng::GameObject::find("Player");
    if (!g) return nullptr;
    nlohmann::json p;
    p["position"] = vector(g->transform().position());
    p["euler"] = vector(g->transform().eulerAngles());
    p["active"] = g->activeInHierarchy();
    if (auto* bike = g->getComponent<BikeControl>()) {
        p["speed"] = bike->speed;
        p["gear"] = bike->gearbox.currentGear;
        p["crash"] = bike->crash;
    }
    return p;
}

}  // namespace

std::string RunReport::text(double wallSeconds, std::optional<double> firstFrameSeconds) {
    auto& engine = eng::Engine::current();
    const auto& t = engine.timeState();
    nlohmann::json r;
    r["frames"] = t.frameCount;
    r["simulatedSeconds"] = t.scaledTime;
    r["unscaledSeconds"] = t.unscaledTime;
    r["wallSeconds"] = wallSeconds;
    r["firstFrameSeconds"] = firstFrameSeconds ? nlohmann::json(*firstFrameSeconds) : nullptr;
    r["activeScene"] = engine.activeScene().name();
    r["player"] = player();
    r["warnings"] = eng::Log::count(eng::LogLevel::Warning);
    r["errors"] = eng::Log::count(eng::LogLevel::Error);
    return r.dump(2) + "\n";
}

bool RunReport::write(const std::string& path, double wallSeconds,
                      std::optional<double> firstFrameSeconds, std::string& error) {
    return eng::AtomicFile::writeOutput(path, text(wallSeconds, firstFrameSeconds), &error);
}

}  // namespace tj
