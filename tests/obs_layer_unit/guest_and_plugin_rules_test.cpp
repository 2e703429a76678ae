// The small rules of the guest pages and the plugin's answers: room identifiers taken from page
// addresses, device entries, keyframe log lines.
#include "obs/guest_sources.h"
#include "obs/obs_windows.h"
#include "obs/plugin_requests.h"

#include <gtest/gtest.h>

using Json = nlohmann::json;

// Checks text and JSON rules that need no OBS connection: which room identifiers are accepted from
// a page address, how the plugin's device entries become names and values, which log lines follow
// a keyframe answer, and the names of the video mixes. Each test calls the functions directly and
// shares no state with the others.
TEST(GuestRules, RoomIdentifiersAreCheckedBeforeTheyReachTheGuestService) {
    struct Case {
        const char* address;
        std::optional<std::string> want;
    };
    // The parameter may stand anywhere in the query but its name must match whole, so xapi doesn't
    // count, and a fragment ends the value. Escapes aren't decoded first: a%26b fails on its
    // percent sign.
    const Case cases[] = {
        {"https://guests.example/?room=a&api=Room_42-b&push=x", "Room_42-b"},
        {"https://guests.example/?api=abc#frag", "abc"},
        {"https://guests.example/?room=a", std::nullopt},
        {"https://guests.example/?api=", std::nullopt},
        {"https://guests.example/?api=a%26b", std::nullopt},            // only letters, digits, _ and -
        {"https://guests.example/?api=a/../../admin", std::nullopt},
        {"https://guests.example/?xapi=abc", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(obs::api_id_of_link(c.address), c.want) << c.address;
    // 64 characters is the longest identifier accepted; with 65 it is refused, not cut short.
    std::string longest(64, 'a');
    EXPECT_EQ(obs::api_id_of_link("https://g/?api=" + longest), longest);
    EXPECT_EQ(obs::api_id_of_link("https://g/?api=" + longest + "a"), std::nullopt);
    EXPECT_EQ(obs::percent_encoded("Room_42-b"), "Room_42-b");
    // Each other byte becomes a percent sign and two capital hex digits, as the slash, 0x2F,
    // becomes %2F.
    EXPECT_EQ(obs::percent_encoded("a b&c/"), "a%20b%26c%2F");
}

TEST(PluginRules, DeviceEntries) {
    auto entry = [](Json element, bool ints) { return obs::device_entry(element, ints); };
    // JSON's 0 and "0" are unequal, so these comparisons check the type as well as the digits.
    // Only text that is wholly a decimal integer with at most one sign is converted.
    EXPECT_EQ(entry({{"name", "Cam"}, {"value", "0"}}, true)->value, Json(0));
    EXPECT_EQ(entry({{"name", "Cam"}, {"value", "-12"}}, true)->value, Json(-12));
    EXPECT_EQ(entry({{"name", "Cam"}, {"value", "+7"}}, true)->value, Json(7));
    EXPECT_EQ(entry({{"name", "Cam"}, {"value", "0x1A"}}, true)->value, Json("0x1A"));
    EXPECT_EQ(entry({{"name", "Cam"}, {"value", "1 2"}}, true)->value, Json("1 2"));
    EXPECT_EQ(entry({{"name", "Cam"}, {"value", "+-3"}}, true)->value, Json("+-3"));
    // About 10^20 is beyond 64 bits, so the text is kept instead of a wrapped number.
    EXPECT_EQ(entry({{"name", "Cam"}, {"value", "99999999999999999999"}}, true)->value, Json("99999999999999999999"));
    EXPECT_EQ(entry({{"name", "Cam"}, {"value", "5"}}, false)->value, Json("5"));
    EXPECT_EQ(entry({{"name", " Cam "}, {"value", "5"}}, false)->name, " Cam ");  // used untrimmed
    // Trimming only decides whether the name is blank.
    EXPECT_FALSE(entry({{"name", "   "}, {"value", "5"}}, false));
    EXPECT_FALSE(entry({{"name", "Cam"}, {"value", ""}}, false));
    // The value must arrive as a JSON string; a bare number is refused.
    EXPECT_FALSE(entry({{"name", "Cam"}, {"value", 5}}, false));
    EXPECT_FALSE(entry({{"value", "5"}}, false));
}

TEST(PluginRules, KeyframeLogLines) {
    // Only outputs answered with "set" are named; "kept" ones are left out.
    EXPECT_EQ(obs::keyframe_log_lines({{"ok", true}, {"simple_video_stream", "set"}, {"simple_video_recording", "kept"}}),
              (std::vector<std::string>{"Keyframes every 2 s on OBS's simple_video_stream"}));
    // Kept in a variable because the second line must repeat the whole answer as dumped.
    Json refused = {{"ok", false}, {"simple_video_stream", "set"}, {"simple_video_recording", "set"}};
    EXPECT_EQ(obs::keyframe_log_lines(refused),
              (std::vector<std::string>{"Keyframes every 2 s on OBS's simple_video_stream and simple_video_recording",
                                        "Keyframes not all set: " + refused.dump()}));
    EXPECT_TRUE(obs::keyframe_log_lines({{"ok", true}}).empty());
}

TEST(WindowRules, VideoMixTypes) {
    // These are C strings, and EXPECT_EQ would compare their addresses.
    EXPECT_STREQ(obs::video_mix_type(obs::VideoMixKind::Preview), "OBS_WEBSOCKET_VIDEO_MIX_TYPE_PREVIEW");
    EXPECT_STREQ(obs::video_mix_type(obs::VideoMixKind::Program), "OBS_WEBSOCKET_VIDEO_MIX_TYPE_PROGRAM");
    EXPECT_STREQ(obs::video_mix_type(obs::VideoMixKind::Multiview), "OBS_WEBSOCKET_VIDEO_MIX_TYPE_MULTIVIEW");
}
