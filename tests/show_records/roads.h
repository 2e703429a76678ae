#pragma once
// Reads a text on both roads and answers what came out: the record written back as compact
// text, or "ERR " and the message. Tables of cases compare these outcomes.
#include "json/json.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <string_view>

namespace roads {

template <class T>
std::string text(std::string_view input) {
    auto record = json::from_text<T>(input);
    return record ? json::to_compact(*record) : "ERR " + record.error();
}

template <class T>
std::string value(std::string_view input) {
    auto parsed = json::parse(input);
    if (!parsed) return "ERR " + parsed.error();
    auto record = json::from_value<T>(*parsed);
    return record ? json::to_compact(*record) : "ERR " + record.error();
}

inline std::string without_position(const std::string& outcome) {
    static const std::regex position(" at line [0-9]+ column [0-9]+$");
    return std::regex_replace(outcome, position, "");
}

// One input; what the text road gives; what the value road gives (null: the same without the
// position).
struct Case {
    const char* input;
    const char* text;
    const char* value = nullptr;
};

template <class T, std::size_t N>
void check(const Case (&cases)[N]) {
    for (const auto& c : cases) {
        EXPECT_EQ(text<T>(c.input), c.text) << "text road: " << c.input;
        std::string expected_value = c.value ? c.value : without_position(c.text);
        EXPECT_EQ(value<T>(c.input), expected_value) << "value road: " << c.input;
    }
}

// Written by all three writers and read back by both roads, the record is unchanged.
template <class T>
void round_trips(const T& record) {
    auto compact = json::to_compact(record);
    auto pretty = json::to_pretty(record);
    auto value = json::print_compact(json::to_value(record));
    for (const auto& written : {compact, pretty, value}) {
        auto direct = json::from_text<T>(written);
        ASSERT_TRUE(direct) << direct.error() << " reading " << written;
        EXPECT_TRUE(*direct == record) << written;
        auto parsed = json::parse(written);
        ASSERT_TRUE(parsed);
        auto through_value = json::from_value<T>(*parsed);
        ASSERT_TRUE(through_value) << through_value.error();
        EXPECT_TRUE(*through_value == record) << written;
    }
}

}  // namespace roads
