/*
 * Fills fields from a JSON tree, using a stack of frames that follows the nesting of records and
 * arrays. The value methods go through lookup(), which finds the node in the top frame and sets
 * the current location for messages; a name the file lacks gives null and the field keeps its
 * value. Once a fault is recorded lookup() finds nothing more, so the walk runs to its end without
 * changing further fields, though those already read stay changed. Keys that no field asked for
 * are reported when their record ends, and for the root in finish(), which must therefore come
 * last.
 */
#include "engine/serialize/json_field_reader.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector4.h"
#include "engine/serialize/event_binding_reader.h"

namespace eng {

using nlohmann::json;

namespace {
// Top-level fields get no leading dot: "" and "mass" give "mass", while "body" and "mass" give
// "body.mass".
std::string join(const std::string& a, const std::string& b) { return a.empty() ? b : a + "." + b; }

// A whole number as a signed value; nothing for a value that is no whole number or is too large
// to be one (above 2^63 - 1).
std::optional<long long> asWhole(const json& j) {
    // Unsigned values go first because get<long long>() would wrap the largest ones:
    // 18446744073709551615 gives nothing here instead of -1.
    if (j.is_number_unsigned()) {
        auto u = j.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(LLONG_MAX)) return std::nullopt;
        return static_cast<long long>(u);
    }
    if (j.is_number_integer()) return j.get<long long>();
    return std::nullopt;
}

// A limit as a file would write it: 100000, 0.0001, 1e+30.
std::string shown(double x) {
    // Fixed notation is forced in the everyday range because the shortest form of 100000 would be
    // "1e+05". Below 1e-6 and from 1e16 up the shortest form is used, which keeps 1e+30 from
    // becoming 31 digits.
    const bool plain = x == 0 || (std::fabs(x) >= 1e-6 && std::fabs(x) < 1e16);
    char text[400];
    auto end = plain ? std::to_chars(text, text + sizeof text, x, std::chars_format::fixed).ptr
                     : std::to_chars(text, text + sizeof text, x).ptr;
    return std::string(text, end);
}

std::string describe(Range r) { return "from " + shown(r.min) + " to " + shown(r.max); }
}  // namespace

JsonFieldReader::JsonFieldReader(const json& data, std::string pointer, Resolver resolve,
                                 std::set<std::string> ignored)
    : resolve_(std::move(resolve)), ignored_(std::move(ignored)) {
    // The root frame points at the caller's data without copying it, so data must outlive the
    // reader's last lookup.
    stack_.push_back(Frame{&data, std::move(pointer), "", false, 0, {}});
}

bool JsonFieldReader::fail(const std::string& what) {
    // Keeps the first fault only, with the location as it stands now, so callers set
    // currentPointer_ and currentField_ beforehand.
    if (problem_.empty()) {
        problem_ = what;
        problemPointer_ = currentPointer_;
        problemField_ = currentField_;
    }
    return false;
}

const json* JsonFieldReader::lookup(const char* name) {
    if (!ok()) return nullptr;
    Frame& f = stack_.back();
    // A null node comes from beginArray() when the file has no usable list; the elements then keep
    // their values.
    if (!f.node) return nullptr;
    // Inside an array the name plays no part and the index from element() selects the node. Index
    // 2 of "waves" adds "/2" to the pointer and makes the field "waves[2]".
    if (f.isArray) {
        if (f.index >= f.node->size()) return nullptr;
        currentPointer_ = f.pointer + "/" + std::to_string(f.index);
        currentField_ = f.field + "[" + std::to_string(f.index) + "]";
        return &(*f.node)[f.index];
    }
    if (!name) return nullptr;
    f.visited.insert(name);
    auto it = f.node->find(name);
    if (it == f.node->end()) return nullptr;
    currentPointer_ = f.pointer + "/" + name;
    currentField_ = join(f.field, name);
    return &*it;
}

void JsonFieldReader::checkUnknownKeys(const Frame& f) {
    if (!ok() || !f.node || !f.node->is_object()) return;
    for (auto it = f.node->begin(); it != f.node->end(); ++it) {
        // Ignored names count only at the root. endRecord() calls this before it pops, so the
        // stack holds at least two frames for a nested record and the same key is unknown there.
        if (f.visited.count(it.key()) || (stack_.size() == 1 && ignored_.count(it.key()))) continue;
        currentPointer_ = f.pointer + "/" + it.key();
        currentField_ = join(f.field, it.key());
        fail("unknown field");
        return;
    }
}

// No endRecord() closes the root, so its keys are checked here. Called any earlier, it would
// report fields not yet visited as unknown.
void JsonFieldReader::finish() { checkUnknownKeys(stack_.front()); }

void JsonFieldReader::value(const char* name, bool& v) {
    if (const json* j = lookup(name))
        j->is_boolean() ? void(v = j->get<bool>()) : void(fail("expected true or false"));
}

bool JsonFieldReader::wholeNumber(const json& j, int& out) {
    // A value written 3.0 is a floating-point number to the JSON library and is refused here,
    // while 2147483648 passes this test and fails the range check below. In both cases out is left
    // alone.
    if (!j.is_number_integer()) return fail("expected a whole number");
    std::optional<long long> n = asWhole(j);
    if (!n || *n < INT32_MIN || *n > INT32_MAX) return fail("number out of range");
    out = static_cast<int>(*n);
    return true;
}

bool JsonFieldReader::number(const json& j, float& out) {
    if (!j.is_number()) return fail("expected a number");
    const double d = j.get<double>();
    // The negated comparison also refuses NaN, for which <= is false. It tests the double before
    // the cast, so 1e39 is caught while it is still finite.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return fail("number out of range");
    out = static_cast<float>(d);
    return true;
}

// A fault at a later entry leaves the earlier ones already written to out, so callers pass a local
// array and copy it only on success.
bool JsonFieldReader::numbers(const json& j, std::size_t minCount, std::size_t maxCount, float* out,
                              const char* shape) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        return fail(std::string("expected ") + shape);
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return fail(std::string("expected ") + shape);
        if (!number(j[i], out[i])) return false;
    }
    return true;
}

void JsonFieldReader::value(const char* name, int& v) {
    if (const json* j = lookup(name)) wholeNumber(*j, v);
}

void JsonFieldReader::value(const char* name, float& v) {
    if (const json* j = lookup(name)) number(*j, v);
}

void JsonFieldReader::value(const char* name, int& v, Range range) {
    const json* j = lookup(name);
    // Read into a local first, so a number outside the range leaves v as it was. Both ends are
    // allowed: for 1 to 100000, 1 passes and 0 fails.
    int n = 0;
    if (!j || !wholeNumber(*j, n)) return;
    if (!range.contains(n)) {
        fail("expected a whole number " + describe(range));
        return;
    }
    v = n;
}

void JsonFieldReader::value(const char* name, float& v, Range range) {
    const json* j = lookup(name);
    float f = 0;
    if (!j || !number(*j, f)) return;
    if (!range.contains(f)) {
        fail("expected a number " + describe(range));
        return;
    }
    v = f;
}

void JsonFieldReader::value(const char* name, std::string& v) {
    if (const json* j = lookup(name))
        j->is_string() ? void(v = j->get<std::string>()) : void(fail("expected a text"));
}

void JsonFieldReader::value(const char* name, Vector2& v) {
    const json* j = lookup(name);
    float n[2];
    if (j && numbers(*j, 2, 2, n, "[x, y]")) v = {n[0], n[1]};
}

void JsonFieldReader::value(const char* name, Vector3& v) {
    const json* j = lookup(name);
    float n[3];
    if (j && numbers(*j, 3, 3, n, "[x, y, z]")) v = {n[0], n[1], n[2]};
}

void JsonFieldReader::value(const char* name, Vector3& v, Range range) {
    const json* j = lookup(name);
    float n[3];
    if (!j || !numbers(*j, 3, 3, n, "[x, y, z]")) return;
    // One component out of range refuses the whole vector.
    if (!range.contains(n[0]) || !range.contains(n[1]) || !range.contains(n[2])) {
        fail("expected [x, y, z], each " + describe(range));
        return;
    }
    v = {n[0], n[1], n[2]};
}

void JsonFieldReader::value(const char* name, Vector4& v) {
    const json* j = lookup(name);
    float n[4];
    if (j && numbers(*j, 4, 4, n, "[x, y, z, w]")) v = Vector4{n[0], n[1], n[2], n[3]};
}

void JsonFieldReader::value(const char* name, Quaternion& v) {
    const json* j = lookup(name);
    float n[3];
    if (j && numbers(*j, 3, 3, n, "Euler angles [x, y, z] in degrees"))
        v = Quaternion::Euler(n[0], n[1], n[2]);
}

void JsonFieldReader::value(const char* name, Color& v) {
    const json* j = lookup(name);
    if (!j) return;
    // numbers() writes only as many entries as the file has, so a colour of three numbers keeps 1
    // as its fourth: [1, 0, 0] becomes (1, 0, 0, 1).
    float n[4] = {0, 0, 0, 1};
    if (j->is_string()) {
        if (auto c = Color::fromHex(j->get<std::string>()))
            v = *c;
        else
            fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    } else if (numbers(*j, 3, 4, n, "a colour [r, g, b, a] (0..1) or \"#RRGGBB\"")) {
        v = Color{n[0], n[1], n[2], n[3]};
    }
}

void JsonFieldReader::enumValue(const char* name, int& v, std::span<const std::string_view> names) {
    const json* j = lookup(name);
    if (!j) return;
    // A whole number is a position in names: with three names 0 to 2 pass, and 3 falls through to
    // the message. A text or 1.5 gives nothing here; the text is then compared with the names
    // exactly, and 1.5 ends at the message.
    if (std::optional<long long> n = asWhole(*j)) {
        if (*n >= 0 && *n < static_cast<long long>(names.size())) {
            v = static_cast<int>(*n);
            return;
        }
    } else if (j->is_string()) {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == j->get<std::string>()) {
                v = static_cast<int>(i);
                return;
            }
    }
    std::string list;
    for (auto n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    fail("expected one of " + list);
}

void JsonFieldReader::objectRef(const char* name, Ref<GameObject>& ref) {
    const json* j = lookup(name);
    if (!j) return;
    // An explicit null clears the reference, unlike a missing key, which leaves it unchanged.
    if (j->is_null()) {
        ref = nullptr;
        return;
    }
    if (!j->is_string() || !j->get<std::string>().starts_with("/")) {
        fail("expected an object path such as \"/Canvas/HUD\" or null");
        return;
    }
    // The path is resolved at once and not kept for later, so the target must already be known to
    // resolve_.
    GameObject* g = resolve_(j->get<std::string>());
    if (!g) {
        fail("no object at " + j->get<std::string>());
        return;
    }
    ref = g;
}

void JsonFieldReader::componentRef(const char* name, ComponentRefSlot slot) {
    const json* j = lookup(name);
    if (!j) return;
    if (j->is_null()) {
        // assign() reports false for null because the reference ends up empty; that is the wish
        // here, so the result is not checked.
        slot.assign(nullptr);
        return;
    }
    if (!j->is_string() || !j->get<std::string>().starts_with("/")) {
        fail("expected an object path such as \"/Canvas/HUD\" or null");
        return;
    }
    GameObject* g = resolve_(j->get<std::string>());
    if (!g)
        fail("no object at " + j->get<std::string>());
    else if (!slot.assign(g))
        fail("the object at " + j->get<std::string>() + " has no " + std::string(slot.typeName));
}

void JsonFieldReader::asset(const char* name, AssetSlot slot) {
    const json* j = lookup(name);
    if (!j) return;
    if (j->is_null()) {
        slot.path.clear();
        return;
    }
    if (!j->is_string() || j->get<std::string>().empty()) {
        fail("expected an asset path under content/ or null");
        return;
    }
    std::string error;
    // For an AssetRef the slot's load() sets path and asset together and only on success, so a
    // failed load keeps the earlier pair.
    if (!slot.load(j->get<std::string>(), error))
        fail("asset " + j->get<std::string>() + ": " + error);
}

void JsonFieldReader::eventList(const char* name, EventBindings& bindings) {
    const json* j = lookup(name);
    if (!j) return;
    EventBindingReader calls(resolve_);
    if (calls.read(*j, bindings)) return;
    // The list reader's location is relative to the list, so it is appended before fail() copies
    // it: "onClick" and "[0].operation" give "onClick[0].operation".
    currentPointer_ += calls.problemPointer();
    currentField_ += calls.problemField();
    fail(calls.problem());
}

bool JsonFieldReader::beginRecord(const char* name) {
    const json* j = lookup(name);
    if (j && !j->is_object()) {
        fail("expected a record { ... }");
        j = nullptr;
    }
    // No frame is pushed when this returns false, so endRecord() may be called only after true.
    if (!j) return false;
    stack_.push_back(Frame{j, currentPointer_, currentField_, false, 0, {}});
    return true;
}

void JsonFieldReader::endRecord() {
    checkUnknownKeys(stack_.back());
    stack_.pop_back();
}

std::size_t JsonFieldReader::beginArray(const char* name, std::size_t currentSize) {
    const json* j = lookup(name);
    if (j && !j->is_array()) {
        fail("expected a list [ ... ]");
        j = nullptr;
    }
    // The frame is pushed even without a list, so endArray() has one to pop in either case. The
    // return value then keeps the current size; with a list of two, field() resizes a vector of
    // five to 2.
    std::string pointer = j ? currentPointer_ : "";
    std::string field = j ? currentField_ : "";
    stack_.push_back(Frame{j, pointer, field, true, 0, {}});
    return j ? j->size() : currentSize;
}

// lookup() reads this index, so it must be set before the element's value is visited.
void JsonFieldReader::element(std::size_t index) { stack_.back().index = index; }

void JsonFieldReader::endArray() { stack_.pop_back(); }

}  // namespace eng
