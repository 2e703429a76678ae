// Stopping the guest room against the fake guest service: the guests are hung up through the
// pages, which go only once every hang-up has answered, or 6 s after the stop when answers
// don't come; a room with nobody in it stops at once; guests on screen make the stop ask first.
#include "room_rig.h"

#include <algorithm>
#include <iterator>
#include "app/build/build_desk.h"
#include "app/guests/guest_desk.h"

#include "app/guests/room_health.h"
#include "vdo_ninja/links.h"

namespace {

using namespace room_test;

std::vector<std::string> removals(App& app) {
    std::vector<std::string> out;
    for (const auto& line : app.guest_desk().room_life_made()->sent_to_obs)
        if (line.starts_with("removed: ")) out.push_back(line.substr(9));
    return out;
}

const std::vector<std::string> both_pages{"__korvane_director", "__korvane_waiting_director"};

// The hang-ups the fake service has had, oldest first.
std::vector<std::string> hang_ups() {
    std::vector<std::string> out;
    for (const auto& target : service().targets())
        if (target.find("/hangup/") != std::string::npos) out.push_back(target);
    return out;
}

struct StopRig : RoomRig {
    // A running room: both pages answer, two guests in the show room.
    void run_room_with_two_guests(std::chrono::milliseconds hang_up_delay) {
        a().guest_desk().new_show_room();
        waiting_room_lists({});
        show_room_lists({{"g1", "Ann"}, {"g2", "Bo"}});
        for (const char* id : {"g1", "g2"}) {
            service().answer("/" + key() + "/hangup/" + id + "/null", {200, "true", hang_up_delay});
            service().answer("/" + waiting_key() + "/hangup/" + id + "/null", {200, "null", hang_up_delay});
        }
        ASSERT_TRUE(frames_until([&] { return a().guest_desk().guest_room().room_guest_ids.size() == 2; }));
        ASSERT_TRUE(frames_until([&] {
            return a().guest_desk().director_page_state(app::waiting_director_page) == app::PageState::Answering;
        }));
    }
};

TEST(GuestRoomStop, PagesGoOnlyAfterEveryHangUpAnswered) {
    StopRig rig;
    rig.run_room_with_two_guests(std::chrono::milliseconds(300));
    rig.a().guest_desk().request_stop_guest_room();
    EXPECT_TRUE(app_test::status_said(rig.a(), "Stopped the guest room: 2 guests hung up."));
    EXPECT_TRUE(removals(rig.a()).empty()) << "the pages stay while the hang-ups are out";
    EXPECT_FALSE(rig.a().guest_desk().guest_room_running());
    ASSERT_TRUE(rig.frames_until([&] { return !removals(rig.a()).empty(); }));
    EXPECT_EQ(removals(rig.a()), both_pages);
    EXPECT_FALSE(rig.a().guest_desk().room_life_made()->stop_in_progress);
    const auto targets = service().targets();
    for (const char* id : {"g1", "g2"})
        EXPECT_NE(std::find(targets.begin(), targets.end(), "/api/" + rig.key() + "/hangup/" + id + "/null"),
                  targets.end());
}

TEST(GuestRoomStop, SilentPagesAreRemovedSixSecondsAfterTheStop) {
    StopRig rig;
    rig.run_room_with_two_guests(std::chrono::milliseconds(1500));  // longer than the frames below take
    rig.a().guest_desk().request_stop_guest_room();
    for (int i = 0; i < 10; ++i) rig.ui.frame(rig.a());
    rig.clock += 5s;
    rig.ui.frame(rig.a());
    EXPECT_TRUE(removals(rig.a()).empty()) << "5 s: still waiting";
    rig.clock += 1s;
    rig.ui.frame(rig.a());
    EXPECT_EQ(removals(rig.a()), both_pages);
}

TEST(GuestRoomStop, ARoomWhosePagesStoppedAnsweringOrIsEmptyStopsAtOnce) {
    // Nobody in the room.
    RoomRig quiet;
    quiet.a().guest_desk().new_show_room();
    quiet.a().guest_desk().request_stop_guest_room();
    EXPECT_EQ(last_status(quiet.a()), "Stopped the guest room.");
    EXPECT_EQ(removals(quiet.a()), both_pages);

    // Guests listed, but the pages' last answer is more than 10 s old: no hang-ups.
    StopRig stale;
    stale.run_room_with_two_guests(std::chrono::milliseconds(0));
    stale.clock += 11s;
    stale.a().guest_desk().request_stop_guest_room();
    EXPECT_EQ(last_status(stale.a()), "Stopped the guest room.");
    EXPECT_EQ(removals(stale.a()), both_pages);
    EXPECT_TRUE(stale.a().guest_desk().guest_room().hung_up.empty());
}

// The exit hangs up whom the answering pages list, whom this run's stop hung up, or nobody.
TEST(GuestRoomStop, ExitHangsUpOnlyGuestsAPageCanReach) {
    struct Case { const char* what; bool stop_first; std::chrono::seconds later; bool hangs_up; } cases[] = {
        {"pages answering", false, 0s, true},
        {"pages silent for 11 s", false, 11s, false},
        {"stopped, then pages long gone", true, 60s, true},
    };
    for (const auto& c : cases) {
        StopRig rig;
        rig.run_room_with_two_guests(std::chrono::milliseconds(0));
        rig.connect_now();
        rig.ui.frame(rig.a());
        const auto earlier = hang_ups().size();
        if (c.stop_first) {
            rig.a().guest_desk().request_stop_guest_room();
            // The stop's own hang-ups, one per guest and room, are in before the exit's.
            ASSERT_TRUE(rig.frames_until([&] { return hang_ups().size() == earlier + 2 * rig.a().guest_desk().room_api_ids().size(); })) << c.what;
        }
        rig.clock += c.later;
        const auto before = hang_ups().size();
        rig.a().on_exit();
        const auto all = hang_ups();
        // Only this rig's rooms: the fake service is the whole program's, and an earlier test's
        // rooms may still be hanging up when a loaded machine runs this one.
        const auto rooms = rig.a().guest_desk().room_api_ids();
        const auto of_this_rig = [&](const std::string& target) {
            return std::ranges::any_of(rooms, [&](const std::string& api) { return target.starts_with("/api/" + api + "/"); });
        };
        std::vector<std::string> sent;
        std::copy_if(all.begin() + static_cast<std::ptrdiff_t>(before), all.end(), std::back_inserter(sent), of_this_rig);
        std::vector<std::string> expected;
        if (c.hangs_up)
            for (const auto& api : rooms)
                for (const char* id : {"g1", "g2"}) expected.push_back("/api/" + api + "/hangup/" + id + "/null");
        std::sort(sent.begin(), sent.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sent, expected) << c.what;
    }
}

TEST(GuestRoomStop, GuestsOnScreenMakeTheStopAskFirst) {
    StopRig rig;
    rig.run_room_with_two_guests(std::chrono::milliseconds(0));
    rig.ui.frame(rig.a());
    rig.connect_now();
    auto& show = rig.a().show();
    for (const char* id : {"g2", "g1"}) {
        auto shot = app::Shot::make(id, show::SourceType::BrowserSource,
                                    vdo_ninja::solo_link(rig.room(), {id, ""}, std::nullopt));
        show.add_shot(0, shot);
        if (std::string(id) == "g1") show.put_in_preview(0, shot.id);
        else show.put_on_program(0, shot.id);
    }
    rig.a().guest_desk().request_stop_guest_room();
    EXPECT_TRUE(rig.a().guest_desk().room_life_made()->stop_room_confirm_open);
    EXPECT_TRUE(rig.a().guest_desk().guest_room_running());
    rig.ui.frame(rig.a());
    EXPECT_TRUE(rig.ui.drawn.has("Ann, Bo are in Preview or on air."));
    rig.ui.frame(rig.a(), {"Cancel"});
    EXPECT_FALSE(rig.a().guest_desk().room_life_made()->stop_room_confirm_open);
    EXPECT_TRUE(rig.a().guest_desk().guest_room_running());

    rig.a().guest_desk().request_stop_guest_room();
    rig.ui.frame(rig.a());
    rig.ui.frame(rig.a(), {"⏹ Stop and hang up"});
    EXPECT_FALSE(rig.a().guest_desk().guest_room_running());
    EXPECT_TRUE(app_test::status_said(rig.a(), "Stopped the guest room: 2 guests hung up."));
}

TEST(GuestRoomStop, TheGuestsTabStartsAndStopsTheRoom) {
    RoomRig rig;
    rig.ui.frame(rig.a());
    rig.connect_now();
    rig.a().build().set_build_mode(false);
    rig.ui.frame(rig.a());
    rig.ui.frame(rig.a(), {"📹 Guests"});
    rig.ui.frame(rig.a());
    EXPECT_TRUE(rig.ui.drawn.has("▶ Start guest room"));
    EXPECT_TRUE(rig.ui.drawn.has("Start the guest room to invite guests and see who's waiting."));
    rig.ui.frame(rig.a(), {"Guest setup"});
    rig.ui.frame(rig.a());
    // With no room the setup offers only a new show.
    EXPECT_TRUE(rig.ui.drawn.has("🎬 New Show"));
    EXPECT_FALSE(rig.ui.drawn.has("⏹ Stop guest room"));
    rig.ui.frame(rig.a(), {"🎬 New Show"});
    ASSERT_FALSE(rig.room().empty());
    EXPECT_TRUE(rig.a().guest_desk().guest_room_running());
    rig.ui.frame(rig.a(), {"⏹ Stop guest room"});
    EXPECT_FALSE(rig.a().guest_desk().guest_room_running());
    EXPECT_EQ(last_status(rig.a()), "Stopped the guest room.");
}

}  // namespace
