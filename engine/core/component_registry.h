#pragma once
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/game_object.h"

namespace eng {

class Component;
class GameObject;

/// The component types that scene files can name, registered next to each component.
class ComponentRegistry {
  public:
    using Factory = Component& (*)(GameObject&);
    struct Entry {
        std::string name;
        std::type_index type;
        Factory create;
    };

    template <class T>
    static bool add(const char* name) {
        return addEntry(name, typeid(T),
                        [](GameObject& g) -> Component& { return g.template addComponent<T>(); });
    }
    static bool addEntry(std::string name, std::type_index type, Factory create);
    static const Entry* find(std::string_view name);
    static const Entry* find(std::type_index type);
    static std::vector<std::string> names();
};

/// The registered name of a component type, or "component" for one that is not registered.
std::string_view componentTypeNameOf(const std::type_info& type);

}  // namespace eng

/// Registers a component type under its class name. Use once in its .cpp, inside its namespace.
#define TJ_REGISTER_COMPONENT(Type)                           \
    [[maybe_unused]] static const bool tj_registered_##Type = \
        ::eng::ComponentRegistry::add<Type>(#Type)
