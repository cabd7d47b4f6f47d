#pragma once
#include <string_view>

/// The named-event log: one information line per event of the game's flow.
class LogEvents {
  public:
    /// The instance to log through, created on first use.
    static LogEvents& Instance();

    /// Writes "SceneName=====Identifier======value" as one information line.
    void Event(std::string_view SceneName, std::string_view Identifier, std::string_view value);

  private:
    LogEvents() = default;
};
