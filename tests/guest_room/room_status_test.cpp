// The guest room's two polls as one snapshot: each poll Off, Waiting, Fresh or Stale at its
// 10-second edges, and the problem shown: the show room's before the waiting room's.
#include "app/guests/room_health.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using app::PollState;

// An hour past the clock's epoch, so the ages subtracted below, at most 60 s, stay on the positive
// side of it. With a fixed moment passed in as now, the 10-second edges are exact.
const app::Clock::time_point t0 = app::Clock::time_point{} + 1h;

TEST(GuestRoomStatus, EachPollAtItsEdges) {
    struct Case {
        const char* what;
        bool expected;
        // An age left at nullopt leaves the watch's own field unset, which is how "never armed"
        // and "no list yet" are made.
        std::optional<app::Clock::duration> armed_ago, list_ago;
        PollState state;
    };
    // The 10 s limit is inclusive: at 10 s a poll is still Waiting or Fresh, and just past it
    // Stale. Once a list has come its age decides, not the arming: armed 60 s ago with a 10 s old
    // list is Fresh.
    const Case cases[] = {
        {"not expected, whatever its times", false, 60s, 1s, PollState::Off},
        {"armed 10.0 s ago, no list", true, 10s, std::nullopt, PollState::Waiting},
        {"armed 10.2 s ago, no list", true, 10200ms, std::nullopt, PollState::Stale},
        {"a list exactly 10 s old", true, 60s, 10s, PollState::Fresh},
        {"a list 10.5 s old", true, 60s, 10500ms, PollState::Stale},
        {"never armed", true, std::nullopt, std::nullopt, PollState::Waiting},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app::GuestListWatch watch;
        if (c.armed_ago) watch.started_at = t0 - *c.armed_ago;
        if (c.list_ago) watch.health.last_answer = t0 - *c.list_ago;
        EXPECT_EQ(app::poll_state(watch, c.expected, t0), c.state);
    }
}

TEST(GuestRoomStatus, TheShowRoomsProblemComesFirstAndOnlyStalePollsHaveOne) {
    app::GuestListWatches watches;
    for (auto* watch : {&watches.room, &watches.waiting}) {
        watch->started_at = t0 - 60s;
        watch->health.last_answer = t0 - 30s;
        // The seconds shown to the operator are counted from here, not from the last answer 30 s
        // ago: 12.6 s is shown as 13s in the waiting room's text.
        watch->health.failing_since = t0 - 12600ms;
        watch->health.last_error = vdo_ninja::GuestListError{vdo_ninja::GuestListError::Kind::Failed, "timed out"};
    }
    auto both = app::guest_room_status(watches, t0, true, true);
    ASSERT_TRUE(both.problem);
    EXPECT_EQ(both.room, PollState::Stale);
    EXPECT_EQ(both.problem->text, vdo_ninja::room_unreachable_text(*watches.room.health.last_error,
                                                                   std::chrono::duration<float>(12.6f)));

    auto waiting_only = app::guest_room_status(watches, t0, false, true);
    ASSERT_TRUE(waiting_only.problem);
    EXPECT_EQ(waiting_only.problem->text,
              "⚠ The waiting room isn't updating (13s) — guests may be waiting without appearing here.");
    EXPECT_EQ(waiting_only.problem->explanation, vdo_ninja::guest_list_status_text(*watches.waiting.health.last_error));

    // Stale without a recorded problem, and neither poll expected: no problem.
    watches.room.health.last_error.reset();
    // The waiting watch is still stale with its error recorded, but it isn't expected here, so its
    // problem must not stand in for the show room's missing one.
    EXPECT_FALSE(app::guest_room_status(watches, t0, true, false).problem);
    const auto off = app::guest_room_status(watches, t0, false, false);
    EXPECT_FALSE(off.problem);
    EXPECT_EQ(off.room, PollState::Off);
    EXPECT_EQ(off.waiting, PollState::Off);
}

}  // namespace
