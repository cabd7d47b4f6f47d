/*
 * Joins an event's three texts into one string and logs it in a single call.
 */
#include "game/state/log_events.h"

#include <string>

#include "engine/platform/log.h"

LogEvents& LogEvents::Instance() {
    static LogEvents instance;
    return instance;
}

void LogEvents::Event(std::string_view SceneName, std::string_view Identifier,
                      std::string_view value) {
    std::string line;
    // Replaying level 3 gives "gameplay_to_replay_level=====gameplay_to_replay_level======3".
    line.append(SceneName).append("=====").append(Identifier).append("======").append(value);
    eng::Log::info(line);
}
