// The guests' bitrate ladder on a fake clock: OBS's frame counters fed once a second, the rung
// climbing only after 20 s of history and 5 s behind, one rung per 10 s, never past 2, and
// stepping down after 30 s of keeping up; the forced rung's parsing.
#include "app/guests/guest_ladder.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

using app::Clock;
using app::FrameCounters;
using app::GuestLadder;

struct Feed {
    GuestLadder ladder;
    Clock::time_point now = Clock::time_point{} + 1h;
    FrameCounters counters;
    std::vector<std::string> said;
    std::vector<int> sent;
    // Seconds of frames at 30 a second, `lost` of each second's skipped while rendering.
    void run(int seconds, std::uint32_t lost) {
        for (int i = 0; i < seconds; ++i) {
            counters.render_total += 30;
            counters.render_skipped += lost;
            counters.output_total += 30;
            now += 1s;
            auto step = ladder.step(counters, now, std::nullopt);
            if (step.status) said.push_back(*step.status);
            if (step.send) sent.push_back(ladder.rung);
        }
    }
};

TEST(GuestLadder, ClimbsHoldsAndComesDownOneRungAtATime) {
    struct Case {
        const char* what;
        std::uint8_t start;
        int behind_seconds, fine_seconds;
        std::uint8_t rung;
        std::vector<std::string> said;
    };
    const std::string half = "OBS is behind: the guests' pictures now ask for half their bitrate.";
    const std::string still_from_0 =
        "OBS is behind: a guest who is silent now shows a still picture; whoever speaks is live.";
    const std::string still_from_1 =
        "OBS is still behind: a guest who is silent now shows a still picture; whoever speaks is live.";
    const std::string usual = "Guests' pictures as usual again: OBS has caught up.";
    const Case cases[] = {
        {"19 s of history is not enough", 0, 19, 0, 0, {}},
        {"20 s behind and 5 s of verdicts: up", 0, 26, 0, 1, {half}},
        {"a rung per 10 s, then stays at 2", 0, 60, 0, 2, {half, still_from_1}},
        {"29 s of keeping up holds", 1, 0, 29, 1, {}},
        {"30 s of keeping up: down", 1, 0, 31, 0, {usual}},
        {"2 comes down to 1 then 0", 2, 0, 62, 0, {half, usual}},
    };
    for (const auto& c : cases) {
        Feed feed;
        feed.ladder.rung = c.start;
        feed.run(c.behind_seconds, 3);
        feed.run(c.fine_seconds, 0);
        EXPECT_EQ(feed.ladder.rung, c.rung) << c.what;
        EXPECT_EQ(feed.said, c.said) << c.what;
    }
    // From rung 0 straight to 2 (a forced rung) the text has no "still ".
    Feed forced;
    auto step = forced.ladder.step({}, forced.now, 2);
    EXPECT_EQ(step.status, still_from_0);
    EXPECT_TRUE(step.send);
}

TEST(GuestLadder, RepeatsARungAboveZeroEveryTenSecondsAndResetCountersRestartTheHistory) {
    Feed feed;
    feed.ladder.rung = 1;
    feed.run(25, 0);
    // Rung 1 is sent again every 10 s while it holds (it comes down only after 30 s).
    EXPECT_EQ(feed.sent, (std::vector<int>{1, 1, 1}));
    Feed reset;
    reset.run(20, 3);
    reset.counters = {};  // OBS restarted: its counters went back
    reset.run(10, 3);
    EXPECT_EQ(reset.ladder.rung, 0) << "the history starts again, so 10 s is too short";
}

TEST(GuestLadder, ForcedRungParsing) {
    struct Case {
        std::optional<std::string_view> text;
        std::optional<std::uint8_t> rung;
    };
    const Case cases[] = {{std::nullopt, std::nullopt}, {"", std::nullopt}, {"1", 1}, {"+2", 2},  {"7", 2},
                          {"255", 2},                   {"256", std::nullopt}, {"-1", std::nullopt}, {"1 ", std::nullopt},
                          {"x", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(app::forced_rung(c.text), c.rung) << c.text.value_or("(unset)");
}

}  // namespace
