// The room panel's faces: never started, starting (the first 30 s), not answering, running; and
// its issue rows once it runs.
#include "room_rig.h"
#include "../app/room_with_pages.h"
#include "app/build/build_desk.h"
#include "app/guests/guest_desk.h"

#include "app/guests/invite_desk.h"

namespace {

using namespace room_test;

constexpr const char* guests_moved = "⚠ Guests now always join on Korvane Guests: send new invite links";

struct PanelRig : RoomRig {
    explicit PanelRig(settings::AppSettings s = {}) : RoomRig(std::move(s)) {
        ui.frame(a());
        connect_now();
        a().build().set_build_mode(false);
        ui.frame(a());
        ui.frame(a(), {"📹 Guests"});
    }
};

TEST(GuestRoomPanel, ShowsStartUntilBothPagesAnswerThenTheGuestsAndTheIssues) {
    PanelRig rig;
    rig.ui.frame(rig.a());
    EXPECT_TRUE(rig.ui.drawn.has("▶ Start guest room"));
    for (const auto* chip : {"● Guest room starting…", "● Guest room not answering", "● Guest room on"})
        EXPECT_FALSE(rig.ui.drawn.has(chip)) << "the menu bar has no room to show: " << chip;

    rig.a().guest_desk().new_show_room();
    rig.ui.frame(rig.a());
    EXPECT_TRUE(rig.ui.drawn.has("Starting the guest room…")) << "the first 30 s";
    EXPECT_TRUE(rig.ui.drawn.has("● Guest room starting…")) << "the menu bar, the first 30 s";
    rig.clock += 31s;
    rig.ui.frame(rig.a());
    EXPECT_TRUE(rig.ui.drawn.has("⚠ The guest room isn't answering · start it again"));
    EXPECT_TRUE(rig.ui.drawn.has("▶ Start guest room"));
    EXPECT_TRUE(rig.ui.drawn.has("● Guest room not answering")) << "the menu bar gives up with the tab";

    rig.waiting_room_lists({});
    rig.show_room_lists({});
    rig.a().guest_desk().note_guests_moved();
    ASSERT_TRUE(rig.frames_until([&] { return rig.ui.drawn.has("No guests yet. Invite one above, or show the Public join QR."); }));
    EXPECT_FALSE(rig.ui.drawn.has("▶ Start guest room"));
    EXPECT_TRUE(rig.ui.drawn.has("● Guest room on")) << "the menu bar, once the pages answer";
    EXPECT_TRUE(rig.ui.drawn.has(guests_moved));
    rig.ui.frame(rig.a(), {"Dismiss"});
    EXPECT_FALSE(rig.a().guest_desk().room_life_made()->guests_moved_notice);
}

// A copy whose saved room was on plain VDO.Ninja (no service recorded) moves to Korvane Guests as
// it starts: once the room runs, the Guests tab says the links sent before won't reach it, until
// the operator dismisses it.
TEST(GuestRoomPanel, ARoomMovedOffPlainVdoNinjaAtStartAsksForNewLinksUntilDismissed) {
    settings::AppSettings s;
    s.vdo_ninja_room = "Show_0101_abcdef";
    s.vdo_ninja_api_id = "k1";
    s.vdo_ninja_waiting_api_id = "k2";
    PanelRig rig(s);
    ASSERT_TRUE(app_test::director_keys_read(rig.a(), rig.ui));
    EXPECT_EQ(rig.a().settings().vdo_ninja_service, settings::GuestService::Korvane);
    EXPECT_EQ(rig.settings_file.load().vdo_ninja_service, settings::GuestService::Korvane);
    EXPECT_FALSE(rig.ui.drawn.has(guests_moved)) << "only once the room runs";

    rig.ui.frame(rig.a(), {"▶ Start guest room"});
    EXPECT_EQ(rig.room(), "Show_0101_abcdef") << "the saved room starts, not a new one";
    rig.waiting_room_lists({});
    rig.show_room_lists({});
    ASSERT_TRUE(rig.frames_until([&] { return rig.ui.drawn.has("No guests yet. Invite one above, or show the Public join QR."); }));
    EXPECT_TRUE(rig.ui.drawn.has(guests_moved));
    rig.ui.frame(rig.a(), {"Dismiss"});
    rig.ui.frame(rig.a());
    EXPECT_FALSE(rig.ui.drawn.has(guests_moved));
    EXPECT_FALSE(rig.a().guest_desk().room_life_made()->guests_moved_notice);
}

// A room that isn't answering still offers the invite row: the links need only the room's name,
// so a guest invited now joins once the room answers.
TEST(GuestRoomPanel, ARoomThatIsNotAnsweringStillInvitesAGuestForLater) {
    PanelRig rig;
    rig.a().guest_desk().new_show_room();
    rig.clock += 31s;
    rig.ui.frame(rig.a());
    ASSERT_TRUE(rig.ui.drawn.has("⚠ The guest room isn't answering · start it again"));
    EXPECT_TRUE(rig.ui.drawn.has("▦ Public join QR"));
    ASSERT_TRUE(rig.ui.drawn.has("➕ Invite"));
    rig.ui.drawn.type["Invite a guest by name"] = "Ann";
    rig.ui.frame(rig.a(), {"➕ Invite"});
    ASSERT_EQ(rig.a().settings().vdo_ninja_guests.size(), 1u);
    const auto& ann = rig.a().settings().vdo_ninja_guests[0];
    ASSERT_TRUE(rig.a().guest_desk().invite_window_state() && rig.a().guest_desk().invite_window_state()->link) << "no link was made for the guest";
    EXPECT_NE(rig.a().guest_desk().invite_window_state()->link->find(ann.stream_id), std::string::npos);
    EXPECT_TRUE(rig.ui.drawn.has("▶ Start guest room")) << "the room can still be started again";
}

// The invite row stays where it is while the room starts, stops answering and answers: a click
// meant for its field lands there whenever it comes.
TEST(GuestRoomPanel, TheInviteRowStaysPutAsTheRoomStartsAndAnswers) {
    PanelRig rig;
    rig.a().guest_desk().new_show_room();
    const auto field_at = [&] {
        const auto* field = rig.ui.drawn.find("Invite a guest by name", "field");
        return field ? std::pair(field->box.min_x, field->box.min_y) : std::pair(-1.0f, -1.0f);
    };
    rig.ui.frame(rig.a());
    ASSERT_TRUE(rig.ui.drawn.has("Starting the guest room…"));
    const auto starting = field_at();
    ASSERT_GT(starting.second, 0) << "no invite field while the room starts";
    rig.clock += 31s;
    rig.ui.frame(rig.a());
    ASSERT_TRUE(rig.ui.drawn.has("⚠ The guest room isn't answering · start it again"));
    EXPECT_EQ(field_at(), starting) << "not answering";
    rig.waiting_room_lists({});
    rig.show_room_lists({});
    ASSERT_TRUE(rig.frames_until([&] { return rig.ui.drawn.has("No guests yet. Invite one above, or show the Public join QR."); }));
    EXPECT_EQ(field_at(), starting) << "running";
}

}  // namespace

namespace {

using namespace room_test;

// "➕ Invite" in Show opens the new guest's private link in the invite window; in Build the link
// waits in Properties.
TEST(GuestRoomPanel, InviteInShowOpensTheGuestsLinkInTheInviteWindow) {
    PanelRig rig;
    rig.a().guest_desk().new_show_room();
    rig.waiting_room_lists({});
    rig.show_room_lists({});
    ASSERT_TRUE(rig.frames_until([&] { return rig.ui.drawn.has("➕ Invite"); }));
    const auto* invite = rig.ui.drawn.find("➕ Invite", "button");
    ASSERT_TRUE(invite);
    EXPECT_NE(invite->hover.find("it opens to copy, email, or show as a QR code"), std::string::npos) << invite->hover;
    rig.ui.drawn.type["Invite a guest by name"] = "Ann";
    rig.ui.frame(rig.a(), {"➕ Invite"});
    ASSERT_EQ(rig.a().settings().vdo_ninja_guests.size(), 1u);
    EXPECT_TRUE(rig.a().guest_desk().room_life_made()->invite_name_text.empty()) << "the field is emptied for the next guest";
    const auto& ann = rig.a().settings().vdo_ninja_guests[0];
    ASSERT_TRUE(rig.a().guest_desk().invite_window_state() && rig.a().guest_desk().invite_window_state()->link) << "the invite window did not open";
    EXPECT_NE(rig.a().guest_desk().invite_window_state()->link->find(ann.stream_id), std::string::npos) << *rig.a().guest_desk().invite_window_state()->link;
    EXPECT_EQ(rig.a().guest_desk().invite_window_state()->guest_id, ann.stream_id);
    ASSERT_TRUE(rig.frames_until([&] { return rig.ui.drawn.find("Invite: Ann", "window") != nullptr; }));

    rig.a().guest_desk().close_invite_window();
    rig.a().build().set_build_mode(true);
    rig.a().guest_desk().invite_guest("Bo");
    EXPECT_FALSE(rig.a().guest_desk().invite_window_state()->link) << "in Build the link opens in Properties only";
}

}  // namespace
