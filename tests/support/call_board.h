#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/operation_registry.h"

namespace tj::test {

/// A component whose operations, bound in scene files, note what they were given in one shared
/// list as "<object> <operation> <argument>"; it also notes its object going on and off, so
/// SetActive calls show up in the same list.
class CallBoard : public eng::Component {
  public:
    static std::vector<std::string>& log() {
        static std::vector<std::string> lines;
        return lines;
    }

    void Pause() { note("Pause"); }
    void Level(int n) { note("Level " + std::to_string(n)); }
    void Volume(float v) {
        std::ostringstream text;
        text << "Volume " << v;
        note(text.str());
    }
    void Say(const std::string& text) { note("Say " + text); }
    void Mute(bool on) { note(on ? "Mute on" : "Mute off"); }

    void onEnable() override { note("on"); }
    void onDisable() override { note("off"); }

  private:
    void note(const std::string& what) { log().push_back(gameObject().name() + " " + what); }
};

// Each file that includes this registers it again; the registries keep the first.
TJ_REGISTER_COMPONENT(CallBoard);
TJ_REGISTER_OPERATION(CallBoard, Pause);
TJ_REGISTER_OPERATION(CallBoard, Level);
TJ_REGISTER_OPERATION(CallBoard, Volume);
TJ_REGISTER_OPERATION(CallBoard, Say);
TJ_REGISTER_OPERATION(CallBoard, Mute);

}  // namespace tj::test
