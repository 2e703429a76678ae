// The room panel's rows above the guests: admitted guests checked for arrival, guests invited by
// name and seated, black guest shots with their fixes, and the Spotlight cue's seats.
#include "room_rig.h"
#include "app/build/build_desk.h"
#include "app/guests/guest_desk.h"
#include "app/show/edited_copies.h"

#include "app/cues/cue_desk.h"
#include "app/guests/room_issues.h"
#include "app/guests/room_life.h"
#include "app/desk_hooks/spotlight.h"
#include "app/show/show_model.h"
#include "vdo_ninja/links.h"

#include <regex>

namespace {

using namespace room_test;

// Walks one join check through its three ends: it stays open while no room list comes in, closes
// when the guest is in the show room's list, and runs out 15 s after the admit for a guest who
// isn't.
TEST(RoomIssues, AnAdmittedGuestIsCheckedForArrivalOnlyWhileTheShowRoomAnswers) {
    RoomRig rig;
    rig.ui.frame(rig.a());
    // The reference is kept for the whole test, through new_show_room() below, so the room life
    // has to stay the same object. The frame before it gives the desk the chance to make it.
    const auto& life = *rig.a().guest_desk().room_life_made();
    // The admits' answers, as their jobs send them: each admitted guest is checked for arrival.
    const auto admitted = [&](const std::string& stream_id, const std::string& name) {
        // Sending only queues the answer; a join check appears once a later frame has taken it
        // from the channel.
        Sender<vdo_ninja::AdmitResult>(life.admit_results).send({stream_id, name, std::nullopt});
    };
    admitted("ab", "Ann");
    rig.ui.frame(rig.a());
    ASSERT_EQ(life.join_checks.size(), 1u);
    // 20 s is longer than the 15 s a guest gets, so the check staying open here shows that time
    // alone doesn't end it: a list from the show room is needed too.
    rig.clock += 20s;
    rig.ui.frame(rig.a());
    EXPECT_EQ(life.join_checks.size(), 1u) << "no room answering: nothing is decided";
    EXPECT_FALSE(life.admitted_not_connected);

    // From here the rooms answer: the waiting room is empty and the show room has Ann but not Cy.
    // Of the two admits below, Ann's check can close at once and Cy's is the one left.
    rig.a().guest_desk().new_show_room();
    rig.waiting_room_lists({});
    rig.show_room_lists({{"ab", "Ann"}});
    admitted("ab", "Ann");
    admitted("cd", "Cy");
    ASSERT_TRUE(rig.frames_until([&] { return life.join_checks.size() == 1; }));
    EXPECT_TRUE(app_test::status_said(rig.a(), "Ann joined the show."));
    // The limit is tried on both sides: at 14 s Cy's check stays open, at 15 s it closes. Each
    // step of the clock is followed by a new list, because that is what makes the desk decide.
    rig.clock += 14s;
    rig.next_show_room_list();
    EXPECT_EQ(life.join_checks.size(), 1u) << "Cy has 15 s";
    rig.clock += 1s;
    rig.next_show_room_list();
    EXPECT_TRUE(life.join_checks.empty());
    EXPECT_EQ(life.admitted_not_connected, "Cy");
    EXPECT_TRUE(app_test::status_said(rig.a(), "Cy is in your Guests list but the show room hasn't reported them "
                                               "connected yet. If they don't come up, ask them to refresh their "
                                               "browser."));
    // The same field that held "Cy" above feeds a warning row in the Guests panel, so dismissing
    // the row has to empty the field.
    rig.connect_now();
    rig.a().build().set_build_mode(false);
    rig.ui.frame(rig.a(), {"📹 Guests"});
    ASSERT_TRUE(rig.frames_until([&] { return rig.ui.drawn.has("⚠ Cy admitted, not connected yet"); }));
    rig.ui.frame(rig.a(), {"Dismiss"});
    EXPECT_FALSE(life.admitted_not_connected);
}

// Uses two kinds of taken seat, one held by a listed guest and one left behind by a guest who is
// gone, to show which places count as free when a guest is invited.
TEST(RoomIssues, AGuestInvitedByNameIsListedAndSeatedInTheFirstFreePlace) {
    settings::AppSettings s;
    s.vdo_ninja_guests = {{"0123456789ab", "Bo"}};
    // Bo is listed, so Guest 1 is really taken. "gone" has no entry in vdo_ninja_guests, so that
    // hold on Guest 2 must not count.
    s.guest_seats = {{"0123456789ab", "Guest 1"}, {"gone", "Guest 2"}};
    RoomRig rig(s);
    std::vector<app::Layer> rows(1);
    // Guest 1 is there twice and Spotlight once: the candidates below name Guest 1 a single time
    // and leave Spotlight out, as it is a seat that changes hands and not a fixed place.
    for (const char* name : {"Guest 1", "Spotlight", "Guest 1", "Guest 2"}) {
        auto place = app::Shot::make(name, show::SourceType::Image, "");
        // An image shot that wants a browser source in its box is a place waiting for a guest; a
        // plain image would not be offered.
        place.box_wants = show::SourceType::BrowserSource;
        rows[0].shots.push_back(place);
    }
    rig.a().show().set_layers(rows);
    EXPECT_EQ(app::invite_seat_candidates(rig.a().guest_desk().guest_shot_choices(), rig.a().show()),
              (std::vector<std::string>{"Guest 1", "Guest 2"}));

    // The spaces are there to be trimmed. The new guest goes after Bo, so it is found at index 1.
    rig.a().guest_desk().invite_guest("  Ann  ");
    const auto& guests = rig.a().settings().vdo_ninja_guests;
    ASSERT_EQ(guests.size(), 2u);
    EXPECT_EQ(guests[1].label, "Ann");
    EXPECT_TRUE(std::regex_match(guests[1].stream_id, std::regex("[0-9a-f]{12}")));
    EXPECT_EQ(rig.a().settings().guest_seats.at(guests[1].stream_id), "Guest 2")
        << "a seat of a guest no longer listed is free again";
    EXPECT_EQ(last_status(rig.a()), "Ann's link puts them in Guest 2, in every cue that has it, when they join.");
    EXPECT_EQ(rig.a().guest_desk().guest_room().selected_guest, guests[1].stream_id);
    // Loaded back from the file, so the invitation has been saved and not just kept in memory.
    EXPECT_EQ(rig.settings_file.load().vdo_ninja_guests.size(), 2u);

    // Every place taken: listed without a seat, and nothing said.
    rig.a().say("before");
    // Character 24 is the space after "than", so the cut leaves a trailing space and trimming
    // brings the label to 23 characters. By now Bo holds Guest 1 and Ann holds Guest 2.
    rig.a().guest_desk().invite_guest("A name much longer than twenty-four");
    // Cut to 24 characters as the field does, then trimmed.
    EXPECT_EQ(rig.a().settings().vdo_ninja_guests.back().label, "A name much longer than");
    EXPECT_FALSE(rig.a().settings().guest_seats.contains(rig.a().settings().vdo_ninja_guests.back().stream_id));
    EXPECT_EQ(last_status(rig.a()), "before");
    // Trimming leaves nothing of this name, so the list stays at Bo, Ann and the long name.
    rig.a().guest_desk().invite_guest("   ");
    EXPECT_EQ(rig.a().settings().vdo_ninja_guests.size(), 3u) << "a blank name invites nobody";
}

// One row with four guest shots: a link to an earlier room, two links to guests who aren't listed,
// and one that is in order. The ids are kept so tests can name each shot after it has been
// relinked or deleted.
struct BlackShotRig : RoomRig {
    app::ShotId old_room, gone, kicked, fine;
    // Static because it is called to build the base class, before this object's own members exist.
    static settings::AppSettings with_room() {
        settings::AppSettings s;
        s.vdo_ninja_room = "Show_0101_abcdef";
        s.vdo_ninja_guests = {{"ab", "Ann"}, {"cd", "Cy"}};
        return s;
    }
    app::Shot shot_of(const std::string& name, const std::string& room, const std::string& id) {
        return app::Shot::make(name, show::SourceType::BrowserSource, vdo_ninja::solo_link(room, {id, name}, std::nullopt));
    }
    BlackShotRig() : RoomRig(with_room()) {
        std::vector<app::Layer> rows(1);
        // "Old" fails by its room although guest ab is listed; "Gone" and "Kicked" have the right
        // room but the unlisted ids zz and kk. Only the last shot has both the room and a listed
        // guest.
        rows[0].shots = {shot_of("Old", "Earlier_0101_aaaaaa", "ab"), shot_of("Gone", "Show_0101_abcdef", "zz"),
                         shot_of("Kicked", "Show_0101_abcdef", "kk"), shot_of("Ann", "Show_0101_abcdef", "ab")};
        // The ids are read before the rows are handed to the show, and they stay valid as keys for
        // shot_by_id() afterwards.
        old_room = rows[0].shots[0].id, gone = rows[0].shots[1].id, kicked = rows[0].shots[2].id,
        fine = rows[0].shots[3].id;
        a().show().set_layers(rows);
        a().guest_desk().take_room_guest_list({{"ab", "Ann"}});
    }
    // Worked out afresh on each call from the guest view, the kicks and the ignored shots, so a
    // test can call it again after each action. The ids come back in row order.
    std::vector<app::ShotId> black() {
        std::vector<app::ShotId> out;
        const auto& life = *a().guest_desk().room_life_made();
        for (const auto& b : app::black_guest_shots(a().guest_desk().guest_view(), life.kicked_at, life.ignored_black_shots))
            out.push_back(b.shot);
        return out;
    }
};

// Takes the list from three black shots to none by a different way for each: kicking the guest,
// ignoring the shot, and giving it a new link.
TEST(RoomIssues, BlackGuestShotsLeaveOutKickedAndIgnoredOnesAndAreFixed) {
    BlackShotRig rig;
    EXPECT_EQ(rig.black(), (std::vector<app::ShotId>{rig.old_room, rig.gone, rig.kicked}));
    rig.a().guest_desk().kick_guest("kk");
    rig.a().guest_desk().ignore_black_shot(rig.gone);
    EXPECT_EQ(rig.black(), std::vector<app::ShotId>{rig.old_room});
    EXPECT_EQ(app::black_shots_title(1), "⚠ 1 guest shot is showing black");
    EXPECT_EQ(app::black_shots_title(2), "⚠ 2 guest shots are showing black");

    // The shot keeps its id and gets a new source: the current room's link for Ann. That is why it
    // can still be looked up by old_room.
    rig.a().guest_desk().relink_black_shot(rig.old_room, "ab");
    EXPECT_EQ(rig.a().show().shot_by_id(rig.old_room)->source_ref,
              vdo_ninja::solo_link("Show_0101_abcdef", {"ab", "Ann"}, std::nullopt));
    EXPECT_TRUE(rig.black().empty());

    // Ignoring a shot hides it from the list but leaves it in the show, so it can still be deleted
    // by its id.
    rig.a().guest_desk().delete_black_shot(rig.gone);
    EXPECT_EQ(rig.a().show().shot_by_id(rig.gone), nullptr);
    EXPECT_EQ(last_status(rig.a()), "Deleted Gone, which was showing black.");
}

// The rundown holds three shots that could mislead: a Spotlight seat in a Live guests cue, a
// guest's page named Spotlight, and a second shot of Ann.
TEST(Spotlight, TheSpotlightCueAndTheSeatedPlayersComeFromTheActiveRundown) {
    BlackShotRig rig;
    auto& show = rig.a().show();
    std::vector<app::Layer> rows(1);
    auto seat = app::Shot::make("Spotlight", show::SourceType::Image, "");
    seat.box_wants = show::SourceType::BrowserSource;
    auto ann = rig.shot_of("Ann", "Show_0101_abcdef", "ab");
    auto ann_again = rig.shot_of("Ann close", "Show_0101_abcdef", "ab");
    auto cy = rig.shot_of("Cy", "Show_0101_abcdef", "cd");
    // Same guest as the shot before but named Spotlight, so it counts as a Spotlight seat and not
    // as Cy's place at the table.
    auto cy_large = rig.shot_of("Spotlight", "Show_0101_abcdef", "cd");
    rows[0].shots = {seat, ann, ann_again, cy, cy_large};
    show.set_layers(rows);
    app::LayoutGroup table;
    table.name = "Table";
    app::GroupPart part;
    part.shot = cy.id;
    table.parts.push_back(part);
    show.add_group(table);
    app::Cue live, spotlight, at_table, again;
    // This cue comes first in the rundown and holds the seat, so without the live_guests flag it
    // would be the one found.
    live.live_guests = true;
    live.picks = {{app::CuePick::Kind::Shot, seat.id}};
    at_table.picks = {{app::CuePick::Kind::Shot, cy_large.id}, {app::CuePick::Kind::Shot, ann.id},
                      {app::CuePick::Kind::Group, table.id}};
    spotlight.picks = {{app::CuePick::Kind::Shot, ann_again.id}, {app::CuePick::Kind::Shot, seat.id}};
    show.set_rundowns({app::Rundown{app::ShotId::new_v4(), "R", {live, at_table, spotlight}}});

    const auto found = app::find_spotlight_cue(show);
    ASSERT_TRUE(found) << "the Live guests cue is passed over";
    EXPECT_EQ(*found, std::pair(at_table.id, cy_large.id)) << "a guest's page named Spotlight is one too";
    const auto seated = app::seated_room_guests(rig.a().guest_desk().guest_view());
    ASSERT_EQ(seated.size(), 2u);
    // Ann has two shots in the cues; the one from at_table is given because that cue comes before
    // the one with "Ann close".
    EXPECT_EQ(seated[0], (app::SeatedGuest{"ab", "Ann", ann.input_name}));
    EXPECT_EQ(seated[1], (app::SeatedGuest{"cd", "Cy", cy.input_name})) << "from the group, not the Spotlight shot";
    const auto view = rig.a().guest_desk().guest_view();
    EXPECT_TRUE(app::cue_seats_guest(view, at_table, "cd"));
    // The spotlight cue holds "Ann close" and the empty seat, so it seats Ann and not Cy. The live
    // cue holds just the empty seat, which seats nobody.
    EXPECT_FALSE(app::cue_seats_guest(view, spotlight, "cd"));
    EXPECT_FALSE(app::cue_seats_guest(view, live, "ab"));
    EXPECT_TRUE(app::cue_seats_guest(view, spotlight, "ab"));

    // The only Spotlight shot in a Live guests cue: no Spotlight cue.
    app::edit_rundown_copy(show, 0, [&](app::Rundown& rundown_copy) { rundown_copy.cues = {live}; });
    EXPECT_FALSE(app::find_spotlight_cue(show));
    // With no rundown there is no cue to search, and both lookups answer with nothing instead of
    // failing.
    show.set_rundowns({});
    EXPECT_FALSE(app::find_spotlight_cue(show));
    EXPECT_TRUE(app::seated_room_guests(rig.a().guest_desk().guest_view()).empty());
}

}  // namespace

// A table show: Ann and Cy at the wide table, each with a close cue, and the Spotlight cue last.
struct TableShowRig : RoomRig {
    app::ShotId wide, ann_close, cy_close, spot;
    // Eve is listed as a guest but gets no shot and no cue, which makes her the case of a guest
    // whose table can't be found.
    static settings::AppSettings with_players() {
        auto s = BlackShotRig::with_room();
        s.vdo_ninja_guests.push_back({"ef", "Eve"});
        return s;
    }
    app::Shot shot_of(const std::string& name, const std::string& room, const std::string& id) {
        return app::Shot::make(name, show::SourceType::BrowserSource, vdo_ninja::solo_link(room, {id, name}, std::nullopt));
    }
    TableShowRig() : RoomRig(with_players()) {
        std::vector<app::Layer> rows(1);
        auto place = app::Shot::make("Spotlight", show::SourceType::Image, "");
        place.box_wants = show::SourceType::BrowserSource;
        auto ann = shot_of("Ann", "Show_0101_abcdef", "ab");
        auto cy = shot_of("Cy", "Show_0101_abcdef", "cd");
        rows[0].shots = {place, ann, cy};
        a().show().set_layers(rows);
        app::Cue w, ac, cc, s;
        w.name = "Wide", ac.name = "Ann close", cc.name = "Cy close", s.name = "Spotlight";
        // Both players are in this first cue, so a search from the top finds Wide before either
        // close cue.
        w.picks = {{app::CuePick::Kind::Shot, ann.id}, {app::CuePick::Kind::Shot, cy.id}};
        ac.picks = {{app::CuePick::Kind::Shot, ann.id}};
        cc.picks = {{app::CuePick::Kind::Shot, cy.id}};
        s.picks = {{app::CuePick::Kind::Shot, place.id}};
        wide = w.id, ann_close = ac.id, cy_close = cc.id, spot = s.id;
        // The order gives the numbers in the status lines: Wide is cue 1 and Cy close is cue 3.
        // Spotlight must stay last, as a test drops it with pop_back().
        a().show().set_rundowns({app::Rundown{app::ShotId::new_v4(), "R", {w, ac, cc, s}}});
        connect_now();
    }
    // The seat is a new shot each time it changes hands: found through the cue.
    std::optional<std::string> seated() {
        // Empty when there is no Spotlight cue, when its shot is gone, or when the shot holds no
        // guest.
        const auto spotlight = app::find_spotlight_cue(a().show());
        const auto* shot = spotlight ? a().show().shot_by_id(spotlight->second) : nullptr;
        return shot ? app::guest_stream_of_shot(a().guest_desk().guest_view(), *shot) : std::nullopt;
    }
};

// The clicks run one after the other on a single rig, so the seat and the remembered table carry
// over from each click to the next. Reordering the rows changes what they test.
TEST(Spotlight, ClicksSeatThenFeatureThenBringTheTableBackInPreview) {
    TableShowRig rig;
    auto& desk = rig.a().cues();
    using Id = std::optional<app::ShotId>;
    struct Click {
        const char* guest;
        Id preview_before, program_before;  // set as a TAKE or a cue click would have left them
        // False leaves Preview and Program as the click before left them; true sets both, and an
        // empty id then clears the marker.
        bool set_markers;
        std::optional<std::string> seat_after;
        Id preview_after, table_after;
        const char* said;  // the last status line; nullptr: no line of Spotlight's own
    };
    const Id none;
    const Click clicks[] = {
        // The first click only seats Ann; her table is the first cue seating her.
        {"ab", none, none, false, "ab", none, rig.wide, nullptr},
        {"ab", none, none, false, "ab", rig.spot, rig.wide, "⭐ Ann is in Preview: TAKE puts them on air."},
        // Cy clicked while Ann is featured in Preview: the seat switches, Cy's table is remembered.
        {"cd", rig.spot, none, true, "cd", rig.spot, rig.wide, nullptr},
        // On air, with Cy's close cue in Preview: that cue is the table, before the remembered one.
        {"cd", rig.cy_close, rig.spot, true, "cd", rig.cy_close, rig.wide,
         "Cy back at the table: cue 3 is in Preview, TAKE puts it on air."},
        // On air, nothing else in Preview: the remembered table.
        {"cd", none, rig.spot, true, "cd", rig.wide, rig.wide,
         "Cy back at the table: cue 1 is in Preview, TAKE puts it on air."},
        // In Preview, with a cue of Cy's on air: the Program cue over the remembered one.
        {"cd", rig.spot, rig.cy_close, true, "cd", rig.cy_close, rig.wide,
         "Cy back at the table: cue 3 is in Preview, TAKE puts it on air."},
        // Eve sits in no cue: featured, then on air, her table can't be found; Preview stays.
        {"ef", none, none, true, "ef", none, none, nullptr},
        {"ef", none, rig.spot, true, "ef", none, none, "No cue seats Eve: the table goes up by its cue."},
    };
    for (std::size_t i = 0; i < std::size(clicks); ++i) {
        const auto& click = clicks[i];
        // The markers are set directly, so a row can start from any mix of Preview and Program
        // without a real TAKE.
        if (click.set_markers)
            desk.mark_preview_cue(click.preview_before), rig.a().staging().mark_program_cue(click.program_before);
        // A neutral line goes in first, so a message left from the click before can't pass for
        // this one's.
        rig.a().say("-");
        rig.a().guest_desk().toggle_spotlight(click.guest);
        EXPECT_EQ(rig.seated(), click.seat_after) << i;
        EXPECT_EQ(desk.preview_cue(), click.preview_after) << i;
        EXPECT_EQ(rig.a().guest_desk().room_life_made()->spotlight_table_cue, click.table_after) << i;
        // Where no line is expected, the check only rules out one that mentions Preview; a click
        // that changes the seat may still say something else.
        if (click.said) EXPECT_EQ(last_status(rig.a()), click.said) << i;
        else EXPECT_EQ(last_status(rig.a()).find("Preview"), std::string::npos) << i << ": " << last_status(rig.a());
    }

    // Without a Spotlight cue a click changes nothing and says nothing.
    const auto seat = app::find_spotlight_cue(rig.a().show())->second;
    // The cue goes but its seat shot stays in the row, with Eve in it from the last click. Its id
    // had to be taken beforehand, since the lookup goes through the cue.
    app::edit_rundown_copy(rig.a().show(), 0, [](app::Rundown& rundown) { rundown.cues.pop_back(); });
    rig.a().say("-");
    rig.a().guest_desk().toggle_spotlight("ab");
    // Still Eve, not Ann: the click on "ab" found no Spotlight cue and left the shot alone.
    EXPECT_EQ(app::guest_stream_of_shot(rig.a().guest_desk().guest_view(), *rig.a().show().shot_by_id(seat)), "ef");
    EXPECT_EQ(last_status(rig.a()), "-");
}
