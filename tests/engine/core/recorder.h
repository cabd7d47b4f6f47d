#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace tj::test {

/// Shared list of callback names, in the order the engine called them.
inline std::vector<std::string>& calls() {
    static std::vector<std::string> list;
    return list;
}

/// A component that records each callback as "<object>.<callback>".
class Recorder : public eng::Component {
  public:
    std::string label() const { return gameObject().name(); }
    void awake() override { calls().push_back(label() + ".awake"); }
    void onEnable() override { calls().push_back(label() + ".onEnable"); }
    void start() override { calls().push_back(label() + ".start"); }
    void fixedUpdate() override {
        calls().push_back(label() + ".fixedUpdate");
        ++fixedSteps;
    }
    void update() override {
        calls().push_back(label() + ".update");
        ++updates;
    }
    void lateUpdate() override { calls().push_back(label() + ".lateUpdate"); }
    void onDisable() override { calls().push_back(label() + ".onDisable"); }
    void onDestroy() override { calls().push_back(label() + ".onDestroy"); }
    int fixedSteps = 0;
    int updates = 0;
};

}  // namespace tj::test
