// Data objects and obs-websocket's plugin API, against the fake host.
#include "fake_host.h"

#include "plugin-core/calldata.h"
#include "plugin-core/obs_data.h"

#include <gtest/gtest.h>

namespace {
using json = nlohmann::json;

struct DataTest : ::testing::Test {
    void SetUp() override { fake::reset(); }
    void TearDown() override { fake::detach(); }
};

// One broken sequence gives one replacement character, however many bytes it has: the three
// surrogate bytes ED A0 80 become a single EF BF BD. The byte after a broken sequence is kept, as
// the x after E2 82 shows.
TEST(LossyUtf8, ReplacesEveryBrokenSequence) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"plain", "plain"},
        {"h\xC3\xA9", "h\xC3\xA9"},
        {"a\xFFz", "a\xEF\xBF\xBDz"},
        {"\xC3", "\xEF\xBF\xBD"},                       // cut short
        {"\xE2\x82x", "\xEF\xBF\xBDx"},                 // broken in the middle
        {"\xC0\xAF", "\xEF\xBF\xBD"},                   // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD"},               // a surrogate
        {"\xF0\x9F\x8E\xA4", "\xF0\x9F\x8E\xA4"},       // 🎤
    };
    for (const auto& c : cases) EXPECT_EQ(obsdata::lossy_utf8(c.in), c.out) << c.in;
}

// Zero and false are given values here, so a reader that took them for missing would fail.
TEST_F(DataTest, ReadingTellsMissingFromGiven) {
    obs_data_t* request = fake::data_from({{"name", "Cam \xFF"}, {"count", 0}, {"flag", false}});
    EXPECT_EQ(obsdata::get_string(request, "name"), "Cam \xEF\xBF\xBD");
    // A missing key and a null object both read as an empty string. For strings, nullopt is the
    // answer when the host function itself is absent, as the next test shows.
    EXPECT_EQ(obsdata::get_string(request, "missing"), "");
    EXPECT_EQ(obsdata::get_string(nullptr, "name"), "");
    EXPECT_EQ(obsdata::get_optional_int(request, "count"), 0);
    EXPECT_EQ(obsdata::get_optional_int(request, "missing"), std::nullopt);
    EXPECT_EQ(obsdata::get_optional_bool(request, "flag"), false);
    EXPECT_EQ(obsdata::get_optional_bool(nullptr, "flag"), std::nullopt);
    fake::release(request);
}

TEST_F(DataTest, AbsentFunctionsDegradeToNothing) {
    fake::host().absent = {"obs_data_get_string", "obs_data_has_user_value", "obs_data_array_create"};
    obs_data_t* object = fake::data_from({{"name", "x"}, {"n", 3}});
    EXPECT_EQ(obsdata::get_string(object, "name"), std::nullopt);
    // The object does hold n = 3, but without obs_data_has_user_value a given value can't be told
    // from a default, so the answer is nullopt.
    EXPECT_EQ(obsdata::get_optional_int(object, "n"), std::nullopt);
    // When the array can't be created the call reports false and leaves the object as it was, with
    // no half-written devices key.
    EXPECT_FALSE(obsdata::set_pair_array(object, "devices", "value", {{"a", "b"}}));
    EXPECT_EQ(fake::to_json(object), json({{"name", "x"}, {"n", 3}}));
    // Even an empty list of levels gives null here, so callers have to expect a null payload.
    EXPECT_EQ(obsdata::build_levels_payload({}), nullptr);
    fake::release(object);
}

TEST_F(DataTest, WritingCutsAtNulAndBuildsPairArrays) {
    obs_data_t* reply = fake::data_from(json::object());
    // Both views are five characters long with a NUL inside. Key and value are each cut there,
    // leaving "key" and "ab".
    obsdata::set_string(reply, std::string_view("key\0x", 5), std::string_view("ab\0cd", 5));
    // The first of each pair goes under "name", the second under the key passed in, here "kind".
    EXPECT_TRUE(obsdata::set_pair_array(reply, "outputs", "kind", {{"simple_stream", "rtmp_output"}}));
    // An empty list still succeeds and writes an empty array, so the key is present in the reply.
    EXPECT_TRUE(obsdata::set_pair_array(reply, "none", "kind", {}));
    EXPECT_EQ(fake::to_json(reply), json({{"key", "ab"},
                                          {"outputs", {{{"name", "simple_stream"}, {"kind", "rtmp_output"}}}},
                                          {"none", json::array()}}));
    fake::release(reply);
}

// A source without channel peaks, such as Quiet, has no channel_peaks key at all, rather than an
// empty array. The levels are exact in binary, so the floats equal the parsed doubles; a value
// like -6.4 would not.
TEST_F(DataTest, TheLevelsPayloadHasTheEventShape) {
    obs_data_t* payload = obsdata::build_levels_payload(
        {{"Mic", -6.5f, true, {-6.5f, -12.0f}}, {"Quiet", -100.0f, false, {}}});
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(fake::to_json(payload),
              json::parse(R"({"levels": [
                  {"name": "Mic", "peak_db": -6.5, "on_program": true, "channel_peaks": [{"db": -6.5}, {"db": -12.0}]},
                  {"name": "Quiet", "peak_db": -100.0, "on_program": false}]})"));
    fake::release(payload);
}

TEST_F(DataTest, TheProcedureHandlerIsAskedForAgainUntilFound) {
    fake::host().websocket_loaded = false;
    // This failure must not be remembered, or the registration below would fail too.
    EXPECT_EQ(vendor_api::register_vendor("korvane"), nullptr);
    fake::host().websocket_loaded = true;
    // Twelve characters: seven of name, the NUL and four of junk. The vendor is registered under
    // the part before the NUL.
    void* vendor = vendor_api::register_vendor(std::string_view("korvane\0junk", 12));
    ASSERT_NE(vendor, nullptr);
    EXPECT_EQ(fake::host().vendors, std::vector<std::string>{"korvane"});
    // Once found it is kept, even when obs-websocket stops answering.
    fake::host().websocket_loaded = false;
    // Null event data is allowed: the event still goes out and arrives with null data.
    EXPECT_TRUE(vendor_api::vendor_emit_event(vendor, "audio_levels", nullptr));
    EXPECT_EQ(fake::host().events.size(), 1u);
    EXPECT_TRUE(fake::host().events[0].data.is_null());
}

TEST_F(DataTest, EmittingWithoutAVendorCallsNothing) {
    // A null vendor is what a failed registration returns, so emitting with it has to answer false
    // and send no event.
    EXPECT_FALSE(vendor_api::vendor_emit_event(nullptr, "audio_levels", nullptr));
    EXPECT_TRUE(fake::host().events.empty());
}

}  // namespace
