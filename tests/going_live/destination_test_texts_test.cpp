// The destination test's texts: each test stream's line, its outcome and the test card's clock.
#include "app/desk_hooks/going_live.h"

#include <gtest/gtest.h>

using app::Clock;
using app::TestStream;
using namespace std::chrono_literals;

namespace {

// A landscape stream that hasn't started: no start time, message or error. Each case adds just
// what its state needs.
TestStream landscape_stream() {
    TestStream s;
    s.label = "Twitch";
    s.output = "test-landscape";
    return s;
}

}  // namespace

TEST(DestinationTestTexts, StreamLines) {
    const auto now = Clock::time_point{} + 100s;
    struct Case {
        const char* what;
        // Changes a fresh stream for each case, so nothing carries over from the one before.
        std::function<void(TestStream&)> make;
        std::string expected;
    };
    // An error is told before anything else. After the start, a missing message and an empty one
    // both read "connecting…" while no frames have gone out; text in the message of an inactive
    // stream is given as the reason it isn't sending.
    const std::vector<Case> cases = {
        {"failed", [](TestStream& s) { s.error = "refused"; }, "▭ Twitch test: didn't start: refused"},
        {"not started", [](TestStream&) {}, "▭ Twitch test: starts when ▭ is steady"},
        {"no status yet", [&](TestStream& s) { s.started_at = now - 5s; }, "▭ Twitch test: connecting…"},
        {"active, no frames", [&](TestStream& s) { s.started_at = now - 5s, s.message = "", s.active = true; },
         "▭ Twitch test: connecting…"},
        {"sending", [&](TestStream& s) {
             s.started_at = now - 10s, s.message = "", s.active = true, s.total_frames = 300, s.dropped_frames = 2;
             // That makes 3,750,000 bytes; times 8 over 10 s is 3,000,000 bits a second.
             s.bytes = 3'000'000 / 8 * 10;  // 3000 kbps over 10 s
         },
         "▭ Twitch test: ≈3000 kbps · 2/300 frames dropped"},
        {"stopped with a message", [&](TestStream& s) { s.started_at = now - 5s, s.message = "connection reset"; },
         "▭ Twitch test: not sending: connection reset"},
        {"inactive, empty message", [&](TestStream& s) { s.started_at = now - 5s, s.message = ""; },
         "▭ Twitch test: connecting…"},
    };
    for (const auto& c : cases) {
        auto s = landscape_stream();
        c.make(s);
        EXPECT_EQ(app::test_stream_line(s, now), c.expected) << c.what;
    }
    auto portrait = landscape_stream();
    portrait.portrait = true;
    // Only the leading sign changes to ▯: the portrait test still waits for the landscape one.
    EXPECT_EQ(app::test_stream_line(portrait, now), "▯ Twitch test: starts when ▭ is steady");
}

TEST(DestinationTestTexts, OutcomesDrawTheLineAtOnePercentDropped) {
    auto s = landscape_stream();
    EXPECT_EQ(app::test_stream_outcome(s), std::make_pair(false, std::string("▭ Twitch sent nothing")));
    s.message = "";
    s.total_frames = 1000;
    s.dropped_frames = 9;
    EXPECT_EQ(app::test_stream_outcome(s), std::make_pair(true, std::string("▭ Twitch steady")));
    // 9 of 1000 is 0.9% and passes; 10 is exactly 1% and already fails.
    s.dropped_frames = 10;
    EXPECT_EQ(app::test_stream_outcome(s), std::make_pair(false, std::string("▭ Twitch dropped 10 of 1000 frames")));
    // The error wins over the frame counts, which are still set.
    s.error = "no plugin";
    EXPECT_EQ(app::test_stream_outcome(s), std::make_pair(false, std::string("▭ Twitch didn't start (no plugin)")));
}

TEST(DestinationTestTexts, ClockShowsTheSecondsLeftRoundedDown) {
    // 58.5 s leaves 1.5 s, shown as 1, and 59.2 s leaves 0.8 s, shown as 0. Past 60 s the clock
    // stays at 0 instead of going negative.
    const std::vector<std::pair<Clock::duration, std::int64_t>> cases = {
        {500ms, 59}, {58500ms, 1}, {59200ms, 0}, {60s, 0}, {75s, 0}, {0s, 60}};
    for (auto [elapsed, left] : cases)
        EXPECT_EQ(app::test_seconds_left(elapsed), left) << std::chrono::duration<double>(elapsed).count();
    EXPECT_EQ(app::test_card_clock(500ms, "21:04:05"), "21:04:05   ·   59 s left");
}
