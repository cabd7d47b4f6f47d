#pragma once
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace eng {

class EventBindings;
class GameObject;
struct Vector2;
struct Vector4;
struct Color;

/// A reference field to a component of some type: the loader finds the object by path and asks
/// assign() to take that object's component (false when it has none).
struct ComponentRefSlot {
    std::string_view typeName;
    std::function<bool(GameObject*)> assign;
};

/// A reference field to an asset under content/: load() reads it (false with a reason).
struct AssetSlot {
    std::string& path;
    std::function<bool(const std::string& path, std::string& error)> load;
};

/// The values a number field may take, ends included (for a vector: each component's).
struct Range {
    double min;
    double max;
    bool contains(double x) const { return x >= min && x <= max; }
};

/// Walks a component's or record's fields by their scene-facing names. The scene loader fills
/// them from a file; other visitors may read them out. Use the field() helpers in fields.h.
class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;
    virtual void value(const char* name, bool& v) = 0;
    virtual void value(const char* name, int& v) = 0;
    virtual void value(const char* name, float& v) = 0;
    virtual void value(const char* name, std::string& v) = 0;
    virtual void value(const char* name, Vector2& v) = 0;
    virtual void value(const char* name, Vector3& v) = 0;
    virtual void value(const char* name, Vector4& v) = 0;
    /// Rotations are written as Euler angles in degrees.
    virtual void value(const char* name, Quaternion& v) = 0;
    virtual void value(const char* name, Color& v) = 0;
    /// Numbers that must stay within a range; a visitor that only reads values out may ignore
    /// it, as these do.
    virtual void value(const char* name, int& v, Range) { value(name, v); }
    virtual void value(const char* name, float& v, Range) { value(name, v); }
    virtual void value(const char* name, Vector3& v, Range) { value(name, v); }
    /// An enumeration, written as a value name or its number.
    virtual void enumValue(const char* name, int& v, std::span<const std::string_view> names) = 0;
    virtual void objectRef(const char* name, Ref<GameObject>& ref) = 0;
    virtual void componentRef(const char* name, ComponentRefSlot slot) = 0;
    virtual void asset(const char* name, AssetSlot slot) = 0;
    /// The calls an event makes (event_bindings.h has the shape in a file).
    virtual void eventList(const char* name, EventBindings& bindings) = 0;
    /// A nested record; false when the visitor skips it (absent in the file).
    virtual bool beginRecord(const char* name) = 0;
    virtual void endRecord() = 0;
    /// An array; returns the element count to use (the file's when reading).
    virtual std::size_t beginArray(const char* name, std::size_t currentSize) = 0;
    virtual void element(std::size_t index) = 0;
    virtual void endArray() = 0;
};

}  // namespace eng
