// The Live guests layer and the guest look-ups over a show: which row is the Live guests layer,
// which groups the guest room manages, the lists that leave them out, staged and stale guest
// shots, and the guest-page records with shared inputs and guests being hung up.
#include "app/desk_hooks/live_guests.h"
#include "app/show/edited_copies.h"
#include "app/text_pairs.h"
#include "fakes.h"
#include "status_history.h"
#include "app/guests/guest_desk.h"
#include "settings/guest_room_changes.h"
#include "vdo_ninja/guest_api.h"

#include <gtest/gtest.h>

namespace {

using namespace app_test;

// One room with two saved guests, "ab" and "cd". The tests use an ID outside this list, such as
// "zz" or "ef", for somebody the settings can't name.
settings::AppSettings room_settings() {
    settings::AppSettings s;
    s.vdo_ninja_room = "Sunday_Ser_0407_a1b2c3";
    s.vdo_ninja_guests = {{"ab", "Choir & Band"}, {"cd", "Dana"}};
    return s;
}

// Makes a web page shot whose address is the guest's solo link. The shot's name need not match the
// name saved for that ID, which lets a test tell where a name came from. An empty room means the
// one in the settings, which must then be set; another room's name gives a link left over from an
// earlier show.
app::Shot guest_shot(const settings::AppSettings& s, const std::string& name, const std::string& stream_id,
                     const std::string& room = {}) {
    guests::Guest guest{stream_id, name};
    auto shot = app::Shot::make(name, show::SourceType::BrowserSource,
                                vdo_ninja::solo_link(room.empty() ? *s.vdo_ninja_room : room, guest, std::nullopt));
    return shot;
}

// A group with a single part, for guest 1, on the layer with that index. Without a shot the part
// stays empty, so the group shows nobody.
app::LayoutGroup group_on(std::size_t row, std::string name, std::optional<app::ShotId> shot) {
    app::LayoutGroup group;
    group.name = std::move(name);
    group.layer = row;
    app::GroupPart part;
    part.part = show::LayoutPart{show::LayoutPart::Guest{1}};
    part.shot = shot;
    group.parts.push_back(part);
    return group;
}

// The name alone decides for a plain row; audio, a role or a group name each rule it out.
TEST(LiveGuestsLayer, OnlyAPlainRowNamedExactlyLiveGuestsIsOne) {
    app::Layer plain;
    plain.name = "Live guests";
    EXPECT_TRUE(app::is_live_guests_layer(plain));
    auto badge = plain;
    badge.badge = true;
    EXPECT_TRUE(app::is_live_guests_layer(badge)) << "a badge row is still the layer; its groups are ordinary";
    // Each entry changes one thing on a fresh copy of the plain row, so a failure names its cause.
    // The trailing space in the last one shows that names are compared whole, without trimming.
    const std::vector<std::pair<const char*, std::function<void(app::Layer&)>>> ordinary = {
        {"audio", [](app::Layer& l) { l.audio = true; }},
        {"role", [](app::Layer& l) { l.role = show::LayerRole{show::LayerRole::Host{}}; }},
        {"group", [](app::Layer& l) { l.group = "Titles"; }},
        {"other case", [](app::Layer& l) { l.name = "Live Guests"; }},
        {"longer", [](app::Layer& l) { l.name = "Live guests "; }},
    };
    for (const auto& [what, change] : ordinary) {
        auto row = plain;
        change(row);
        EXPECT_FALSE(app::is_live_guests_layer(row)) << what;
    }
}

// Three groups share the name "Panel", one on each row, so the results can differ only by the row
// a group sits on and by what it shows.
TEST(LiveGuestsLayer, GroupsOnItAreLeftOutOfNamedListsUnlessItIsABadgeRow) {
    Rig rig(room_settings());
    auto& show = rig.app->show();
    const auto s = room_settings();
    std::vector<app::Layer> rows(3);
    rows[0].name = "Cameras";
    rows[1].name = "Live guests";
    rows[2].name = "Live guests";  // a second one: only the first counts
    auto ab = guest_shot(s, "Choir & Band", "ab");
    auto ab_again = guest_shot(s, "Choir & Band 2", "ab");
    rows[1].shots.push_back(ab);
    rows[2].shots.push_back(ab_again);
    show.set_layers(rows);
    auto on_cameras = group_on(0, "Panel", std::nullopt);
    auto live = group_on(1, "Panel", ab.id);
    auto second_row = group_on(2, "Panel", ab_again.id);
    show.set_layout_groups({on_cameras, live, second_row});

    // Only the group showing this shot is a place; the "Panel" on Cameras has an empty part.
    EXPECT_EQ(app::live_guests_places(show, ab.source_ref), std::vector{live.id});
    EXPECT_TRUE(app::live_guests_places(show, "https://example.com/").empty());
    // Of the three groups called "Panel" only the one on Cameras counts, giving 1, and "None"
    // gives 0. The counts come back in the order of the names asked for.
    EXPECT_EQ(app::count_groups_named(show, {"Panel", "None"}), (std::vector<std::size_t>{1, 0}))
        << "the second \"Live guests\" row is a Live guests layer too";
    EXPECT_EQ(app::groups_named(show, "Panel"), std::vector{on_cameras.id});
    {
        // Leaving Live guests takes down the pinned and edited ones too, each once; others and gone ones stay out.
        app::GroupStagingState staging;
        // This ID belongs to no group in the show, so it must be skipped.
        staging.edited_layout_groups[app::ShotId::new_v4()] = {};
        staging.edited_layout_groups[second_row.id] = {};
        staging.edited_layout_groups[on_cameras.id] = {};
        staging.preview_row_groups = {{1, on_cameras.id}, {3, live.id}};
        staging.program_row_groups = {{2, second_row.id}};
        // The edited groups come first, giving the second row's; then the staged ones add the
        // first row's. The second row's turns up again in the program and is not repeated, and the
        // Cameras group is passed over although it is both edited and staged.
        EXPECT_EQ(app::live_guests_groups_to_take_down(show, staging), (std::vector{second_row.id, live.id}));
        show.pin_group(live.id);
        // Pinning moves this group to the front, ahead of the edited ones, and it is still listed
        // once although the preview holds it too.
        EXPECT_EQ(app::live_guests_groups_to_take_down(show, staging), (std::vector{live.id, second_row.id}));
        show.pin_group(on_cameras.id);
        staging = {};
        // With nothing edited or staged, a pinned group on an ordinary row is no reason to take
        // anything down.
        EXPECT_TRUE(app::live_guests_groups_to_take_down(show, staging).empty());
        // The pin is taken off again so that it has no part in the checks below.
        show.unpin_group();
    }
    std::vector<app::CuePick> picks = {{app::CuePick::Kind::Group, live.id}, {app::CuePick::Kind::Shot, ab.id},
                                       {app::CuePick::Kind::Group, on_cameras.id}};
    // Only picks of groups are dropped. The shot pick stays although its shot sits on a Live
    // guests row, and the picks left keep their order.
    app::drop_live_guests_picks(show, picks);
    EXPECT_EQ(picks, (std::vector<app::CuePick>{{app::CuePick::Kind::Shot, ab.id}, {app::CuePick::Kind::Group, on_cameras.id}}));
    // Of the three rows only Cameras, row 0, is left; both rows named "Live guests" are filtered
    // out.
    EXPECT_EQ(app::rows_in_play_filter(show, 0, 9, std::nullopt, false), std::vector<std::size_t>{0});

    app::edit_layer_copy(show, 1, [&](app::Layer& layer_copy) { layer_copy.badge = true; });
    // As a badge row, row 1 has ordinary groups, so its "Panel" now counts beside the one on
    // Cameras. Row 2 has no badge and is still left out, which makes 2 and not 3.
    EXPECT_EQ(app::count_groups_named(show, {"Panel"}), std::vector<std::size_t>{2});
    EXPECT_EQ(app::live_guests_places(show, ab.source_ref), std::vector{live.id}) << "places include badge rows";
    EXPECT_EQ(app::rows_in_play_filter(show, 0, 9, std::nullopt, false), std::vector<std::size_t>{0});
    EXPECT_EQ(app::rows_in_play_filter(show, 0, 9, 1, false), std::vector<std::size_t>{0})
        << "a pinned badge row that is the Live guests layer stays out";
}

// Four shots cover the cases: a guest in the room, one no longer there, a known ID with another
// room's link, and a second guest in the room.
TEST(GuestLookups, StagedAndStaleGuestShots) {
    const auto s = room_settings();
    Rig rig(s);
    auto& show = rig.app->show();
    std::vector<app::Layer> rows(2);
    rows[0].shots = {guest_shot(s, "Band", "ab"), guest_shot(s, "Gone", "zz")};
    rows[1].shots = {guest_shot(s, "Old room", "ab", "Easter_0331_ffffff"), guest_shot(s, "Dana", "cd")};
    show.set_layers(rows);
    app::GuestRoomState room;  // the room's latest list, as the look-ups read it
    room.room_guest_ids = {"ab", "cd"};
    // The staging lists hold one entry per row: the preview has "Gone" and "Dana", the program has
    // "Band" and nothing on the second row.
    show.restage_preview({show.layers[0].shots[1].id, show.layers[1].shots[1].id});
    show.restage_program({show.layers[0].shots[0].id, std::nullopt});

    // The view is built once and read again after the rundown is edited below; the changed label
    // there shows that it follows the show and holds no copy of it.
    const app::GuestView view{show, rig.app->settings(), room};
    // The names are those saved in the settings: the shot is called "Band", but its ID "ab" reads
    // "Choir & Band".
    EXPECT_EQ(app::staged_guest_names(view), (std::vector<std::string>{"Choir & Band", "Dana"}))
        << "the staged shot of a guest no longer in the room is left out";
    const auto stale = app::stale_guest_links(view);
    ASSERT_EQ(stale.size(), 2u);
    // The two stale links differ in kind. "Gone" has the right room but an ID that is not in the
    // list; "Old room" has an ID that is in the list but another room in its link, so the ID alone
    // would not find it.
    EXPECT_EQ(app::stale_link_lines(stale), (std::vector<std::string>{"Gone: that guest reconnected under a new ID",
                                                                      "Old room: points at an earlier show's room"}));
    EXPECT_EQ(stale[1].row, 1u);
    EXPECT_EQ(stale[1].verdict, vdo_ninja::SoloLinkMatch::OtherRoom);

    auto places = app::guest_places(view);
    // The shots of the two guests now in the room are not offered, which leaves two of the four.
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].label, "Gone") << "an unlisted guest's shot is a place";
    EXPECT_EQ(places[1].label, "Old room") << "so is a shot of an earlier show's room";
    show.set_rundowns({app::Rundown{app::ShotId::new_v4(), "R", {app::Cue{}, app::Cue{}}}});
    // The pick goes into the second cue, index 1, and the label counts cues from one, hence "cue
    // 2".
    app::edit_rundown_copy(show, 0, [&](app::Rundown& rundown_copy) {
        rundown_copy.cues[1].picks.push_back({app::CuePick::Kind::Shot, places[0].shot});
    });
    EXPECT_EQ(app::guest_places(view)[0].label, "Gone · cue 2");
    // Both "Band" and "Old room" carry the ID "ab", but a shot is this guest's only if its room
    // matches as well.
    EXPECT_EQ(app::shots_of_guest(view, "ab").size(), 1u) << "the old room's shot is not this room's guest";

    // Vacant: a guest's page the show can't name. A listed guest away for now keeps their place.
    room.room_guest_ids.clear();
    // The box and the stage shot are never put into the show, so they are judged by their own
    // fields. Without its stage mark the second would look just like "Gone", which is vacant.
    auto box = guest_shot(s, "Box", "ab");
    box.box_wants = show::SourceType::BrowserSource;
    auto stage = guest_shot(s, "Stage", "zz");
    stage.stage_of = "guest:zz";
    // The table holds references to shots inside the show's layers, so the layers must not be
    // replaced while it is in use.
    const struct {
        const app::Shot& shot;
        bool vacant;
    } cases[] = {{show.layers[0].shots[0], false}, {show.layers[0].shots[1], true}, {show.layers[1].shots[0], true},
                 {box, false}, {stage, false}};
    for (const auto& c : cases) EXPECT_EQ(app::guest_shot_is_vacant(view, c.shot), c.vacant) << c.shot.name;
    EXPECT_FALSE(app::guest_stream_of_shot(view, box)) << "a box waiting for a source shows nobody";
    // The view takes its settings separately from the show, so only the room changes here. The
    // same "Band" shot was not vacant a moment ago.
    auto no_room = s;
    no_room.vdo_ninja_room.reset();
    const app::GuestView roomless{show, no_room, room};
    EXPECT_TRUE(app::guest_shot_is_vacant(roomless, show.layers[0].shots[0])) << "no room: every guest page is vacant";
}

// A guest passes only when both the room in the link and the ID in the set match. The set is
// handed in directly, so neither the saved settings nor the waiting room plays a part.
TEST(GuestLookups, AGroupShowsAnOutsiderUnlessEveryGuestItShowsIsOfTheRoom) {
    const auto s = room_settings();
    Rig rig(s);
    auto& show = rig.app->show();
    std::vector<app::Layer> rows(1);
    rows[0].shots = {guest_shot(s, "Band", "ab"), guest_shot(s, "Gone", "zz"),
                     guest_shot(s, "Old room", "ab", "Easter_0331_ffffff"),
                     app::Shot::make("Page", show::SourceType::BrowserSource, "https://example.org/")};
    show.set_layers(rows);
    const std::set<std::string> guests{"ab", "cd"};
    struct Case {
        const char* what;
        std::size_t shot;
        bool outsider;
    } cases[] = {{"a guest of the room", 0, false},
                 {"a guest not listed", 1, true},
                 {"another room's guest", 2, true},
                 {"a web page without a solo link passes", 3, true}};
    // Each group has a single part, so the answer rests on that one shot.
    for (const auto& c : cases) {
        const auto group = group_on(0, c.what, show.layers[0].shots[c.shot].id);
        EXPECT_EQ(app::group_shows_outsider(show, group, s.vdo_ninja_room, guests), c.outsider) << c.what;
    }
    // The same "Band" shot passes above; without a room to compare with, its guest counts as an
    // outsider.
    EXPECT_TRUE(app::group_shows_outsider(show, group_on(0, "no room", show.layers[0].shots[0].id), std::nullopt, guests));
}

TEST(GuestLookups, PageRecordsShareAWantedInputAndDropGuestsBeingHungUp) {
    const auto s = room_settings();
    Rig rig(s);
    auto& show = rig.app->show();
    std::vector<app::Layer> rows(2);
    auto staged = guest_shot(s, "Band", "ab");
    auto sharing = guest_shot(s, "Band close", "ab");
    // Both shots now use one input. Only the first is staged, but the input is needed as long as
    // either shot is, so both must be reported as wanted.
    sharing.input_name = staged.input_name;
    auto dana = guest_shot(s, "Dana", "cd");
    rows[0].shots = {staged, app::Shot::make("Web", show::SourceType::BrowserSource, "https://example.com/")};
    rows[1].shots = {sharing, dana};
    show.set_layers(rows);
    show.restage_preview({staged.id, dana.id});

    app::GuestRoomState room;
    // Builds a fresh view at each call and reads the room by reference, so the changes made to it
    // below take effect. The records are cut down to the ID and the wanted flag.
    auto wanted = [&] {
        std::vector<std::pair<std::string, bool>> out;
        for (const auto& r : app::guest_page_records(app::GuestView{show, rig.app->settings(), room})) out.emplace_back(r.stream_id, r.wanted);
        return out;
    };
    // The records follow the rows from first to last, one for each guest shot, so "ab" appears
    // twice and is not merged.
    EXPECT_EQ(wanted(), (std::vector<std::pair<std::string, bool>>{{"ab", true}, {"ab", true}, {"cd", true}}))
        << "a plain web page is no guest shot; a shot sharing a staged shot's input is wanted";
    // Either collection counts: a guest being hung up after a kick, or one the room's stop hung up.
    room.kicked_hanging_up = {{"cd", 1}};
    // Dana is still staged in the preview, so this shows that being hung up outweighs being
    // staged.
    EXPECT_EQ(wanted().back(), (std::pair<std::string, bool>{"cd", false}));
    // Emptied so that the next result comes from the other collection alone; "cd" turning back to
    // wanted confirms it.
    room.kicked_hanging_up.clear();
    room.hung_up = {"ab"};
    // Hanging up goes by the guest's ID, so it covers both shots of "ab", the staged one and the
    // one sharing its input.
    EXPECT_EQ(wanted(), (std::vector<std::pair<std::string, bool>>{{"ab", false}, {"ab", false}, {"cd", true}}));
}

// A walk-in listed twice by the waiting room (a second device) is named by the first entry, where
// Admit, Live guests and Out of the lineup each took the last.
TEST(GuestLookups, AWaitingGuestListedTwiceIsNamedByTheFirstEntry) {
    const std::vector<std::pair<std::string, std::string>> waiting = {{"ef", "Eve"}, {"gh", "Gil"}, {"ef", "Eve (phone)"}};
    // An ID listed twice gives the first name; an unknown ID or an empty list gives no value
    // instead of an empty name.
    EXPECT_EQ(app::value_for_key(waiting, "ef"), "Eve");
    EXPECT_EQ(app::value_for_key(waiting, "gh"), "Gil");
    EXPECT_EQ(app::value_for_key(waiting, "zz"), std::nullopt);
    EXPECT_EQ(app::value_for_key({}, "ef"), std::nullopt);

    Rig rig(room_settings());
    rig.app->guest_desk().take_waiting_guest_list({{"ef", "Eve"}, {"gh", "Gil"}, {"ef", "Eve (phone)"}});
    // "ef" is not among the guests saved in the settings, so the name in the message can only come
    // from the waiting list. The show has no live guests yet, so the place is 1.
    rig.app->guest_desk().place_in_live_guests("ef");
    EXPECT_TRUE(status_said(*rig.app, "Eve is in Live guests, place 1.")) << rig.app->status().history.back().text;
}

TEST(GuestLookups, SmallListsAndPrunes) {
    // A fixed time instead of the real clock, so that the edge of the ten seconds can be tested to
    // the millisecond.
    const auto now = app::Clock::time_point{} + std::chrono::hours(1);
    // Ten seconds is the limit and does not itself count: 9,999 ms ago is recent, exactly 10 s ago
    // is not. "ef" is recent too, but is left out because no name is listed for it.
    EXPECT_EQ(app::recent_names({{"ab", now - std::chrono::milliseconds(9999)}, {"cd", now - std::chrono::seconds(10)},
                                 {"ef", now}},
                                {{"ab", "Ann"}, {"cd", "Cy"}}, now),
              std::vector<std::string>{"Ann"});
    // The numbers are used as given, gaps included: 3 stays "Guest 3" although it comes second.
    EXPECT_EQ(app::numbered_guest_names({1, 3}), (std::vector<std::string>{"Guest 1", "Guest 3"}));

    std::vector<guests::Guest> list = {{"ab", "A"}, {"cd", "C"}, {"ab", "A again"}};
    // Removes every entry with the ID, not just the first, so a guest saved twice is gone after
    // one call.
    settings::drop_guest_entries(list, "ab");
    EXPECT_EQ(list, (std::vector<guests::Guest>{{"cd", "C"}}));

    std::vector<std::string> walk_ins = {"cd", "ef", "gh"};
    // A walk-in stays only if it is in the guest list and not in the last list. "ef" fails the
    // first test and "gh" the second, which leaves "cd".
    settings::prune_walk_ins(walk_ins, {{"cd", "C"}, {"gh", "G"}}, {"gh"});
    EXPECT_EQ(walk_ins, std::vector<std::string>{"cd"});

    app::GuestRoomState room;
    room.lineup = {"ab"};
    room.lineup_queue = {"cd", "ab", "ef"};
    // Whoever is already in the lineup leaves the queue, here "ab" from the middle, and the others
    // keep their order.
    app::prune_lineup_queue(room);
    EXPECT_EQ(room.lineup_queue, (std::vector<std::string>{"cd", "ef"}));
}

}  // namespace
