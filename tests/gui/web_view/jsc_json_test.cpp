/*
 * Checks the conversion between JavaScriptCore values and JSON in both directions, using a bare
 * script context with no web view. Scripts are evaluated into page values and converted to JSON,
 * or JSON is converted to a page value that the context's own JSON.stringify then describes.
 * Beyond equal content, the tests check whether numbers stay integers or doubles, and that
 * oversized values are refused with an empty optional.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/gtk/jsc_json.h"

namespace orvane::gtk {
namespace {

using nlohmann::json;

class JscJsonTest : public ::testing::Test {
protected:
    JscJsonTest() : context_(GObjectPtr<JSCContext>::adopt(jsc_context_new())) {}

    // Returns the script's last value. JavaScriptCore hands over a reference of its own, which
    // adopt() takes without adding another, so it is released with the pointer.
    GObjectPtr<JSCValue> evaluate(const std::string& script) {
        return GObjectPtr<JSCValue>::adopt(jsc_context_evaluate(context_.get(), script.c_str(), -1));
    }

    // The value as the page's JSON.stringify sees it, with a marker for undefined.
    std::string stringified(JSCValue* value) {
        // The value goes into the global `probe` so that a script can name it; each call
        // overwrites the last one.
        jsc_context_set_value(context_.get(), "probe", value);
        auto text = evaluate("probe === undefined ? 'undefined' : JSON.stringify(probe)");
        char* chars = jsc_value_to_string(text.get());
        std::string result(chars);
        g_free(chars);
        return result;
    }

    GObjectPtr<JSCContext> context_;
};

TEST_F(JscJsonTest, PageValuesBecomeBridgeValuesKeepingIntegersApartFromDoubles) {
    struct Case {
        const char* script;
        json expected;
    };
    // Script numbers have one type, so the value decides: 3.0 becomes the integer 3, and whole
    // numbers up to 2^53 either way stay integers. 2^53 + 2 is past that range and comes back as a
    // double. NaN and Infinity, which JSON cannot hold, become null.
    const Case cases[] = {
        {"2", json(2)},
        {"-7", json(-7)},
        {"3.0", json(3)},
        {"2.5", json(2.5)},
        {"2 ** 53", json(9007199254740992LL)},
        {"-(2 ** 53)", json(-9007199254740992LL)},
        {"2 ** 53 + 2", json(9007199254740994.0)},
        {"1e300", json(1e300)},
        {"NaN", json(nullptr)},
        {"Infinity", json(nullptr)},
        {"undefined", json(nullptr)},
        {"null", json(nullptr)},
        {"true", json(true)},
        {"false", json(false)},
        {"'Hühner – 鶏 ✓'", json("Hühner – 鶏 ✓")},
        {"''", json("")},
        {"'a\\u0000b'", json(std::string("a\0b", 3))},
        {"[1, 'a', null, undefined, [2.5]]", json::array({1, "a", nullptr, nullptr, json::array({2.5})})},
        {"[]", json::array()},
        {"({})", json::object()},
        {"({a: 1, b: undefined, c: {d: [true, {e: 'f'}]}, 'x y': null})",
         json{{"a", 1}, {"c", {{"d", json::array({true, {{"e", "f"}}})}}}, {"x y", nullptr}}},
        {"(function () {})", json(nullptr)},
    };
    for (const auto& [script, expected] : cases) {
        // No case expects the string "refused", so a refusal shows up as a plain mismatch.
        const json converted = jsonFromJSCValue(evaluate(script).get()).value_or("refused");
        EXPECT_EQ(converted, expected) << script;
        // nlohmann's equality holds between 3 and 3.0, so the type needs a check of its own.
        EXPECT_EQ(converted.type(), expected.type()) << script;
        // For the same reason the first element is checked too: the outer type says nothing about
        // what the array holds, and the non-empty case starts with 1.
        if (converted.is_array() && !converted.empty()) {
            EXPECT_TRUE(converted[0].is_number_integer()) << script;
        }
    }
}

// Page values can share sub-objects and cycles: converted naively, a message of a few hundred
// bytes in the page becomes millions of values, or never ends.
TEST_F(JscJsonTest, ValuesTooDeepOrTooLargeOnceExpandedAreRefusedNotConverted) {
    // In order: a cycle; 24 objects that share children and expand to 2^24 - 1, about 16.7
    // million; nesting 100000 deep; a sparse array whose length is 50000001 with one element set;
    // and a flat object with 20000 keys, which is too large without any sharing.
    const char* const refused[] = {
        "(() => { const a = {n: 1}; a.self = a; return a; })()",
        "(() => { let v = {leaf: 1}; for (let i = 0; i < 23; ++i) v = {left: v, right: v}; return v; })()",
        "(() => { let v = 1; for (let i = 0; i < 100000; ++i) v = {v}; return v; })()",
        "(() => { const a = []; a[50000000] = 1; return {action: 'persist', content: a}; })()",
        "(() => { const o = {}; for (let i = 0; i < 20000; ++i) o['k' + i] = i; return o; })()",
    };
    for (const char* script : refused) EXPECT_EQ(jsonFromJSCValue(evaluate(script).get()), std::nullopt) << script;

    // The accepted counterpart: the tree expands to 2^12 - 1 = 4095 objects with 2048 numbers at
    // the leaves, beside a string inside 200 nested arrays. Tightening either limit below this
    // makes the test fail.
    const json atTheLimits = jsonFromJSCValue(
        evaluate("(() => { let v = {leaf: 1}; for (let i = 0; i < 11; ++i) v = {left: v, right: v};"
                 " let d = 'bottom'; for (let i = 0; i < 200; ++i) d = [d]; return {tree: v, deep: d}; })()")
            .get())
            .value_or("refused");
    ASSERT_TRUE(atTheLimits.is_object()) << "a value within both limits is converted whole";
    const json* deep = &atTheLimits["deep"];
    // Walks down one array per step, so the string is reached only if no level was cut off.
    for (int i = 0; i < 200; ++i) deep = &(*deep)[0];
    EXPECT_EQ(*deep, "bottom");
}

TEST_F(JscJsonTest, BridgeValuesReachThePageAsNumbersObjectsAndArrays) {
    struct Case {
        json value;
        const char* expected;  // JSON.stringify of the page value
    };
    // nlohmann keeps object keys sorted, so "error" comes before "ok" in the expected text
    // although it is written second. The string with a zero byte is built with its length, since a
    // plain literal would end at the zero.
    const Case cases[] = {
        {json(2), "2"},
        {json(9007199254740992ULL), "9007199254740992"},
        {json(-0.25), "-0.25"},
        {json("Čerstvé mléko ✓"), R"("Čerstvé mléko ✓")"},
        {json(std::string("a\0b", 3)), R"("a\u0000b")"},
        {json(true), "true"},
        {json(nullptr), "null"},
        {json{{"ok", false}, {"error", "disk full"}}, R"({"error":"disk full","ok":false})"},
        {json::array({1, json::array(), json::object(), "x"}), "[1,[],{},\"x\"]"},
        {json(json::value_t::discarded), "undefined"},
    };
    for (const auto& [value, expected] : cases) {
        auto pageValue = jscValueFromJson(context_.get(), value);
        EXPECT_EQ(stringified(pageValue.get()), expected) << value.dump();
    }
    // The text "2" alone would not tell a number from other values that print alike.
    auto two = jscValueFromJson(context_.get(), json(2));
    EXPECT_TRUE(jsc_value_is_number(two.get()));
}

TEST_F(JscJsonTest, NestedValueSurvivesTheRoundTrip) {
    const json value = {{"version", 2},
                        {"ratio", 0.5},
                        {"shell", "mac-native"},
                        {"list", json::array({1, 2.25, false, nullptr, {{"deep", json::array({"é"})}}})}};
    // Fractions such as 0.5 and 2.25 are exact in binary, so the comparison needs no tolerance.
    const json back = jsonFromJSCValue(jscValueFromJson(context_.get(), value).get()).value_or("refused");
    EXPECT_EQ(back, value);
    // Equality would also accept 2.0 for 2, hence the type checks.
    EXPECT_TRUE(back["version"].is_number_integer());
    EXPECT_TRUE(back["ratio"].is_number_float());
}

}  // namespace
}  // namespace orvane::gtk
