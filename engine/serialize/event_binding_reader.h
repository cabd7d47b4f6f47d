#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/serialize/event_bindings.h"

namespace eng {

class GameObject;

/// Reads a scene file's list of bound calls (the shape is in event_bindings.h), checking each
/// against the scene: the target object, its component and the operation must exist, and the
/// argument must be of the operation's kind. The first fault stops it.
class EventBindingReader {
  public:
    using Resolver = std::function<GameObject*(std::string_view path)>;

    explicit EventBindingReader(Resolver resolve) : resolve_(std::move(resolve)) {}

    /// Replaces the calls of out with the list's; false (out untouched) on a fault.
    bool read(const nlohmann::json& list, EventBindings& out);
    const std::string& problem() const { return problem_; }
    /// Where the fault is below the list: a JSON pointer ("/0/operation") and the same as a
    /// field name ("[0].operation").
    const std::string& problemPointer() const { return problemPointer_; }
    const std::string& problemField() const { return problemField_; }

  private:
    using Kind = OperationRegistry::ArgumentKind;

    bool readCall(const nlohmann::json& call, Kind eventValue, BoundCall& out);
    bool readTarget(const nlohmann::json& call, BoundCall& out);
    bool readOperation(const nlohmann::json& call, BoundCall& out);
    bool readArgument(const nlohmann::json& call, Kind eventValue, BoundCall& out);
    /// Records a fault at member key ("" for the call itself) of the current call.
    bool fail(const std::string& key, const std::string& what);

    Resolver resolve_;
    std::size_t index_ = 0;
    std::string problem_, problemPointer_, problemField_;
};

}  // namespace eng
