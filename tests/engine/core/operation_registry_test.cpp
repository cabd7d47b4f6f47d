// Operations that scene bindings call, found by type and name.
#include "engine/core/operation_registry.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/component.h"

namespace eng {
namespace {

// Each method appends its own name and the argument it received, so a test can tell both which
// method ran and what value reached it.
class Counter : public Component {
  public:
    void Reset() { calls.push_back("Reset"); }
    void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
    void Scale(float f) { calls.push_back("Scale " + std::to_string(f)); }
    void Show(bool on) { calls.push_back(on ? "Show on" : "Show off"); }
    void Say(const std::string& text) { calls.push_back("Say " + text); }
    std::vector<std::string> calls;
};

// The five signatures cover no argument, int, float, bool and string, one for each row of the case
// table below.
TJ_REGISTER_OPERATION(Counter, Reset);
TJ_REGISTER_OPERATION(Counter, Add);
TJ_REGISTER_OPERATION(Counter, Scale);
TJ_REGISTER_OPERATION(Counter, Show);
TJ_REGISTER_OPERATION(Counter, Say);

TEST(OperationRegistryTest, FindsEachOperationWithItsArgumentKindAndCallsIt) {
    using Kind = OperationRegistry::ArgumentKind;
    struct Case {
        const char* name;
        Kind kind;
        OperationArgument argument;
        const char* call;
    };
    // The expected texts follow std::to_string, which prints a float with six decimals, so 0.5f
    // becomes "Scale 0.500000".
    const Case cases[] = {{"Reset", Kind::None, {}, "Reset"},
                          {"Add", Kind::Int, 3, "Add 3"},
                          {"Scale", Kind::Float, 0.5f, "Scale 0.500000"},
                          {"Show", Kind::Bool, false, "Show off"},
                          {"Say", Kind::String, std::string("hi"), "Say hi"}};
    for (const Case& c : cases) {
        // A fresh counter for each row lets the size check of 1 prove that a single call was made.
        Counter counter;
        const auto* entry = OperationRegistry::find(typeid(Counter), c.name);
        ASSERT_TRUE(entry) << c.name;
        EXPECT_EQ(entry->argument, c.kind) << c.name;
        EXPECT_EQ(OperationRegistry::kindOf(c.argument), c.kind) << c.name;
        entry->call(counter, c.argument);
        ASSERT_EQ(counter.calls.size(), 1u) << c.name;
        EXPECT_EQ(counter.calls[0], c.call);
    }
}

TEST(OperationRegistryTest, AnUnknownNameOrTypeIsNotFoundAndANameRegistersOnce) {
    EXPECT_FALSE(OperationRegistry::find(typeid(Counter), "reset")) << "names are exact";
    // Counter derives from Component, yet its operations are not found through the base type.
    EXPECT_FALSE(OperationRegistry::find(typeid(Component), "Reset")) << "per type";
    // Reset is already registered for Counter above, so a second add under that name is refused
    // with false.
    EXPECT_FALSE(OperationRegistry::add<Counter>("Reset", &Counter::Reset));
}

}  // namespace
}  // namespace eng
