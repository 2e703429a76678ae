// Reading the guest service's replies, the merge into the saved guests, and the failure texts.
#include "vdo_ninja/guest_api.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace vdo_ninja;
using Entries = std::vector<ApiGuestEntry>;

namespace {

TEST(GuestReplies, GuestListReplies) {
    // Nullopt means the reply was refused; an empty list means a valid reply with nobody in it.
    // One malformed entry, such as a numeric streamID or a null label, refuses the whole reply,
    // while an unusable id drops only its own entry. When a key comes twice the last value counts,
    // so "a" yields s9.
    const std::vector<std::pair<std::string, std::optional<Entries>>> cases = {
        {"{}", Entries{}},
        {R"({"a": {"streamID": "s1", "label": "Ann"}, "b": {"streamID": "s2"}}  )", Entries{{"s1", "Ann"}, {"s2", ""}}},
        {R"({"a": {"streamID": "s1", "extra": 5}})", Entries{{"s1", ""}}},
        {R"({"a": {"streamID": "s1"}, "a": {"streamID": "s9"}})", Entries{{"s9", ""}}},
        {R"({"a": {"label": "no id"}})", std::nullopt},
        {R"({"a": {"streamID": "s1", "label": null}})", std::nullopt},
        {R"({"a": {"streamID": 7}})", std::nullopt},
        {R"({"a": 1})", std::nullopt},
        {R"({} x)", std::nullopt},
        {"[]", std::nullopt},
        {"failed", std::nullopt},
        // What a guest controls is kept safe: unusable ids go, labels lose control characters.
        {R"({"a": {"streamID": "a/../b"}, "b": {"streamID": "ok", "label": "Line\nbreak\u0085!"}})",
         Entries{{"ok", "Linebreak!"}}},
    };
    for (const auto& [text, entries] : cases) EXPECT_EQ(parse_guest_list(text), entries) << text;
}

TEST(GuestReplies, LabelsAreCutAndListsCapped) {
    const std::string long_label(70, 'x');
    auto one = parse_guest_list(R"({"a": {"streamID": "s", "label": ")" + long_label + R"("}})");
    ASSERT_TRUE(one);
    EXPECT_EQ((*one)[0].label, std::string(60, 'x'));
    // Characters of several bytes must come through the cleaning whole.
    EXPECT_EQ(clean_label("Zoë😀 ok"), "Zoë😀 ok");

    std::string many = "{";
    // Doubled braces print as one in fmt, so the second round adds ,"k1": {"streamID": "s1"}. The
    // closing brace joins in the call below.
    for (int i = 0; i < 250; ++i) many += fmt::format("{}\"k{}\": {{\"streamID\": \"s{}\"}}", i ? "," : "", i, i);
    EXPECT_EQ(parse_guest_list(many + "}")->size(), guest_list_limit);
}

TEST(GuestReplies, StatsReplies) {
    using Sizes = std::vector<GuestResolution>;
    // Sizes come out in key order, so "a" precedes "b" although the text has them the other way
    // round; likewise "m" is searched before "z", which gives 320 x 240. Trailing text as in 720p
    // spoils a size, and arrays are not searched. An unreadable reply gives an empty list here,
    // not nullopt.
    const std::vector<std::pair<std::string, Sizes>> cases = {
        {R"({"rpcs": {"b": {"streamID": "s2", "Resolution": "1280 x 720"},
                      "a": {"streamID": "s1", "Resolution": " +640 x  480 "}}})",
         Sizes{{"s1", 640, 480}, {"s2", 1280, 720}}},
        // Unusable at the top level: the search goes on into nested objects, by key order.
        {R"({"rpcs": {"a": {"streamID": "s1", "Resolution": "0 x 720",
                            "z": {"Resolution": "1280x720"}, "m": {"video": {"Resolution": "320 x 240"}}}}})",
         Sizes{{"s1", 320, 240}}},
        {R"({"rpcs": {"a": {"streamID": "s1", "Resolution": "1280 x 720p", "l": [{"Resolution": "1 x 1"}]}}})", Sizes{}},
        {R"({"rpcs": {"a": {"Resolution": "1 x 1"}, "b": {"streamID": "s/x", "Resolution": "1 x 1"}}})", Sizes{}},
        {R"({"rpcs": []})", Sizes{}},
        {"not json", Sizes{}},
    };
    for (const auto& [text, sizes] : cases) EXPECT_EQ(parse_stats(text), sizes) << text;
}

TEST(GuestReplies, HangUpReplyTexts) {
    // Whitespace around the body is ignored, but the known words match by exact case, so FAILED
    // gets the last text. That text counts characters, not bytes: 6 for the opening tag, 1 for é
    // and 7 for the closing tag make 14.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  ", "nothing (no such guest on that page)"},
        {"true\n", "true (asked the guest's device to hang up)"},
        {"null", "null (no such guest on that page)"},
        {"false", "false (no such guest on that page)"},
        {"failed", "failed (no room page is open)"},
        {"timeout", "timeout (the room page did not answer)"},
        {"<html>é</html>", "14 characters, not a room page's answer"},
        {"FAILED", "6 characters, not a room page's answer"},
    };
    for (const auto& [body, text] : cases) EXPECT_EQ(hangup_reply_text(body), text) << body;
}

TEST(GuestReplies, MergeIntoSavedGuests) {
    std::vector<Guest> saved{{"s1", "Old"}, {"s2", " "}, {"s3", "Kept"}};
    const std::map<std::string, std::string> names{{"s1", "Named"}, {"s5", "Five"}};
    const Entries entries{{"s1", "Reply"}, {"s2", " New "}, {"s3", "Other"}, {"s4", ""}, {"s5", "x"}, {"s6", "Six"}};
    // A name from the map wins over both the saved and the reply's name (s1, s5). Otherwise a
    // saved name stays unless it is blank (s3, s2), and a new guest with an empty label is named
    // after the id (s4). Ids in the last argument are not added (s6).
    EXPECT_TRUE(merge_guest_list(saved, entries, names, {"s6"}));
    const std::vector<Guest> merged{{"s1", "Named"}, {"s2", " New "}, {"s3", "Kept"}, {"s4", "Guest s4"}, {"s5", "Five"}};
    EXPECT_EQ(saved, merged);
    // The result reports a change, so the same merge again must return false.
    EXPECT_FALSE(merge_guest_list(saved, entries, names, {"s6"}));
}

TEST(GuestReplies, FailureTextsAndTheirReport) {
    // The current service is shared by the whole program and puts its host name into these texts,
    // so the last line of the test sets it back.
    set_current_service(GuestService::Korvane);
    const GuestListError none{GuestListError::Kind::NoDirector, ""};
    const GuestListError failed{GuestListError::Kind::Failed, "request failed: x"};
    EXPECT_EQ(guest_list_status_text(failed),
              "Can't reach guests.korvane.app's guest list (request failed: x) — guest status may be stale until it "
              "recovers.");
    EXPECT_EQ(guest_list_status_text(none),
              "guests.korvane.app's guest list has no director (guests.korvane.app has no director for this API key: "
              "the room's hidden page in OBS isn't running or isn't answering.) — guest status may be stale until the "
              "guest room is started again.");
    EXPECT_EQ(room_unreachable_text(none, std::chrono::duration<float>(12.4f)),
              "⚠ The guest room isn't answering (12s) · start it again from the Guests tab.");
    EXPECT_EQ(room_unreachable_text(failed, std::chrono::duration<float>(56.077137f)),
              "⚠ Can't reach guests.korvane.app (56s) — guest status below may be stale.");
    EXPECT_EQ(status_with_reason(503), "503 Service Unavailable");
    EXPECT_EQ(status_with_reason(299), "299 <unknown status code>");

    GuestListHealth health;
    const auto t0 = GuestListHealth::Clock::now();
    using std::chrono::milliseconds;
    // Times are passed in, so ten seconds need no waiting. The first error only starts the clock.
    EXPECT_FALSE(health.note_error(failed, t0));
    EXPECT_FALSE(health.note_error(none, t0 + milliseconds(9900)));
    // At exactly 10 s the text is returned, once, and it describes the error passed now, not the
    // one that began the failure.
    EXPECT_EQ(health.note_error(none, t0 + milliseconds(10000)), guest_list_status_text(none));
    EXPECT_FALSE(health.note_error(none, t0 + milliseconds(30000)));
    EXPECT_EQ(health.failing_since, t0);
    set_current_service(GuestService::VdoNinja);
}

}  // namespace
