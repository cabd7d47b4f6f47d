/*
 * Keeps the list that ties component names and C++ types to their factories, searched linearly in
 * order of registration.
 */
#include "engine/core/component_registry.h"

#include <algorithm>
#include <memory>

namespace eng {

namespace {
std::vector<ComponentRegistry::Entry>& registry() {
    // Built on first use, because registrations run during static initialisation, where the order
    // between .cpp files is not fixed.
    static std::vector<ComponentRegistry::Entry> entries;
    return entries;
}
}  // namespace

bool ComponentRegistry::addEntry(std::string name, std::type_index type, Factory create) {
    auto& r = registry();
    // A name already taken returns false, and the first entry stays.
    if (std::any_of(r.begin(), r.end(), [&](const Entry& e) { return e.name == name; }))
        return false;
    r.push_back(Entry{std::move(name), type, create});
    return true;
}

// The pointer leads into the vector, so a later addEntry() can invalidate it.
const ComponentRegistry::Entry* ComponentRegistry::find(std::string_view name) {
    for (auto& e : registry())
        if (e.name == name) return &e;
    return nullptr;
}

const ComponentRegistry::Entry* ComponentRegistry::find(std::type_index type) {
    for (auto& e : registry())
        if (e.type == type) return &e;
    return nullptr;
}

std::vector<std::string> ComponentRegistry::names() {
    std::vector<std::string> out;
    for (auto& e : registry()) out.push_back(e.name);
    std::sort(out.begin(), out.end());
    return out;
}

std::string_view componentTypeNameOf(const std::type_info& type) {
    if (auto* e = ComponentRegistry::find(std::type_index(type))) return e->name;
    return "component";
}

}  // namespace eng
