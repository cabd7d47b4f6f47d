#pragma once
#include <array>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/serialize/asset_ref.h"
#include "engine/serialize/field_visitor.h"

namespace eng {

class Component;
class GameObject;

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<AssetRef<T>> : std::true_type {};

/// Visits one field. Enumerations need a function `enumNames(E)` found by lookup that returns
/// the value names (values 0..n-1); records need a member `void reflect(FieldVisitor&)`.
template <class T>
void field(FieldVisitor& v, const char* name, T& x) {
    if constexpr (std::is_enum_v<T>) {
        int i = static_cast<int>(x);
        auto names = enumNames(T{});
        v.enumValue(name, i, std::span<const std::string_view>(names.data(), names.size()));
        x = static_cast<T>(i);
    } else if constexpr (IsVector<T>::value) {
        std::size_t n = v.beginArray(name, x.size());
        if (n != x.size()) x.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            v.element(i);
            if constexpr (std::is_same_v<typename T::value_type, bool>) {
                bool b = x[i];
                field(v, nullptr, b);
                x[i] = b;
            } else {
                field(v, nullptr, x[i]);
            }
        }
        v.endArray();
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        if constexpr (std::is_same_v<Target, GameObject>) {
            v.objectRef(name, x);
        } else {
            v.componentRef(
                name, ComponentRefSlot{componentTypeNameOf(typeid(Target)), [&x](GameObject* g) {
                                           x = g ? g->template getComponent<Target>() : nullptr;
                                           return static_cast<bool>(x);
                                       }});
        }
    } else if constexpr (IsAssetRef<T>::value) {
        v.asset(name, AssetSlot{x.pathRef(), [&x](const std::string& path, std::string& error) {
                                    return x.load(path, error);
                                }});
    } else if constexpr (requires { x.reflect(v); }) {
        if (v.beginRecord(name)) {
            x.reflect(v);
            v.endRecord();
        }
    } else {
        v.value(name, x);
    }
}

/// Visits a number, or a vector of numbers, that must stay within a range:
/// field(v, "maxParticles", maxParticles, Range{0, 100000}).
template <class T>
void field(FieldVisitor& v, const char* name, T& x, Range range) {
    v.value(name, x, range);
}

}  // namespace eng

/// Visits a member under its own name: TJ_FIELD(v, speed) visits "speed".
#define TJ_FIELD(visitor, member) ::eng::field(visitor, #member, member)
/// The same for a number within a range: TJ_FIELD_IN(v, maxMarks, 1, 100000).
#define TJ_FIELD_IN(visitor, member, min, max) \
    ::eng::field(visitor, #member, member, ::eng::Range{min, max})
