#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/serialize/field_visitor.h"

namespace eng {

/// Fills a component's or record's fields from a JSON object, checking every value against the
/// field's type and range (every number must also fit its type: no float becomes infinite).
/// The first fault stops it; every key of the object must name a field.
class JsonFieldReader : public FieldVisitor {
  public:
    using Resolver = std::function<GameObject*(std::string_view path)>;

    /// data: the JSON object; pointer: its JSON pointer in the file; ignored: keys that are not
    /// fields ("type").
    JsonFieldReader(const nlohmann::json& data, std::string pointer, Resolver resolve,
                    std::set<std::string> ignored);

    /// Checks the top object for keys that named no field. Call after reflect().
    void finish();
    bool ok() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }
    /// JSON pointer and dotted field name of the fault.
    const std::string& problemPointer() const { return problemPointer_; }
    const std::string& problemField() const { return problemField_; }

    void value(const char* name, bool& v) override;
    void value(const char* name, int& v) override;
    void value(const char* name, float& v) override;
    void value(const char* name, std::string& v) override;
    void value(const char* name, Vector2& v) override;
    void value(const char* name, Vector3& v) override;
    void value(const char* name, Vector4& v) override;
    void value(const char* name, Quaternion& v) override;
    void value(const char* name, Color& v) override;
    void value(const char* name, int& v, Range range) override;
    void value(const char* name, float& v, Range range) override;
    void value(const char* name, Vector3& v, Range range) override;
    void enumValue(const char* name, int& v, std::span<const std::string_view> names) override;
    void objectRef(const char* name, Ref<GameObject>& ref) override;
    void componentRef(const char* name, ComponentRefSlot slot) override;
    void asset(const char* name, AssetSlot slot) override;
    void eventList(const char* name, EventBindings& bindings) override;
    bool beginRecord(const char* name) override;
    void endRecord() override;
    std::size_t beginArray(const char* name, std::size_t currentSize) override;
    void element(std::size_t index) override;
    void endArray() override;

  private:
    struct Frame {
        const nlohmann::json* node;  // nullptr: absent, skip everything inside
        std::string pointer;
        std::string field;
        bool isArray = false;
        std::size_t index = 0;
        std::set<std::string> visited;
    };
    /// The value for a field (or the current array element); nullptr when absent or failed.
    const nlohmann::json* lookup(const char* name);
    bool fail(const std::string& what);
    bool wholeNumber(const nlohmann::json& j, int& out);
    bool number(const nlohmann::json& j, float& out);
    /// A list of minCount..maxCount numbers; fails with "expected SHAPE" when it is not one.
    bool numbers(const nlohmann::json& j, std::size_t minCount, std::size_t maxCount, float* out,
                 const char* shape);
    void checkUnknownKeys(const Frame& f);

    std::vector<Frame> stack_;
    Resolver resolve_;
    std::set<std::string> ignored_;
    std::string currentPointer_;
    std::string currentField_;
    std::string problem_, problemPointer_, problemField_;
};

}  // namespace eng
