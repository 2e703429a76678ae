/*
 * Checks how guests move between the invited list, the walk-in ids and the seats, which all live
 * in AppSettings and are tied together by stream id. Several of the calls return a bool, and the
 * tests check it along with the lists, because a change to the walk-ins alone need not count.
 * Opening a room resets the guest state and fills in the room's fields.
 */
#include "settings/app_settings.h"
#include "settings/guest_room_changes.h"
#include "vdo_ninja/room_guest_list.h"

#include <gtest/gtest.h>

using namespace settings;

namespace {

// Keeps list order, so comparing with the result checks the order of the guests as well as who is
// there.
std::vector<std::string> ids(const AppSettings& s) {
    std::vector<std::string> out;
    for (const auto& g : s.vdo_ninja_guests) out.push_back(g.stream_id);
    return out;
}

}  // namespace

TEST(GuestRoomChanges, TheRoomsListMakesWalkInsOfTheUnlistedNotKeptOut) {
    AppSettings s;
    s.vdo_ninja_guests = {{"ann", "Ann"}};
    s.vdo_ninja_walk_ins = {"bob"};
    const std::vector<vdo_ninja::ApiGuestEntry> latest{{"ann", "Ann"}, {"bob", "Bob"}, {"cy", "Cy"}, {"kick", "K"}};
    // Ann is already listed and stays as she is. Bob is already a walk-in but has no list entry,
    // so he gains one without a second walk-in id. Cy is new to both, and kick, named in the last
    // argument, enters neither.
    EXPECT_TRUE(vdo_ninja::take_room_guest_list(s, latest, {}, {"kick"}));
    EXPECT_EQ(s.vdo_ninja_walk_ins, (std::vector<std::string>{"bob", "cy"})) << "invited Ann and kept-out kick are no walk-ins";
    EXPECT_EQ(ids(s), (std::vector<std::string>{"ann", "bob", "cy"}));
    EXPECT_FALSE(vdo_ninja::take_room_guest_list(s, latest, {}, {"kick"})) << "the same list again changes nothing";
}

TEST(GuestRoomChanges, WalkInsWhoLeftGoOffTheListAndUnlistedOnesAreDropped) {
    AppSettings s;
    s.vdo_ninja_guests = {{"ann", "Ann"}, {"bob", "Bob"}, {"cy", "Cy"}};
    s.vdo_ninja_walk_ins = {"bob", "cy", "gone"};
    // Cy is named as having left and goes from both lists. The id "gone" is not named, but it has
    // no guest entry, so the same call drops it from the walk-ins.
    EXPECT_TRUE(walk_ins_gone(s, {"cy"}));
    EXPECT_EQ(s.vdo_ninja_walk_ins, std::vector<std::string>{"bob"});
    EXPECT_EQ(ids(s), (std::vector<std::string>{"ann", "bob"}));
    EXPECT_FALSE(walk_ins_gone(s, {}));
}

TEST(GuestRoomChanges, AForgottenGuestLeavesListWalkInsAndSeats) {
    struct Case {
        const char* what;
        bool listed, seated, walk_in;
        // The expected return value: true when the guest list or the seats changed. A leftover
        // walk-in id is still removed, but by itself gives false.
        bool worth_saving;
    };
    const Case cases[] = {
        {"listed", true, false, false, true},
        {"seated only", false, true, false, true},
        {"a walk-in not listed", false, false, true, false},
        {"unknown", false, false, false, false},
    };
    for (const auto& c : cases) {
        AppSettings s;
        s.vdo_ninja_guests = {{"ann", "Ann"}};
        if (c.listed) s.vdo_ninja_guests.push_back({"x", "X"});
        if (c.seated) s.guest_seats["x"] = "Guest 1";
        if (c.walk_in) s.vdo_ninja_walk_ins = {"x"};
        EXPECT_EQ(forget_guest(s, "x"), c.worth_saving) << c.what;
        EXPECT_EQ(ids(s), std::vector<std::string>{"ann"}) << c.what;
        EXPECT_TRUE(s.guest_seats.empty() && s.vdo_ninja_walk_ins.empty()) << c.what;
    }
}

TEST(GuestRoomChanges, ANewRoomStartsEmptyOnThisMachineWithItsKeys) {
    AppSettings s;
    s.device_id = "machine-1";
    s.vdo_ninja_room_password = "secret";
    s.vdo_ninja_guests = {{"ann", "Ann"}};
    s.guest_seats["ann"] = "Guest 1";
    open_guest_room(s, {"show_0102", "k1", "k2"});
    EXPECT_EQ(s.vdo_ninja_service, GuestService::Korvane);
    EXPECT_EQ(s.vdo_ninja_room, "show_0102");
    EXPECT_EQ(s.vdo_ninja_room_machine, "machine-1");
    EXPECT_FALSE(s.vdo_ninja_room_password);
    EXPECT_EQ(s.vdo_ninja_api_id, "k1");
    EXPECT_EQ(s.vdo_ninja_waiting_api_id, "k2");
    EXPECT_TRUE(s.vdo_ninja_guests.empty() && s.guest_seats.empty());

    // The flag true selects the waiting key, here replacing "k2".
    set_room_key(s, true, "");
    EXPECT_FALSE(s.vdo_ninja_waiting_api_id) << "an empty key is none";
}

TEST(GuestRoomChanges, AnAdmittedGuestIsListedOnceAsAWalkIn) {
    AppSettings s;
    EXPECT_TRUE(list_admitted_guest(s, {"x", "X"}));
    EXPECT_FALSE(list_admitted_guest(s, {"x", "X again"}));
    EXPECT_EQ(ids(s), std::vector<std::string>{"x"});
    EXPECT_EQ(s.vdo_ninja_walk_ins, std::vector<std::string>{"x"});
}
