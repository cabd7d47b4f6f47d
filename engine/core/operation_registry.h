#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>

namespace eng {

class Component;

/// What a bound event hands to an operation: nothing, or one integer, float, string or bool.
using OperationArgument = std::variant<std::monostate, int, float, std::string, bool>;

/// The public operations of component types that scene files may bind events to (a button's
/// click, a slider's change, an animation event), registered next to each component under the
/// names the scenes use:
///
///     TJ_REGISTER_OPERATION(KVX_GameController, PauseGame);
///     TJ_REGISTER_OPERATION(KVX_GameController, OnLevelCheck);  // void OnLevelCheck(int)
///
/// An operation takes no argument or one int, float, bool or string (by value or const
/// reference) and returns nothing it needs to hand back.
class OperationRegistry {
  public:
    enum class ArgumentKind { None, Int, Float, String, Bool };
    struct Entry {
        std::type_index type;
        std::string name;
        ArgumentKind argument;
        /// Calls the operation on a component of the entry's type; the argument must be of the
        /// entry's kind (the scene loader checks that when it reads the binding).
        std::function<void(Component&, const OperationArgument&)> call;
    };

    template <class T, class R>
    static bool add(const char* name, R (T::*op)()) {
        return addEntry(
            typeid(T), name, ArgumentKind::None,
            [op](Component& c, const OperationArgument&) { (static_cast<T&>(c).*op)(); });
    }
    template <class T, class R, class A>
    static bool add(const char* name, R (T::*op)(A)) {
        using Plain = std::remove_cvref_t<A>;
        return addEntry(typeid(T), name, kindOf<Plain>(),
                        [op](Component& c, const OperationArgument& a) {
                            (static_cast<T&>(c).*op)(std::get<Plain>(a));
                        });
    }

    /// The operation of that name on the type, or nullptr.
    static const Entry* find(std::type_index type, std::string_view name);
    static bool addEntry(std::type_index type, std::string name, ArgumentKind argument,
                         std::function<void(Component&, const OperationArgument&)> call);
    /// The kind an argument holds.
    static ArgumentKind kindOf(const OperationArgument& argument);

  private:
    template <class A>
    static constexpr ArgumentKind kindOf() {
        if constexpr (std::is_same_v<A, int>)
            return ArgumentKind::Int;
        else if constexpr (std::is_same_v<A, float>)
            return ArgumentKind::Float;
        else if constexpr (std::is_same_v<A, bool>)
            return ArgumentKind::Bool;
        else {
            static_assert(std::is_same_v<A, std::string>,
                          "an operation takes no argument or one int, float, bool or string");
            return ArgumentKind::String;
        }
    }
};

}  // namespace eng

/// Registers a public operation of a component type under its own name, for scene bindings. Use
/// once in the component's .cpp, inside its namespace, after TJ_REGISTER_COMPONENT.
#define TJ_REGISTER_OPERATION(Type, Name)                             \
    [[maybe_unused]] static const bool tj_operation_##Type##_##Name = \
        ::eng::OperationRegistry::add<Type>(#Name, &Type::Name)
