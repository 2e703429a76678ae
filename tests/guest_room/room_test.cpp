// The guest room's life on the App, against a fake guest service on 127.0.0.1 playing both
// director pages: new rooms and their names, admitting a waiting guest into a Live guests place,
// the places' limits, walk-ins that leave, and kicked guests kept out.
#include "room_rig.h"
#include "app/going_live/going_live_desk.h"
#include "app/guests/guest_desk.h"
#include "app/desk_hooks/live_guests.h"
#include "app/guests/room_life.h"

#include "app/keyring_jobs.h"
#include "app/texts.h"

#include <regex>

namespace {

using namespace std::chrono_literals;
using namespace room_test;

// The base is cut short and made fit for a room name: "Late Night Live" keeps ten characters, and
// "Late Nigh Show", whose tenth character is a space, still gets a single underscore before the
// date. A base with nothing usable, empty or "!!!", falls back to "show". The date is month and
// day in UTC, from today().
TEST(GuestRoom, NewRoomsAreNamedFromTheShowNameAndToday) {
    RoomRig rig;
    struct Case {
        const char* base;
        std::string prefix;
    };
    const Case cases[] = {{"My Show!!", "My_Show_"},         {"", "show_"},          {"!!!", "show_"},
                          {"Late Night Live", "Late_Night_"}, {"Late Nigh Show", "Late_Nigh_"}};
    for (const auto& c : cases) {
        rig.a().guest_desk().set_room_base(c.base);
        rig.a().guest_desk().new_show_room();
        EXPECT_TRUE(std::regex_match(rig.room(), std::regex(c.prefix + today() + "_[0-9a-f]{6}")))
            << c.base << " gave " << rig.room();
    }
    // The two keys must differ because a key in the request path is what tells the show room's
    // page from the waiting room's.
    EXPECT_TRUE(std::regex_match(rig.key(), std::regex("[0-9a-f]{12}")));
    EXPECT_TRUE(std::regex_match(rig.waiting_key(), std::regex("[0-9a-f]{12}")));
    EXPECT_NE(rig.key(), rig.waiting_key());
    EXPECT_EQ(rig.a().settings().vdo_ninja_service, settings::GuestService::Korvane);
    EXPECT_EQ(rig.a().settings().vdo_ninja_room_machine, "this-computer");
    EXPECT_TRUE(rig.a().guest_desk().guest_room_running());
    // The loop has already made rooms, so this one replaces another and the message asks for new
    // links. A first room gets the message without that ending, as the next test shows.
    EXPECT_TRUE(app_test::status_said(rig.a(), "New show room: " + rig.room() + " — re-send your invite links."));
}

TEST(GuestRoom, NewShowAsksFirstOnlyWhenSomethingWouldBeLost) {
    RoomRig rig;
    rig.a().guest_desk().ask_new_show();
    ASSERT_FALSE(rig.room().empty()) << "no room and no guests: made at once";
    EXPECT_TRUE(app_test::status_said(rig.a(), "New show room: " + rig.room() + "."));
    EXPECT_FALSE(rig.a().guest_desk().room_life_made()->new_show_confirm_open);
    const auto first = rig.room();
    // Now there is a room to lose, so the second ask opens the confirmation and leaves the room's
    // name as it was.
    rig.a().guest_desk().ask_new_show();
    EXPECT_TRUE(rig.a().guest_desk().room_life_made()->new_show_confirm_open);
    EXPECT_EQ(rig.room(), first);

    // A start with a room but no waiting-room key makes a whole new room.
    settings::AppSettings half;
    // The waiting-room key stays unset. The saved name and show-room key can't be reused without
    // it, so both are replaced once the start goes ahead.
    half.vdo_ninja_room = "Old_0101_abcdef";
    half.vdo_ninja_api_id = "0123456789ab";
    RoomRig again(half);
    // Asked for before the keyring gave the room's keys: the room waits for them, then starts.
    again.a().guest_desk().reset_guest_room();
    EXPECT_EQ(last_status(again.a()), app::texts::room_waits_for_keyring);
    EXPECT_EQ(again.room(), "Old_0101_abcdef");
    // Waits in real time, up to 10 s, for the keyring's jobs to finish. No frame is drawn in this
    // part, so the test then calls keyring_answers() itself, and the start that was put off goes
    // on from there.
    ASSERT_TRUE(again.a().keyring().settle(std::chrono::steady_clock::now() + std::chrono::seconds(10)));
    again.a().going_live_desk().keyring_answers();
    EXPECT_NE(again.room(), "Old_0101_abcdef");
    EXPECT_NE(again.key(), "0123456789ab");
    EXPECT_FALSE(again.waiting_key().empty());
    EXPECT_EQ(last_status(again.a()), "Starting the guest room…");
}

TEST(GuestRoom, AnAdmittedGuestTakesTheFirstFreePlaceAndTheLineupIsSaved) {
    RoomRig rig;
    rig.a().guest_desk().set_room_base("My Show!!");
    rig.a().guest_desk().new_show_room();
    // The fake service's answers are set after new_show_room() because their paths hold the new
    // room's keys. An answer set earlier would sit under a key that is no longer asked for.
    rig.waiting_room_lists({{"ga1", "Guest A"}});
    rig.show_room_lists({});
    service().answer("/" + rig.waiting_key() + "/forward/ga1/" + rig.room(), {200, "true"});
    // The admit waits until a frame has taken the waiting room's list, since that list is where
    // the label "Guest A" in the messages comes from.
    ASSERT_TRUE(rig.frames_until([&] { return !rig.a().guest_desk().guest_room().waiting_guests.empty(); }));

    rig.a().guest_desk().admit_guest("ga1");
    EXPECT_TRUE(app_test::status_said(rig.a(), "Admitting Guest A to the show…"));
    // Admitting is a request to the waiting room's page to forward the guest. The guest gets a
    // place once the page's answer has been taken in a frame, and until then is held in admitting.
    ASSERT_TRUE(rig.frames_until([&] { return !rig.a().guest_desk().guest_room().lineup.empty(); }));
    const auto targets = service().targets();
    EXPECT_NE(std::find(targets.begin(), targets.end(), "/api/" + rig.waiting_key() + "/forward/ga1/" + rig.room()),
              targets.end());
    EXPECT_TRUE(app_test::status_said(rig.a(), "Guest A is in Live guests, place 1."));
    EXPECT_EQ(rig.a().guest_desk().guest_room().lineup, std::vector<std::string>{"ga1"});
    EXPECT_TRUE(rig.a().guest_desk().room_life_made()->admitting.empty());
    // The lineup reaches the settings through a frame, so one more is drawn before they are read.
    // It is saved with its room's name, which ties the list to that room.
    rig.ui.frame(rig.a());
    EXPECT_EQ(rig.a().settings().live_lineup, std::vector<std::string>{"ga1"});
    EXPECT_EQ(rig.a().settings().live_lineup_room, rig.room());

    // A new room rewrites the saved lineup, even with the same list.
    rig.a().guest_desk().new_show_room();
    rig.ui.frame(rig.a());
    EXPECT_EQ(rig.a().settings().live_lineup_room, rig.room());
}

TEST(GuestRoom, PlacesCountAdmitsInFlightOnce) {
    struct Case {
        std::vector<std::string> lineup;
        std::set<std::string> admitting;
        bool refused;
    };
    const Case cases[] = {
        {{"a", "b", "c"}, {"d"}, true},         // three places and one on its way
        {{"a", "b", "c"}, {"c"}, false},        // in both: counted once
        {{"a", "b", "c", "d"}, {}, true},
        {{}, {"a", "b", "c"}, false},
    };
    // The two lists are counted as one set of ids against four places: a, b, c with d on its way
    // makes 4 and is refused, while a, b, c with c on its way makes 3 and is not.
    for (const auto& c : cases) EXPECT_EQ(app::live_places_taken(c.lineup, c.admitting) >= 4, c.refused);

    // Three places and one on its way refuse the next; taking one out makes room for it.
    RoomRig rig;
    rig.a().guest_desk().new_show_room();
    for (const char* id : {"A", "B", "C"}) rig.a().guest_desk().place_in_live_guests(id);
    // No frame is drawn in this test, so d stays on its way and holds the fourth place when "new"
    // asks. No list has named d, so the message shows the id itself.
    rig.a().guest_desk().admit_guest("d");
    EXPECT_EQ(last_status(rig.a()), "Admitting d to the show…");
    rig.a().guest_desk().admit_guest("new");
    EXPECT_EQ(last_status(rig.a()), "Live guests' places are all taken: free it first (Out of the lineup), then Admit.");
    EXPECT_FALSE(rig.a().guest_desk().room_life_made()->admitting.contains("new"));
    // A reference, not a copy: the check below reads the list as it stands after B has gone and D
    // has come.
    const auto& lineup = rig.a().guest_desk().guest_room().lineup;

    // Places are positions: taking B out moves C up; putting in twice changes nothing.
    rig.a().guest_desk().out_of_lineup("B");
    rig.a().guest_desk().place_in_live_guests("D");
    EXPECT_EQ(lineup, (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_EQ(last_status(rig.a()), "D is in Live guests, place 3.");
    // A marker: placing A a second time must say nothing, so this must still be the last status
    // afterwards.
    rig.a().say("before");
    rig.a().guest_desk().place_in_live_guests("A");
    EXPECT_EQ(last_status(rig.a()), "before");
    rig.a().guest_desk().place_in_live_guests("E");
    rig.a().guest_desk().place_in_live_guests("F");
    EXPECT_EQ(last_status(rig.a()), "Live guests' places are all taken: take someone out of the lineup first.");
}

TEST(GuestRoom, AWalkInMissingForAMinuteLeaves) {
    RoomRig rig;
    rig.a().guest_desk().new_show_room();
    rig.waiting_room_lists({});
    rig.show_room_lists({{"w1", "Walker"}});
    // A guest in the show room whom nobody invited is put on the guest list and also among the
    // walk-ins.
    ASSERT_TRUE(rig.frames_until([&] { return !rig.a().settings().vdo_ninja_walk_ins.empty(); }));
    EXPECT_EQ(rig.a().settings().vdo_ninja_guests, (std::vector<guests::Guest>{{"w1", "Walker"}}));

    rig.show_room_lists({});
    // A list without w1 must be taken before the clock moves, because the minute is counted from
    // when the guest is first found missing. The fake clock stands still while the poller runs in
    // real time, so the absence is then exactly 59 s and, one second later, 60 s, which is enough
    // to leave.
    rig.next_show_room_list();
    rig.clock += 59s;
    rig.next_show_room_list();
    EXPECT_EQ(rig.a().settings().vdo_ninja_walk_ins, std::vector<std::string>{"w1"}) << "59 s: still there";
    rig.clock += 1s;
    rig.next_show_room_list();
    EXPECT_TRUE(rig.a().settings().vdo_ninja_walk_ins.empty());
    // Leaving takes the walk-in off the guest list too, not just out of the walk-ins.
    EXPECT_TRUE(rig.a().settings().vdo_ninja_guests.empty());
    EXPECT_TRUE(app_test::status_said(rig.a(), "Walker left the room: off the guest list."));
}

TEST(GuestRoom, AKickedGuestWhoShowsUpAgainIsNotAddedBack) {
    RoomRig rig;
    rig.a().guest_desk().new_show_room();
    rig.waiting_room_lists({});
    rig.show_room_lists({{"k1", "Heckler"}});
    // A kick is sent through both rooms' pages, so both paths get an answer although the guest is
    // in the show room alone.
    service().answer("/" + rig.key() + "/hangup/k1/null", {200, "true"});
    service().answer("/" + rig.waiting_key() + "/hangup/k1/null", {200, "null"});
    ASSERT_TRUE(rig.frames_until([&] { return !rig.a().settings().vdo_ninja_guests.empty(); }));

    rig.a().guest_desk().kick_guest("k1");
    EXPECT_TRUE(app_test::status_said(rig.a(), "Heckler was kicked: their picture and sound are cut, and their device "
                                               "is asked to hang up. Kept out of this room."));
    // The request goes out in the background, so the test watches the service's log in real time
    // instead of expecting it right after the kick.
    EXPECT_TRUE(test_support::eventually([&] {
        const auto t = service().targets();
        return std::find(t.begin(), t.end(), "/api/" + rig.key() + "/hangup/k1/null") != t.end();
    }));
    // The show room's answer was never changed and still lists k1, so this list is the guest
    // showing up again after the kick.
    rig.next_show_room_list();
    EXPECT_TRUE(rig.a().settings().vdo_ninja_guests.empty());
    EXPECT_TRUE(rig.a().settings().vdo_ninja_walk_ins.empty());

    // A guest known to no list is "The guest".
    rig.a().guest_desk().kick_guest("zz9");
    // rfind with position 0 can match only at the start, so this checks how the message begins and
    // leaves the rest open.
    EXPECT_EQ(last_status(rig.a()).rfind("The guest was kicked", 0), 0u);
}

TEST(GuestRoom, RenamingCutsTo24CharactersAndABlankNameIsKept) {
    RoomRig rig;
    rig.a().guest_desk().new_show_room();
    // The name has 29 characters and the cut falls inside "chars", leaving "ch" as the 23rd and
    // 24th.
    rig.a().guest_desk().rename_guest("ga1", "A name that is thirty chars!!");
    EXPECT_EQ(rig.a().guest_desk().guest_room().names.at("ga1"), "A name that is thirty ch");
    // Two spaces are stored as given, neither trimmed nor taken as a wish to keep the earlier
    // name.
    rig.a().guest_desk().rename_guest("ga1", "  ");
    EXPECT_EQ(rig.a().guest_desk().guest_room().names.at("ga1"), "  ");
}

}  // namespace
