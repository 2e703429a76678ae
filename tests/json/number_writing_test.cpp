// Number and string writing: shortest digits at each precision, ".0" on whole values, the
// exponent thresholds, non-finite values as null, and the string escapes.
#include "json/json.h"
#include "json/number_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

std::string f64_text(double v) {
    std::string out;
    json::append_f64(out, v);
    return out;
}

std::string f32_text(float v) {
    std::string out;
    json::append_f32(out, v);
    return out;
}

// Plain digits run from 1e-5 to just under 1e16. At 1e16 the text becomes 1e+16 with a signed
// exponent, and at 1e-6 it becomes 1e-6. A float widened to double gets the double's digits, so
// 0.1f comes out as 0.10000000149011612.
TEST(NumberWriting, DoublesUseShortestDigitsAndTheirThresholds) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {20.0, "20.0"},
        {0.1, "0.1"},
        {1.5, "1.5"},
        {-2.25, "-2.25"},
        {1e15, "1000000000000000.0"},
        {9.999999999999998e15, "9999999999999998.0"},
        {1e16, "1e+16"},
        {1.5e16, "1.5e+16"},
        {1e-5, "0.00001"},
        {1.5e-5, "0.000015"},
        {1e-6, "1e-6"},
        {1.5e-7, "1.5e-7"},
        {123456.789, "123456.789"},
        {static_cast<double>(0.1f), "0.10000000149011612"},
        {static_cast<double>(0.16f), "0.1599999964237213"},
        {static_cast<double>(0.3f), "0.30000001192092896"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::infinity(), "null"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
    };
    // Comparing texts instead of numbers tells -0.0 from 0.0, which are equal as doubles.
    for (auto [value, text] : cases) EXPECT_EQ(f64_text(value), text) << text;
}

// The exponent starts elsewhere than for doubles: 1e12f is still written out while 1e13f is not,
// and 1e-6f stays plain where the double 1e-6 doesn't. Sending a float through append_f64 would
// change both its digits and its form.
TEST(NumberWriting, FloatsUseTheirOwnShortestDigitsAndThresholds) {
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"},
        {0.16f, "0.16"},
        {20.0f, "20.0"},
        {-0.0f, "-0.0"},
        {1e12f, "1000000000000.0"},
        {1e13f, "1e+13"},
        {1e-6f, "0.000001"},
        {1e-7f, "1e-7"},
        {3.4028235e38f, "3.4028235e+38"},
        {-std::numeric_limits<float>::infinity(), "null"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(f32_text(value), text) << text;
}

TEST(StringWriting, EscapesOnlyWhatJsonNeeds) {
    std::string out;
    json::append_string(out, "q\"b\\s/\b\f\n\r\t\x01\x1f\x7f é😀");
    EXPECT_EQ(out, "\"q\\\"b\\\\s/\\b\\f\\n\\r\\t\\u0001\\u001f\x7f é😀\"");
}

TEST(Printers, CompactAndIndentedForms) {
    auto value = json::parse(R"({"b": [1, {"x": []}, {}], "a": "t"})");
    ASSERT_TRUE(value);
    // The input has b before a, but the parsed value prints its keys sorted. The empty array and
    // object stay closed up even in the indented form.
    EXPECT_EQ(json::print_compact(*value), R"({"a":"t","b":[1,{"x":[]},{}]})");
    EXPECT_EQ(json::print_pretty(*value),
              "{\n  \"a\": \"t\",\n  \"b\": [\n    1,\n    {\n      \"x\": []\n    },\n    {}\n  ]\n}");
    EXPECT_EQ(json::print_pretty(nlohmann::json::array()), "[]");
}

}  // namespace
