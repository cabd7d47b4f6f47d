/*
 * Runs the calls bound to an event, in list order, on objects that may have gone since the list
 * was read. Each call is checked on its own just before it runs, and a failed check logs a warning
 * and skips that call while the later ones still run.
 */
#include "engine/serialize/event_bindings.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/serialize/field_visitor.h"

namespace eng {

void EventBindings::invoke(const OperationArgument& value) const {
    // By index: a call may not change this list, but it may destroy the widget that owns it,
    // which stays in memory until the end of the frame.
    for (std::size_t i = 0; i < calls_.size(); ++i) call(calls_[i], value);
}

void EventBindings::call(const BoundCall& bound, const OperationArgument& value) {
    GameObject* target = bound.target.get();
    // An earlier call in the same list may have destroyed the target, so an object still in memory
    // but marked for destruction counts as gone.
    if (!target || target->destroyPending()) {
        Log::warning("Bound call " + bound.operationName + " skipped: " + bound.targetPath +
                     " is gone");
        return;
    }
    if (!bound.operation) {
        target->setActive(std::get<bool>(bound.argument));
        return;
    }
    Component* component = bound.component.get();
    if (!component || component->destroyPending()) {
        Log::warning("Bound call " + bound.operationName + " skipped: the " + bound.componentType +
                     " of " + bound.targetPath + " is gone");
        return;
    }
    const OperationArgument& argument = bound.passesEventValue ? value : bound.argument;
    // Checks whichever argument was chosen. A call that wants the event's value is skipped here
    // when invoke() was given none.
    if (OperationRegistry::kindOf(argument) != bound.operation->argument) {
        Log::warning("Bound call " + bound.operationName +
                     " skipped: the event has no value "
                     "of the kind it takes");
        return;
    }
    bound.operation->call(*component, argument);
}

void field(FieldVisitor& v, const char* name, EventBindings& bindings) {
    v.eventList(name, bindings);
}

}  // namespace eng
