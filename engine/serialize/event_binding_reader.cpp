/*
 * Turns a JSON list of calls into BoundCall records whose object, component and operation are
 * already looked up. Each call passes through readTarget, readOperation and readArgument in that
 * order, because the component is searched on the target just found and the argument's kind comes
 * from the operation just found. The finished calls gather in a local vector that replaces the
 * caller's list only when the last one has passed. A fault stops the walk, and fail() builds its
 * location from index_, the call being read.
 */
#include "engine/serialize/event_binding_reader.h"

#include <climits>
#include <optional>
#include <set>
#include <typeindex>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"

namespace eng {

using nlohmann::json;

namespace {

const std::set<std::string> kCallMembers = {"target", "component", "operation", "argument"};

const char* kindText(OperationRegistry::ArgumentKind kind) {
    switch (kind) {
        case OperationRegistry::ArgumentKind::Int:
            return "a whole number";
        case OperationRegistry::ArgumentKind::Float:
            return "a number";
        case OperationRegistry::ArgumentKind::String:
            return "a text";
        case OperationRegistry::ArgumentKind::Bool:
            return "true or false";
        default:
            return "no argument";
    }
}

// The JSON value as an argument of that kind; nothing when it is not one.
std::optional<OperationArgument> argumentOf(const json& j, OperationRegistry::ArgumentKind kind) {
    switch (kind) {
        case OperationRegistry::ArgumentKind::Int:
            if (j.is_number_integer() && j.get<long long>() >= INT_MIN &&
                j.get<long long>() <= INT_MAX)
                return static_cast<int>(j.get<long long>());
            return std::nullopt;
        case OperationRegistry::ArgumentKind::Float:
            if (j.is_number()) return j.get<float>();
            return std::nullopt;
        case OperationRegistry::ArgumentKind::String:
            if (j.is_string()) return j.get<std::string>();
            return std::nullopt;
        case OperationRegistry::ArgumentKind::Bool:
            if (j.is_boolean()) return j.get<bool>();
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// The component of exactly that registered type on the object, or nullptr.
Component* componentOfType(const GameObject& object, std::type_index type) {
    for (const auto& c : object.components()) {
        Component& component = *c;
        // Compares the object's actual class, so a component of a class derived from the wanted
        // one does not match. With several of the same type the first in the list is taken.
        if (std::type_index(typeid(component)) == type) return &component;
    }
    return nullptr;
}

// How messages name the operation of a call.
std::string operationLabel(const BoundCall& call) {
    // After readOperation has passed, a null operation can only mean the object's own SetActive.
    if (!call.operation) return "operation 'SetActive' of an object";
    return "operation '" + call.operationName + "' on " + call.componentType;
}

}  // namespace

bool EventBindingReader::fail(const std::string& key, const std::string& what) {
    problem_ = what;
    // For member "operation" of the call at index 2 this gives "/2/operation" and "[2].operation";
    // with an empty key it stops at "/2" and "[2]".
    problemPointer_ = "/" + std::to_string(index_) + (key.empty() ? "" : "/" + key);
    problemField_ = "[" + std::to_string(index_) + "]" + (key.empty() ? "" : "." + key);
    return false;
}

bool EventBindingReader::read(const json& list, EventBindings& out) {
    // The fault is the list itself, so it is recorded without fail(), which would add the index of
    // a call to the location.
    if (!list.is_array()) {
        problem_ = "expected a list of calls [ { \"target\": ..., \"operation\": ... } ]";
        return false;
    }
    std::vector<BoundCall> calls(list.size());
    for (index_ = 0; index_ < list.size(); ++index_)
        if (!readCall(list[index_], out.eventValue(), calls[index_])) return false;
    out.calls() = std::move(calls);
    return true;
}

bool EventBindingReader::readCall(const json& call, Kind eventValue, BoundCall& out) {
    if (!call.is_object())
        return fail("", "expected a call { \"target\": ..., \"operation\": ... }");
    // Runs before anything is resolved, so a misspelt "argment" is reported under its own name and
    // not as a missing argument.
    for (auto it = call.begin(); it != call.end(); ++it)
        if (!kCallMembers.count(it.key())) return fail(it.key(), "unknown field");
    return readTarget(call, out) && readOperation(call, out) && readArgument(call, eventValue, out);
}

bool EventBindingReader::readTarget(const json& call, BoundCall& out) {
    if (!call.contains("target")) return fail("", "a call needs a \"target\" object path");
    const json& target = call["target"];
    // The type test must come first: get<std::string>() throws on a value that is no string.
    if (!target.is_string() || !target.get<std::string>().starts_with("/"))
        return fail("target", "expected an object path such as \"/Canvas/HUD\"");
    out.targetPath = target.get<std::string>();
    out.target = resolve_(out.targetPath);
    if (!out.target) return fail("target", "no object at " + out.targetPath);
    return true;
}

bool EventBindingReader::readOperation(const json& call, BoundCall& out) {
    if (!call.contains("operation")) return fail("", "a call needs an \"operation\"");
    if (!call["operation"].is_string()) return fail("operation", "expected an operation name");
    out.operationName = call["operation"].get<std::string>();
    // A call without a component leaves component and operation null, and EventBindings::call
    // takes the null operation as the sign for SetActive.
    if (!call.contains("component")) {
        if (out.operationName == "SetActive") return true;
        return fail("operation", "unknown operation '" + out.operationName +
                                     "' on an object (an object has only SetActive; name a "
                                     "\"component\" for the others)");
    }
    if (!call["component"].is_string()) return fail("component", "expected a component type");
    out.componentType = call["component"].get<std::string>();
    const ComponentRegistry::Entry* type = ComponentRegistry::find(out.componentType);
    if (!type) return fail("component", "unknown component type \"" + out.componentType + "\"");
    // The registered type found by name serves twice: to pick the component on the target, and
    // then to look up the operation. The target is not null here, since readTarget fails without
    // one.
    out.component = componentOfType(*out.target, type->type);
    if (!out.component)
        return fail("component",
                    "the object at " + out.targetPath + " has no " + out.componentType);
    out.operation = OperationRegistry::find(type->type, out.operationName);
    if (!out.operation)
        return fail("operation",
                    "unknown operation '" + out.operationName + "' on " + out.componentType);
    return true;
}

bool EventBindingReader::readArgument(const json& call, Kind eventValue, BoundCall& out) {
    const Kind takes = out.operation ? out.operation->argument : Kind::Bool;
    if (!call.contains("argument")) {
        if (takes == Kind::None) return true;
        // Only a kind equal to the event's own is accepted: under an event that hands over a
        // Float, an operation taking Float may leave the argument out, while one taking Int is a
        // fault. A click's None cannot match here, because operations that take None have already
        // returned.
        if (takes == eventValue) {
            out.passesEventValue = true;
            return true;
        }
        return fail("", operationLabel(out) + " needs an \"argument\": " + kindText(takes));
    }
    // From here on the file gives an argument. It wins over the event's value even when the kinds
    // agree, since passesEventValue stays false.
    if (takes == Kind::None) return fail("argument", operationLabel(out) + " takes no argument");
    std::optional<OperationArgument> argument = argumentOf(call["argument"], takes);
    if (!argument) return fail("argument", operationLabel(out) + " takes " + kindText(takes));
    out.argument = std::move(*argument);
    return true;
}

}  // namespace eng
