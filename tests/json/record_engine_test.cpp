// The record engine on a record of its own that uses every kind of field: optional fields,
// skip rules, lists of records, maps, pairs, any-value fields, signed integers and an
// enumeration with a catch-all variant.
#include "json/json.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

enum class Mood { Calm, Busy, Unknown };

// The defaulted comparison is needed by Sample's own, which compares its list of items.
struct Item {
    std::string label;
    std::int64_t offset = 0;
    bool operator==(const Item&) const = default;
};

// The tests fill this by position in braces, so the member order matters to them as well as to
// fields(). A member added in the middle shifts those initializers and the expected texts.
struct Sample {
    std::string name;
    std::optional<std::string> note;
    std::vector<Item> items;
    bool flag = false;
    std::uint32_t count = 0;
    std::optional<Mood> mood;
    std::map<std::string, std::uint8_t> levels;
    std::pair<std::uint64_t, std::uint64_t> at{0, 0};
    nlohmann::json extra;
    std::string hidden;
    bool operator==(const Sample&) const = default;
};

}  // namespace

// The specializations stand outside the unnamed namespace because C++ allows them only in a
// namespace that encloses json.
template <>
struct json::Enum<Mood> {
    // Names are matched to the enumerators by position, so both lists must keep the same order.
    static constexpr std::array<std::string_view, 3> names{"calm", "busy", "unknown"};
    // Index 2 is Unknown: an unlisted name such as "grumpy" reads as that variant instead of
    // failing, and is then written back as "unknown".
    static constexpr std::size_t catch_all = 2;
};

template <>
struct json::Record<Item> {
    static constexpr std::string_view name = "Item";
    // A label has no default, so an item without one is refused. A missing offset becomes 0, which
    // also lets the one-element sequence ["y"] stand for an item.
    static auto fields() { return json::fields(json::field("label", &Item::label), json::field("offset", &Item::offset, 0)); }
};

template <>
struct json::Record<Sample> {
    static constexpr std::string_view name = "Sample";
    // The order here is the order of keys in the compact text and of positions in the sequence
    // form. A default covers an absent key only: a null for items or flag is still an error. The
    // note and mood fields need no default because an absent optional reads as empty, but mood has
    // no skip rule and so is written as null. The hidden field is read, under either key, and
    // never written.
    static auto fields() {
        return json::fields(json::field("name", &Sample::name),
                            json::field("note", &Sample::note).skip_if(json::is_none<std::string>),
                            json::field("items", &Sample::items, std::vector<Item>{}).skip_if(json::is_empty),
                            json::field("flag", &Sample::flag, false).skip_if(json::is_false),
                            json::field("count", &Sample::count, 0u).skip_if(json::is_zero),
                            json::field("mood", &Sample::mood),
                            json::field("levels", &Sample::levels, std::map<std::string, std::uint8_t>{})
                                .skip_if([](const std::map<std::string, std::uint8_t>& m) { return m.empty(); }),
                            json::field("at", &Sample::at, std::pair<std::uint64_t, std::uint64_t>{0, 0}),
                            json::field("extra", &Sample::extra, nullptr),
                            json::field("hidden", &Sample::hidden, "").read_only().also_read_as("secret"));
    }
};

namespace {

// Reads the record straight from the text, so its errors carry a line and column. Failures come
// back as a string starting with ERR, which lets one table hold both results and errors.
std::string text_road(std::string_view input) {
    auto sample = json::from_text<Sample>(input);
    return sample ? json::to_compact(*sample) : "ERR " + sample.error();
}

// Parses to a generic value first and reads the record from that. The places in the text are gone
// by then, so the same record errors come without line and column.
std::string value_road(std::string_view input) {
    auto parsed = json::parse(input);
    if (!parsed) return "ERR " + parsed.error();
    auto sample = json::from_value<Sample>(*parsed);
    return sample ? json::to_compact(*sample) : "ERR " + sample.error();
}

// A sample with only a name keeps mood, at and extra, which have no skip rule. The value form
// holds the same fields as the compact text but prints them sorted by key, and "h" from the hidden
// field shows up in neither.
TEST(RecordEngine, SkipRulesLeaveFieldsOut) {
    Sample named;
    named.name = "a";
    EXPECT_EQ(json::to_compact(named), R"({"name":"a","mood":null,"at":[0,0],"extra":null})");
    Sample full{"a", "n", {{"x", -3}}, true, 2, Mood::Busy, {{"k", 7}}, {1, 2}, {{"z", 1}}, "h"};
    EXPECT_EQ(json::to_compact(full),
              R"({"name":"a","note":"n","items":[{"label":"x","offset":-3}],"flag":true,"count":2,"mood":"busy","levels":{"k":7},"at":[1,2],"extra":{"z":1}})");
    EXPECT_EQ(json::print_compact(json::to_value(full)),
              R"({"at":[1,2],"count":2,"extra":{"z":1},"flag":true,"items":[{"label":"x","offset":-3}],"levels":{"k":7},"mood":"busy","name":"a","note":"n"})");
}

TEST(RecordEngine, MissingNullAndOptionalFields) {
    struct Row {
        const char* input;
        const char* text;
        // Null when the value road must give the same result as the text road; filled in only
        // where the text error carries a place.
        const char* value;
    };
    // Columns count from 1. A missing label is noticed at the item's closing brace, column 37. In
    // the repeated key "x" the later value wins, so 300 comes second, where both roads meet it and
    // find it too big for eight bits. For offset, -9223372036854775808 is the smallest 64-bit
    // value and fits, while 9223372036854775808 is one past the largest.
    const Row rows[] = {
        {R"({"name": "a"})", R"({"name":"a","mood":null,"at":[0,0],"extra":null})", nullptr},
        {R"({"name": "a", "note": null, "mood": null})", R"({"name":"a","mood":null,"at":[0,0],"extra":null})", nullptr},
        {R"({"name": "a", "mood": "grumpy"})", R"({"name":"a","mood":"unknown","at":[0,0],"extra":null})", nullptr},
        {R"({"name": "a", "items": null})", "ERR invalid type: null, expected a sequence at line 1 column 27",
         "ERR invalid type: null, expected a sequence"},
        {R"({"name": "a", "flag": null})", "ERR invalid type: null, expected a boolean at line 1 column 26",
         "ERR invalid type: null, expected a boolean"},
        // The sequence form needs every position up to the last required or optional field.
        {R"(["a"])", "ERR invalid length 1, expected struct Sample with 10 elements at line 1 column 5",
         "ERR invalid length 1, expected struct Sample with 10 elements"},
        {R"(["a", null, [], false, 0, null])", R"({"name":"a","mood":null,"at":[0,0],"extra":null})", nullptr},
        {R"({"name": "a", "hidden": "h"})", R"({"name":"a","mood":null,"at":[0,0],"extra":null})", nullptr},
        {R"({"name": "a", "at": [1]})", "ERR invalid length 1, expected a tuple of size 2 at line 1 column 23",
         "ERR invalid length 1, expected a tuple of size 2"},
        {R"({"name": "a", "levels": {"x": 1, "x": 300}})", "ERR invalid value: integer `300`, expected u8 at line 1 column 41",
         "ERR invalid value: integer `300`, expected u8"},
        {R"({"name": "a", "levels": {"x": 1, "x": 2}})", R"({"name":"a","mood":null,"levels":{"x":2},"at":[0,0],"extra":null})",
         nullptr},
        {R"({"name": "a", "items": [{"label": "x", "offset": -9223372036854775808}, ["y"]]})",
         R"({"name":"a","items":[{"label":"x","offset":-9223372036854775808},{"label":"y","offset":0}],"mood":null,"at":[0,0],"extra":null})",
         nullptr},
        {R"({"name": "a", "items": [{"label": "x", "offset": 9223372036854775808}]})",
         "ERR invalid value: integer `9223372036854775808`, expected i64 at line 1 column 68",
         "ERR invalid value: integer `9223372036854775808`, expected i64"},
        {R"({"name": "a", "items": [{"offset": 1}]})", "ERR missing field `label` at line 1 column 37",
         "ERR missing field `label`"},
        {R"({"name": "a", "extra": {"b": [1.5, "x"], "a": null}})",
         R"({"name":"a","mood":null,"at":[0,0],"extra":{"a":null,"b":[1.5,"x"]}})", nullptr},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(text_road(row.input), row.text) << row.input;
        EXPECT_EQ(value_road(row.input), row.value ? row.value : row.text) << row.input;
    }
}

TEST(RecordEngine, OlderKeysReadAsTheirField) {
    auto sample = json::from_text<Sample>(R"({"name": "a", "secret": "s"})");
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->hidden, "s");
    // Both keys fill one field, so giving both is a duplicate. Column 37 is the closing quote of
    // the second key.
    EXPECT_EQ(text_road(R"({"name": "a", "secret": "s", "hidden": "t"})"), "ERR duplicate field `hidden` at line 1 column 37");
    EXPECT_EQ(value_road(R"({"name": "a", "secret": "s", "hidden": "t"})"), "ERR duplicate field `hidden`");
}

TEST(RecordEngine, UnknownKeysAreSkippedWhateverTheyHold) {
    // A depth of 300 checks that skipping an unknown value doesn't stop at a nesting limit below
    // that.
    std::string deep = std::string(300, '[') + std::string(300, ']');
    EXPECT_EQ(text_road(R"({"zzz": {"a": [1, {"b": "\u00e9"}], "c": -1.5e3}, "name": "a", "yyy": )" + deep + "}"),
              R"({"name":"a","mood":null,"at":[0,0],"extra":null})");
    // Skipped values must still be well-formed.
    EXPECT_EQ(text_road(R"({"zzz": [1,], "name": "a"})"), "ERR expected value at line 1 column 12");
    // The place is the character that breaks the syntax: here the 1 found where the colon belongs,
    // and in the next case the digit after the leading zero.
    EXPECT_EQ(text_road(R"({"zzz": {"a" 1}, "name": "a"})"), "ERR expected `:` at line 1 column 14");
    EXPECT_EQ(text_road(R"({"zzz": 01})"), "ERR invalid number at line 1 column 10");
}

TEST(RecordEngine, ErrorsInsideAValuePlaceThemselvesAtTheEnclosingValue) {
    // A data variant given as a plain name has no place of its own: the enclosing record
    // gives it the place after its closing brace.
    EXPECT_EQ(text_road(R"({"name": "a", "mood": {"calm": 1}})"), "ERR invalid type: integer `1`, expected unit at line 1 column 32");
    // A wrong scalar is placed at its last character, the 5 in column 10. A wrong sequence is
    // placed before its bracket: the bracket is also in column 10, but the error says 9.
    EXPECT_EQ(text_road(R"({"name": 5})"), "ERR invalid type: integer `5`, expected a string at line 1 column 10");
    EXPECT_EQ(text_road(R"({"name": [1]})"), "ERR invalid type: sequence, expected a string at line 1 column 9");
}

TEST(RecordEngine, RoundTripsOnEveryRoad) {
    // The hidden field must stay empty here: it is never written, so any other content would be
    // lost and the comparison would fail. The control character and quote in the name make every
    // road escape and unescape.
    Sample full{"a\u0001\"", "n", {{"x", -3}, {"y", 4}}, true, 2, Mood::Calm, {{"k", 7}}, {1, 2}, {{"z", {1.25, true}}}, ""};
    for (const auto& written : {json::to_compact(full), json::to_pretty(full), json::print_pretty(json::to_value(full))}) {
        // A failed read falls back to an empty Sample, which differs from the full one, so it
        // fails the comparison too.
        EXPECT_EQ(json::from_text<Sample>(written).value_or(Sample{}), full) << written;
        EXPECT_EQ(json::from_value<Sample>(*json::parse(written)).value_or(Sample{}), full) << written;
    }
}

TEST(RecordEngine, KeysReadInAnyOrderAndSortedTextIsTheValuesText) {
    // The three texts hold the same data with keys sorted, reversed and mixed, so reading can't
    // depend on the order in fields(). The keys inside extra are unsorted in all three.
    const std::string sorted_order = R"({"at": [1, 2], "count": 2, "extra": {"b": 1, "a": [true]}, "items": [{"label": "x", "offset": -1}], "mood": "busy", "name": "n", "secret": "s"})";
    const std::string backwards = R"({"secret": "s", "name": "n", "mood": "busy", "items": [{"offset": -1, "label": "x"}], "extra": {"b": 1, "a": [true]}, "count": 2, "at": [1, 2]})";
    const std::string skipping = R"({"at": [1, 2], "extra": {"b": 1, "a": [true]}, "name": "n", "secret": "s", "mood": "busy", "count": 2, "items": [{"label": "x", "offset": -1}]})";
    const auto expected = text_road(sorted_order);
    // Without this, three equal error strings would pass as agreement.
    EXPECT_EQ(expected.substr(0, 3) == "ERR", false) << expected;
    EXPECT_EQ(text_road(backwards), expected);
    EXPECT_EQ(text_road(skipping), expected);

    // The levels and extra maps list their keys out of order, and one key contains a quote, so
    // both sorting and key escaping are exercised below the top level.
    Sample full{"a\u0001\"", "n", {{"x", -3}, {"y", 4}}, true, 2, Mood::Calm, {{"k", 7}, {"a\"b", 1}}, {1, 2}, {{"z", {1.25, true}}, {"b", nullptr}}, ""};
    std::string text;
    json::SortedTextWriter writer(text);
    json::write(writer, full);
    // The writer takes the record directly, without building a value, and must report itself
    // usable as well as match the indented print of the value byte for byte.
    EXPECT_TRUE(writer.usable());
    EXPECT_EQ(text, json::print_pretty(json::to_value(full)));
}

}  // namespace
