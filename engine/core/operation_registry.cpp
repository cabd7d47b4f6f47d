/*
 * Keeps one program-wide list of operations, filled by addEntry and searched in order by find,
 * with the component type and the name together as the key.
 */
#include "engine/core/operation_registry.h"

#include <vector>

namespace eng {

namespace {
std::vector<OperationRegistry::Entry>& entries() {
    // Built on first use, so registrations during static initialization work in whichever order
    // they run.
    static std::vector<OperationRegistry::Entry> list;
    return list;
}
}  // namespace

bool OperationRegistry::addEntry(std::type_index type, std::string name, ArgumentKind argument,
                                 std::function<void(Component&, const OperationArgument&)> call) {
    // The first registration wins; a repeat is refused.
    if (find(type, name)) return false;
    entries().push_back(Entry{type, std::move(name), argument, std::move(call)});
    return true;
}

const OperationRegistry::Entry* OperationRegistry::find(std::type_index type,
                                                        std::string_view name) {
    // The type must match exactly. The pointer returned goes stale when a later addEntry makes the
    // list grow.
    for (const Entry& e : entries())
        if (e.type == type && e.name == name) return &e;
    return nullptr;
}

OperationRegistry::ArgumentKind OperationRegistry::kindOf(const OperationArgument& argument) {
    switch (argument.index()) {
        case 1:
            return ArgumentKind::Int;
        case 2:
            return ArgumentKind::Float;
        case 3:
            return ArgumentKind::String;
        case 4:
            return ArgumentKind::Bool;
        default:
            return ArgumentKind::None;
    }
}

}  // namespace eng
