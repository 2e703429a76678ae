// The room panel's faces: never started, starting (the first 30 s), not answering, running; and
// its issue rows once it runs.
#include "room_rig.h"

namespace {

using namespace room_test;

struct PanelRig : RoomRig {
    PanelRig() {
        ui.frame(a());
        connect_now();
        a().set_build_mode(false);
        ui.frame(a());
        ui.frame(a(), {"📹 Guests"});
    }
};

TEST(GuestRoomPanel, ShowsStartUntilBothPagesAnswerThenTheGuestsAndTheIssues) {
    PanelRig rig;
    rig.ui.frame(rig.a());
    EXPECT_TRUE(rig.ui.drawn.has("▶ Start guest room"));

    rig.a().new_show_room();
    rig.ui.frame(rig.a());
    EXPECT_TRUE(rig.ui.drawn.has("Starting the guest room…")) << "the first 30 s";
    rig.clock += 31s;
    rig.ui.frame(rig.a());
    EXPECT_TRUE(rig.ui.drawn.has("⚠ The guest room isn't answering · start it again"));
    EXPECT_TRUE(rig.ui.drawn.has("▶ Start guest room"));

    rig.waiting_room_lists({});
    rig.show_room_lists({});
    rig.a().room_life().guests_moved_notice = true;
    ASSERT_TRUE(rig.frames_until([&] { return rig.ui.drawn.has("No guests yet. Invite one above, or show the Public join QR."); }));
    EXPECT_FALSE(rig.ui.drawn.has("▶ Start guest room"));
    EXPECT_TRUE(rig.ui.drawn.has("⚠ Guests now always join on Korvane Guests: send new invite links"));
    rig.ui.frame(rig.a(), {"Dismiss"});
    EXPECT_FALSE(rig.a().room_life().guests_moved_notice);
}

}  // namespace
