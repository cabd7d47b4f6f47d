#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/operation_registry.h"

namespace eng {

class Component;
class FieldVisitor;
class GameObject;

/// One call that an event makes: an operation of a component on a scene object, or
/// SetActive of the object itself, with its argument.
struct BoundCall {
    /// The object, and its absolute path as the scene file wrote it (for warnings).
    Ref<GameObject> target;
    std::string targetPath;
    /// The component whose operation runs; empty (and no operation) for the object's SetActive.
    Ref<Component> component;
    std::string componentType;
    std::string operationName;
    const OperationRegistry::Entry* operation = nullptr;
    /// The fixed argument (nothing for an operation that takes none).
    OperationArgument argument;
    /// Hands over the event's own value (a slider's or dropdown's new value) instead.
    bool passesEventValue = false;
};

/// The calls an event makes, in the order the scene file lists them. In a scene file:
///
///     "onClick": [
///       { "target": "/GameController", "component": "KVX_GameController",
///         "operation": "PauseGame" },
///       { "target": "/Canvas/PausePanel", "operation": "SetActive", "argument": true },
///       { "target": "/GameController", "component": "KVX_GameController",
///         "operation": "OnLevelCheck", "argument": 2 } ]
///
/// "target" is an object's absolute path; "component" a registered component type on that
/// object, whose "operation" (registered with TJ_REGISTER_OPERATION) runs; without "component"
/// the operation is the object's own SetActive, which takes true or false. "argument" is the
/// operation's one whole number, number, text or true/false, and is left out when it takes
/// none. An event that has a value of its own (a slider's number, a dropdown's whole number)
/// hands it to an operation of that kind when "argument" is left out. The scene loader checks
/// every call; a target destroyed since is skipped with a warning.
class EventBindings {
  public:
    using Kind = OperationRegistry::ArgumentKind;

    /// eventValue: the kind of value the event has to hand over (None for a click).
    explicit EventBindings(Kind eventValue = Kind::None) : eventValue_(eventValue) {}

    Kind eventValue() const { return eventValue_; }
    std::vector<BoundCall>& calls() { return calls_; }
    const std::vector<BoundCall>& calls() const { return calls_; }
    bool empty() const { return calls_.empty(); }

    /// Makes every call in order; value goes to the calls that take the event's value.
    void invoke(const OperationArgument& value = {}) const;

  private:
    static void call(const BoundCall& bound, const OperationArgument& value);

    Kind eventValue_;
    std::vector<BoundCall> calls_;
};

/// Lets TJ_FIELD reflect a list of bound calls like any other field.
void field(FieldVisitor& v, const char* name, EventBindings& bindings);

}  // namespace eng
