// Room guests in shots: a guest put into a box becomes a web-page shot on their solo link, and
// the guest-page pass parks the pages of guest shots off screen after the transition plus 5
// seconds (at once for guests being hung up or never on screen) and restores them when staged.
#include "app/cues/cue_desk.h"
#include "app/pictures/picture_desk.h"
#include "app/build/build_desk.h"
#include "app/show/edited_copies.h"
#include "app/guests/guest_page_pass.h"
#include "app/staging/staging_desk.h"
#include "fakes.h"
#include "app/guests/guest_desk.h"
#include "support/fake_guest_service.h"
#include "vdo_ninja/guest_api.h"

#include <gtest/gtest.h>

namespace {

using namespace app_test;
using namespace std::chrono_literals;

settings::AppSettings one_guest_room() {
    settings::AppSettings s;
    s.vdo_ninja_room = "Sunday_Ser_0407_a1b2c3";
    s.vdo_ninja_guests = {{"ab", "Choir & Band"}};
    return s;
}

app::GuestPageRecord record(const app::ShotId& id, bool wanted) {
    return {"shot-input", "https://vdo.example/?view=ab", id, "ab", wanted};
}

TEST(GuestPagePass, APageLeavingTheScreenIsParkedAfterTheGraceAndRestoredWhenStagedAgain) {
    app::GuestPages pages;
    const auto id = app::ShotId::new_v4();
    auto t = app::Clock::time_point{} + 1h;
    const auto transition = 700ms;
    auto pass = [&](bool wanted) { return app::guest_page_pass(pages, {record(id, wanted)}, {}, t, transition); };
    const app::GuestPageCommand park{id, "shot-input", std::nullopt};
    const app::GuestPageCommand restore{id, "shot-input", "https://vdo.example/?view=ab"};

    EXPECT_TRUE(pass(true).empty()) << "a page on screen is left alone";
    EXPECT_TRUE(pass(false).empty()) << "its unwanted time starts now";
    t += 5700ms - 1ms;
    EXPECT_TRUE(pass(false).empty());
    t += 1ms;
    EXPECT_EQ(pass(false), std::vector{park});
    EXPECT_TRUE(pass(false).empty()) << "parked once";
    EXPECT_EQ(pass(true), std::vector{restore});
    EXPECT_TRUE(pages.parked.empty());

    // Staged again within the grace: the page stays loaded, and the clock starts over.
    t += 1s;
    EXPECT_TRUE(pass(false).empty());
    t += 5s;
    EXPECT_TRUE(pass(true).empty());
    t += 1s;
    EXPECT_TRUE(pass(false).empty());
    t += 5699ms;
    EXPECT_TRUE(pass(false).empty());
}

TEST(GuestPagePass, NeverShownAndHungUpGuestsAreParkedAtOnceAndGoneShotsForgotten) {
    app::GuestPages pages;
    const auto never = app::ShotId::new_v4();
    const auto kicked = app::ShotId::new_v4();
    const auto t = app::Clock::time_point{} + 1h;
    auto commands = app::guest_page_pass(pages, {record(never, false), record(kicked, false)}, {kicked}, t, 0ms);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].shot, never);
    EXPECT_FALSE(commands[1].link);

    // A kicked guest staged in a shot that shares a wanted input stays (wanted wins), and a shot
    // that left the show leaves the pass's memory.
    app::GuestPages staged;
    EXPECT_TRUE(app::guest_page_pass(staged, {record(kicked, true)}, {kicked}, t, 0ms).empty());
    app::guest_page_pass(pages, {}, {}, t, 0ms);
    EXPECT_TRUE(pages.parked.empty());
    EXPECT_TRUE(pages.unwanted_since.empty());
}

struct GuestRig : Rig {
    Headless ui;
    app::ShotId box;
    GuestRig() : Rig(one_guest_room()) {
        ui.frame(*app);
        connect_now();
        ui.frame(*app);
        std::vector<app::Layer> rows(2);
        rows[0].name = "Cameras";
        rows[1].name = "Guests";
        auto placeholder = app::Shot::make("Guest box", show::SourceType::Image, "");
        placeholder.box_wants = show::SourceType::BrowserSource;
        placeholder.placement = show::Placement::Custom{0.5f, 0.0f, 0.5f, 0.5f};
        box = placeholder.id;
        rows[1].shots.push_back(placeholder);
        app->show().set_layers(rows);
        calls->clear();
    }
    std::vector<std::string> page_calls() {
        std::vector<std::string> out;
        for (auto& call : std::exchange(*calls, {}))
            if (call.starts_with("guest_page ")) out.push_back(call);
        return out;
    }
};

TEST(GuestsInShots, AGuestPutIntoABoxIsAWebPageOnTheirSoloLink) {
    GuestRig rig;
    auto& show = rig.app->show();
    rig.app->guest_desk().assign_guest_to_shot(rig.box, "ab");
    ASSERT_EQ(show.layers[1].shots.size(), 1u) << "the box is replaced";
    const app::Shot& shot = show.layers[1].shots[0];
    const auto settings = one_guest_room();
    EXPECT_EQ(shot.source_type, show::SourceType::BrowserSource);
    EXPECT_EQ(shot.source_ref, vdo_ninja::solo_link(*settings.vdo_ninja_room, settings.vdo_ninja_guests[0], std::nullopt));
    EXPECT_EQ(shot.placement, (show::Placement{show::Placement::Custom{0.5f, 0.0f, 0.5f, 0.5f}}));
    EXPECT_FALSE(shot.box_wants);
    EXPECT_EQ(app::shots_of_guest(rig.app->guest_desk().guest_view(), "ab").size(), 1u);
}

TEST(GuestsInShots, AGuestNoLongerListedLeavesTheShotAsItWas) {
    GuestRig rig;
    auto& show = rig.app->show();
    const auto before = show.layers[1].shots;
    rig.app->guest_desk().assign_guest_to_shot(rig.box, "zz");
    EXPECT_EQ(show.layers[1].shots, before);
    EXPECT_EQ(rig.app->status().history.back().text, "That guest isn't in the room's list any more.");
    EXPECT_FALSE(rig.app->status().history.back().is_error);
    rig.app->guest_desk().assign_guest_to_shot(app::ShotId::new_v4(), "ab");
    EXPECT_EQ(show.layers[1].shots, before);
}

TEST(GuestsInShots, TheFramesPassParksAPageOffScreenAndRestoresIt) {
    GuestRig rig;
    auto& show = rig.app->show();
    rig.app->staging().note_transition_duration(300);
    rig.app->guest_desk().assign_guest_to_shot(rig.box, "ab");
    const app::Shot guest = show.layers[1].shots[0];
    show.put_in_preview(1, guest.id);
    rig.ui.frame(*rig.app);
    EXPECT_TRUE(rig.page_calls().empty());

    show.put_in_preview(1, std::nullopt);
    rig.ui.frame(*rig.app);
    rig.clock += 5299ms;
    rig.ui.frame(*rig.app);
    EXPECT_TRUE(rig.page_calls().empty());
    rig.clock += 1ms;
    rig.ui.frame(*rig.app);
    EXPECT_EQ(rig.page_calls(), std::vector<std::string>{"guest_page " + guest.input_name + " about:blank"});
    EXPECT_TRUE(rig.app->guest_desk().guest_pages().parked.contains(guest.id));

    // Without OBS nothing changes; the next connected pass restores the staged page.
    rig.obs->connected = false;
    show.put_on_program(1, guest.id);
    rig.ui.frame(*rig.app);
    EXPECT_TRUE(rig.page_calls().empty());
    rig.obs->connected = true;
    rig.ui.frame(*rig.app);
    EXPECT_EQ(rig.page_calls(), std::vector<std::string>{"guest_page " + guest.input_name + " " + guest.source_ref});
}

// The lists are old news while no page of a running room answers: the exit hangs up nobody.
TEST(GuestsInShots, ExitHangsUpNobodyWhileNoRoomPageAnswers) {
    test_support::FakeGuestService service;  // where the exit's hang-ups would go
    auto settings = one_guest_room();
    settings.vdo_ninja_api_id = "k1";
    settings.vdo_ninja_waiting_api_id = "k2";
    settings.guest_service_origin = service.site();
    Rig rig(settings);
    Headless ui;
    rig.connect_now();
    ui.frame(*rig.app);
    rig.app->guest_desk().take_room_guest_list({{"ab", ""}, {"cd", ""}});
    rig.app->guest_desk().take_waiting_guest_list({{"ef", "Eve"}, {"ab", "Choir & Band"}});
    rig.app->on_exit();
    // The room's own list poll may reach the service meanwhile; only a hang-up would be wrong.
    std::vector<std::string> hang_ups;
    for (const auto& target : service.targets())
        if (target.find("/hangup/") != std::string::npos) hang_ups.push_back(target);
    EXPECT_EQ(hang_ups, std::vector<std::string>{});
}

}  // namespace

// The Guests tab's tiles: the cue in Preview's guest box as an amber tile; chosen, it names who
// can go there, and a Live guest's button puts them in.
TEST(GuestsInShots, TheGuestTilesPutALiveGuestIntoTheCuesBox) {
    GuestRig rig;
    rig.app->build().set_build_mode(false);
    app::Cue cue;
    cue.picks.push_back({app::CuePick::Kind::Shot, rig.box});
    (void)rig.app->cues().active_rundown();
    app::edit_rundown_copy(rig.app->show(), rig.app->show().active_rundown(), [&](app::Rundown& rundown) { rundown.cues = {cue}; });
    rig.app->cues().mark_preview_cue(cue.id);
    rig.app->guest_desk().place_in_live_guests("ab");
    rig.app->picture_desk().show_side_tab(app::SideTab::Guests);
    rig.ui.frame(*rig.app);
    const auto* tile = rig.ui.drawn.find("Guest box", "tile");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->value, "⚠ To connect");
    EXPECT_TRUE(rig.ui.drawn.has("Click an empty tile (amber) to fill it."));

    rig.ui.frame(*rig.app, {"Guest box"});
    rig.ui.frame(*rig.app);
    EXPECT_TRUE(rig.ui.drawn.has("Guest box: pick who goes here"));
    const auto* button = rig.ui.drawn.find("→ Choir & Band", "button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->hover, "Choir & Band in Guest box.");

    rig.ui.frame(*rig.app, {"→ Choir & Band"});
    const auto& shot = rig.app->show().layers[1].shots.at(0);
    EXPECT_EQ(shot.source_type, show::SourceType::BrowserSource);
    EXPECT_FALSE(shot.box_wants);
}
