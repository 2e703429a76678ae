// Live guests mode, featuring a guest and what the director page is told, with a scripted
// obs-websocket server playing OBS: the mode enters in the rundown's place and leaves with the
// next cue in Preview; the guests' box sizes and bitrate rung go out as browser events.
#include "support/app_on_fake_obs.h"
#include "app/pictures/picture_desk.h"
#include "app/build/build_desk.h"
#include "app/going_live/going_live_desk.h"
#include "app/show/edited_copies.h"
#include "support/eventually.h"
#include "app/cues/cue_desk.h"
#include "app/guests/guest_picture_fit.h"
#include "app/guests/room_life.h"
#include "app/desk_hooks/spotlight.h"
#include "app/show/group_staging.h"
#include "app/staging/staging_desk.h"
#include "vdo_ninja/links.h"
#include "../app/status_history.h"
#include "app/guests/guest_desk.h"
#include "guests/guest_row.h"
#include "app/obs_connection/obs_connection_desk.h"
#include "app/main_windows/main_windows_desk.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

using Json = nlohmann::json;
using test_support::FakeReply;

const char* room = "Sunday_Ser_0407_a1b2c3";

struct GuestsOnFakeObs : test_support::AppOnFakeObs {
    int item = 100;
    explicit GuestsOnFakeObs(bool with_guest = true) {
        server.on("GetSceneItemList", [](const Json&) { return FakeReply::ok({{"sceneItems", Json::array()}}); });
        server.on("GetInputList", [](const Json&) { return FakeReply::ok({{"inputs", Json::array()}}); });
        server.on("CreateInput", [this](const Json&) { return FakeReply::ok({{"inputUuid", "u"}, {"sceneItemId", item++}}); });
        server.on("GetSourceFilterList", [](const Json&) { return FakeReply::ok({{"filters", Json::array()}}); });
        server.on("CreateSceneItem", [this](const Json&) { return FakeReply::ok({{"sceneItemId", item++}}); });
        settings::AppSettings settings;
        settings.vdo_ninja_room = room;
        if (with_guest) settings.vdo_ninja_guests = {{"g1", "Ann"}};
        start(settings);
    }
    // In Show, Live guests on, Ann featured: her picture waits in Preview once OBS has made it.
    bool feature_ann_in_live_guests() {
        a().build().set_build_mode(false);
        a().guest_desk().set_live_guests_mode(true);
        a().guest_desk().spotlight_guest("g1");
        return test_support::eventually([&] {
            frame();
            return a().guest_desk().guest_shot_state("g1").in_preview;
        }, 5s);
    }
    // `seconds` of OBS's stats, one report a second, with `lost` frames skipped in each.
    std::uint64_t frames_rendered = 0, frames_skipped = 0;
    void stats_for(int seconds, std::uint64_t lost) {
        for (int i = 0; i < seconds; ++i) {
            frames_rendered += 30;
            frames_skipped += lost;
            a().going_live_desk().take_obs_stats({{"renderSkippedFrames", frames_skipped},
                                                  {"renderTotalFrames", frames_rendered},
                                                  {"outputSkippedFrames", 0},
                                                  {"outputTotalFrames", frames_rendered}});
            clock += 1s;
            frame();
        }
    }
    // The browser events sent, as "EVENT DATA".
    std::vector<std::string> events(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& r : server.requests_of("CallVendorRequest"))
            if (r.data.value("vendorName", "") == "obs-browser" && r.data["requestData"].value("event_name", "") == name)
                out.push_back(r.data["requestData"]["event_data"].dump());
        return out;
    }
};

std::vector<std::string> cue_names(App& app) {
    std::vector<std::string> names;
    for (const auto& cue : app.cues().active_rundown()) names.push_back(cue.name);
    return names;
}

TEST(LiveGuestsOnFakeObs, EntersInTheRundownsPlaceAndLeavesWithTheNextCueInPreview) {
    GuestsOnFakeObs rig;
    auto& app = rig.a();
    app.build().set_build_mode(false);
    (void)app.cues().active_rundown();
    app::edit_rundown_copy(app.show(), app.show().active_rundown(), [](app::Rundown& rundown) {
        for (const char* name : {"Open", "Chat", "Close"}) {
            app::Cue cue;
            cue.name = name;
            rundown.cues.push_back(cue);
        }
    });
    const auto& cues = app.cues().active_rundown();
    app.staging().mark_program_cue(cues[0].id);
    app.cues().mark_preview_cue(cues[1].id);
    const auto chat = cues[1].id;

    app.guest_desk().set_live_guests_mode(true);
    EXPECT_EQ(cue_names(app), (std::vector<std::string>{"Open", "Live guests", "Chat", "Close"}));
    EXPECT_EQ(app.cues().live_guests_cue(), app.cues().active_rundown()[1].id);
    EXPECT_EQ(app.picture_desk().side_tab(), app::SideTab::Guests);

    // Featuring puts the guest's Live guests picture in Preview.
    app.guest_desk().spotlight_guest("g1");
    // Staged once OBS has made the picture's items.
    EXPECT_TRUE(test_support::eventually([&] {
        rig.frame();
        return app.guest_desk().guest_shot_state("g1").in_preview;
    }, 5s));
    EXPECT_EQ(app.guest_desk().guest_room().selected_guest, "g1");
    EXPECT_EQ(app.picture_desk().side_tab(), app::SideTab::Guests) << "the Guests tab stays";

    // Featuring from an editor's tab shows the guest's looks instead; the Feeds tab stays.
    using Tab = app::SideTab;
    for (const auto& [from, to] : {std::pair{Tab::Text, Tab::Looks}, {Tab::Slides, Tab::Looks}, {Tab::Picture, Tab::Looks},
                                   {Tab::Trim, Tab::Looks}, {Tab::Style, Tab::Looks}, {Tab::Feeds, Tab::Feeds}}) {
        app.picture_desk().show_side_tab(from);
        app.guest_desk().spotlight_guest("g1");
        EXPECT_EQ(app.picture_desk().side_tab(), to) << int(from);
    }

    // The guest's page selected in Build, its picture in the PiP tab: both go with the mode.
    std::optional<std::pair<std::size_t, std::size_t>> page;
    for (std::size_t r = 0; r < app.show().layers.size() && !page; ++r)
        for (std::size_t i = 0; i < app.show().layers[r].shots.size() && !page; ++i)
            if (vdo_ninja::parse_solo_link(app.show().layers[r].shots[i].source_ref)) page = std::pair{r, i};
    ASSERT_TRUE(page);
    app.show().select_shot(page->first, page->second);
    app.picture_desk().show_side_tab(app::SideTab::Picture);

    app.guest_desk().set_live_guests_mode(false);
    EXPECT_FALSE(app.show().selection().is_shot()) << "a guest's shot doesn't stay selected";
    EXPECT_EQ(app.picture_desk().side_tab(), app::SideTab::Library);
    EXPECT_FALSE(app.guest_desk().live_guests_mode_on());
    EXPECT_EQ(app.cues().preview_cue(), chat) << "the next cue comes back to Preview";
    EXPECT_FALSE(app.guest_desk().guest_shot_state("g1").in_preview);
    EXPECT_FALSE(app.cues().live_guests_cue());

    // Opening the Live guests cue enters the mode again, with the same cue.
    const auto live = app.cues().active_rundown()[1].id;
    app.cues().open_cue(live);
    EXPECT_TRUE(app.guest_desk().live_guests_mode_on());
    EXPECT_EQ(cue_names(app), (std::vector<std::string>{"Open", "Live guests", "Chat", "Close"}));
}

// Leaving takes down every Live guests picture staged, also one of a guest no longer listed.
TEST(LiveGuestsOnFakeObs, LeavingTakesDownTheStagedPictureOfAGuestNoLongerListed) {
    GuestsOnFakeObs rig;
    auto& app = rig.a();
    ASSERT_TRUE(rig.feature_ann_in_live_guests());
    ASSERT_FALSE(app.staging().groups().preview_row_groups.empty());
    app.edit_settings().vdo_ninja_guests.clear();

    app.guest_desk().set_live_guests_mode(false);
    EXPECT_TRUE(app.staging().groups().preview_row_groups.empty()) << "the picture left Preview";
}

// A Live guests group that only the pin names (no Preview entry) still leaves Preview with the
// mode, and the pin goes with it.
TEST(LiveGuestsOnFakeObs, LeavingTakesDownAndUnpinsAPinnedLiveGuestsGroup) {
    GuestsOnFakeObs rig;
    auto& app = rig.a();
    ASSERT_TRUE(rig.feature_ann_in_live_guests());
    ASSERT_EQ(app.staging().groups().preview_row_groups.size(), 1u);
    const auto group = app.staging().groups().preview_row_groups.begin()->second;
    app.show().pin_group(group);
    app.staging().forget_preview_row_group(group);
    auto picks = app::layout_group_picks(app.show(), *app.show().group_by_id(group));
    std::erase_if(picks, [](const app::GroupPick& pick) { return !pick.shot; });
    ASSERT_FALSE(picks.empty());
    for (const auto& pick : picks) ASSERT_TRUE(app.show().preview().rows[pick.row]) << pick.row;

    app.guest_desk().set_live_guests_mode(false);
    EXPECT_FALSE(app.show().pinned_group()) << "the pin went with the group";
    for (const auto& pick : picks) EXPECT_FALSE(app.show().preview().rows[pick.row]) << "row " << pick.row << " left Preview";
}

// The selected guest's face holds while a box's list of kinds stays as it was when the guest was
// chosen: the list a new layout opens by itself gives the panel back to the Build work.
TEST(LiveGuestsOnFakeObs, ABoxsListOfKindsOpeningEndsTheSelectedGuestsFace) {
    GuestsOnFakeObs rig;
    auto& app = rig.a();
    app.main_windows_desk().close_start_screen();
    app.build().set_build_mode(true);
    auto frames_until = [&](const std::function<bool()>& done) {
        return test_support::eventually([&] {
            rig.frame();
            return done();
        }, 10s);
    };
    ASSERT_TRUE(frames_until([&] { return rig.ui.drawn.has("Full screen"); })) << "the cue's picture chooser";
    app.guest_desk().take_room_guest_list({{"g1", "Ann"}});
    app.guest_desk().act_on_guest_choice({guests_table::GuestTableAction::Kind::Select, "g1"});
    for (int i = 0; i < 3; ++i) rig.frame();
    ASSERT_TRUE(rig.ui.drawn.has("● In room")) << "nothing opened or closed: the face holds";

    rig.ui.frame(app, {"Full screen"});
    ASSERT_TRUE(frames_until([&] { return rig.ui.drawn.has("In Main:"); })) << "the box's list opens by itself";
    rig.frame();
    EXPECT_FALSE(app.guest_desk().guest_room().selected_guest);
    EXPECT_FALSE(rig.ui.drawn.has("● In room"));
}

TEST(LiveGuestsOnFakeObs, TheDirectorPageHearsTheSizeOfEachGuestOnPreviewOrProgram) {
    GuestsOnFakeObs rig;
    auto& app = rig.a();
    app.guest_desk().spotlight_guest("g1");
    // Staged, and every guest box in Preview made in OBS: the sizes are read only for boxes
    // OBS holds, and the staging can come before OBS answers.
    auto boxes_made = [&] {
        const auto& show = app.show();
        for (std::size_t r = 0; r < show.layers.size() && r < show.preview().rows.size(); ++r) {
            if (!show.preview().rows[r]) continue;
            const auto* shot = show.shot_by_id(*show.preview().rows[r]);
            if (shot && shot->source_type == show::SourceType::BrowserSource && shot->input_name.empty()) return false;
        }
        return true;
    };
    ASSERT_TRUE(test_support::eventually([&] {
        rig.frame();
        return app.guest_desk().guest_shot_state("g1").in_preview && boxes_made();
    }, 20s));
    rig.clock += 1s;  // past the last pass's half second
    rig.frame();
    ASSERT_TRUE(test_support::eventually([&] { return !rig.events("korvane-boxes").empty(); }, 5s));
    const auto sent = Json::parse(rig.events("korvane-boxes").front());
    ASSERT_TRUE(sent.contains("sizes")) << sent.dump();
    EXPECT_TRUE(sent["sizes"].contains("g1")) << sent.dump();
    EXPECT_GT(sent["sizes"]["g1"]["w"].get<int>(), sent["sizes"]["g1"]["h"].get<int>()) << "a landscape box";
    const auto boxes_sent = rig.events("korvane-boxes").size();
    rig.clock += 1s;
    rig.frame();
    EXPECT_EQ(rig.events("korvane-boxes").size(), boxes_sent) << "unchanged sizes wait 5 s";

}

TEST(LiveGuestsOnFakeObs, FramesOBSSkipsEaseTheGuestsAndCaughtUpBringsThemBack) {
    GuestsOnFakeObs rig;
    auto& app = rig.a();
    rig.stats_for(27, 3);
    ASSERT_TRUE(test_support::eventually([&] { return !rig.events("korvane-ladder").empty(); }, 5s));
    EXPECT_EQ(rig.events("korvane-ladder").front(), R"({"rung":1})");
    EXPECT_TRUE(app_test::status_said(app, "OBS is behind: the guests' pictures now ask for half their bitrate."));
    // The windows still hold the lost frames for a while (rung 2 comes first), then 30 s
    // of keeping up per rung.
    rig.stats_for(75, 0);
    EXPECT_TRUE(app_test::status_said(app, "Guests' pictures as usual again: OBS has caught up."));
    ASSERT_TRUE(test_support::eventually([&] { return rig.events("korvane-ladder").back() == R"({"rung":0})"; }, 5s));
}

// The same lost frames with no guest in the show nor in the room: nobody's picture is eased, and
// the status line says nothing of guests.
TEST(LiveGuestsOnFakeObs, WithNoGuestTheLadderSaysNothingOfGuests) {
    GuestsOnFakeObs rig(false);
    auto& app = rig.a();
    rig.stats_for(60, 3);
    for (const auto& said : app.status().history) {
        EXPECT_FALSE(said.text.starts_with("OBS is ")) << said.text;
        EXPECT_FALSE(said.text.starts_with("Guests' pictures")) << said.text;
    }
    EXPECT_EQ(rig.events("korvane-ladder"), std::vector<std::string>{});
}

// A guest's picture put in the show after frames without one is eased as any other: whether the
// show holds a guest is asked again once the show changed.
TEST(LiveGuestsOnFakeObs, AGuestPictureAddedToTheShowLaterIsEasedToo) {
    GuestsOnFakeObs rig(false);
    auto& app = rig.a();
    rig.stats_for(30, 3);
    ASSERT_EQ(rig.events("korvane-ladder"), std::vector<std::string>{});
    app::Layer row;
    row.name = "Guests";
    row.shots.push_back(
        app::Shot::make("Ann", show::SourceType::BrowserSource, vdo_ninja::solo_link(room, {"g1", "Ann"}, std::nullopt)));
    row.shots.back().input_name = "shot-ann";
    app.show().add_layer(std::move(row));
    rig.stats_for(30, 3);
    ASSERT_TRUE(test_support::eventually([&] { return !rig.events("korvane-ladder").empty(); }, 5s));
    EXPECT_EQ(rig.events("korvane-ladder").front(), R"({"rung":1})");
}

}  // namespace

TEST(GuestPictureShape, OneSideClearlyLongerDecidesNearSquareKeepsWhatWasKnown) {
    struct Case {
        std::optional<bool> stored;
        std::uint32_t w, h;
        bool portrait;
    };
    for (const auto& c : std::vector<Case>{{std::nullopt, 640, 480, false},
                                           {std::nullopt, 480, 640, true},
                                           {std::nullopt, 640, 640, false},
                                           {true, 700, 640, true},   // under 15 % wider: stays upright
                                           {true, 760, 640, false},
                                           {false, 640, 700, false},
                                           {true, 0, 640, true},     // a side not reported
                                           {std::nullopt, 0, 0, false}})
        EXPECT_EQ(app::guest_picture_portrait(c.stored, c.w, c.h), c.portrait)
            << (c.stored ? (*c.stored ? "portrait" : "landscape") : "none") << " " << c.w << "x" << c.h;
}

TEST(LiveGuestsOnFakeObs, AGuestTurningTheirPhoneUprightGetsAnUprightPageAndNoCrop) {
    GuestsOnFakeObs rig;
    auto& app = rig.a();
    app.guest_desk().spotlight_guest("g1");
    ASSERT_TRUE(test_support::eventually([&] {
        rig.frame();
        for (const auto& row : app.show().layers)
            for (const auto& shot : row.shots)
                if (shot.source_type == show::SourceType::BrowserSource && !shot.input_name.empty()) return true;
        return false;
    }, 20s));
    std::vector<app::ShotId> guest_shots;
    for (std::size_t r = 0; r < app.show().layers.size(); ++r)
        for (std::size_t i = 0; i < app.show().layers[r].shots.size(); ++i)
            if (const auto& shot = app.show().layers[r].shots[i];
                shot.source_type == show::SourceType::BrowserSource && !shot.input_name.empty()) {
                guest_shots.push_back(shot.id);
                app::edit_shot_copy(app.show(), r, i, [](app::Shot& guest) { guest.crop.left = 40; });
            }

    // A first landscape report is how pages start: nothing to refit, nothing said.
    app.guest_desk().note_guest_orientations({{"g1", 640, 480}});
    EXPECT_FALSE(app_test::status_said(app, "Ann's picture is landscape: their picture fits it now."));
    for (const auto& id : guest_shots) EXPECT_EQ(app.show().shot_by_id(id)->crop.left, 40u) << "not refitted";

    // OBS takes the sound and settings the refit pushes.
    rig.server.on("SetInputVolume", [](const Json&) { return FakeReply::ok({}); });
    rig.server.on("GetInputAudioMonitorType",
                  [](const Json&) { return FakeReply::ok({{"monitorType", "OBS_MONITORING_TYPE_NONE"}}); });
    rig.server.on("SetInputSettings", [](const Json&) { return FakeReply::ok({}); });
    rig.server.clear_requests();
    app.guest_desk().note_guest_orientations({{"g1", 480, 640}});
    EXPECT_TRUE(app_test::status_said(app, "Ann's picture is portrait (a phone held upright): their picture fits it now."));
    for (const auto& id : guest_shots) {
        EXPECT_EQ(app.show().shot_by_id(id)->crop.left, 0u) << "the old crop cut a landscape picture";
        const auto size = app.show().known_source_sizes().at(id);
        EXPECT_LT(size.first, size.second) << "an upright page";
    }
    EXPECT_TRUE(test_support::eventually([&] {
        for (const auto& r : rig.server.requests_of("SetInputSettings")) {
            const auto& s = r.data["inputSettings"];
            if (s.contains("width") && s.contains("height") && s["width"].get<int>() < s["height"].get<int>()) return true;
        }
        return false;
    }, 20s)) << "OBS is asked for an upright page";
}

namespace {

// The Live guests row of the run-of-show panel, drawn by the window in Show: a tile per lineup
// guest whose page shows the guest; 🎧 unmutes that page for the operator's ears alone, again
// mutes it; a place freed by Out of the lineup takes its page out of OBS.
struct LiveRowOnFakeObs : GuestsOnFakeObs {
    std::vector<Json> mutes_of(const std::string& input) const {
        std::vector<Json> out;
        for (const auto& r : server.requests_of("SetInputMute"))
            if (r.data.value("inputName", "") == input) out.push_back(r.data);
        return out;
    }
    bool removed(const std::string& input) const {
        for (const auto& r : server.requests_of("RemoveInput"))
            if (r.data.value("inputName", "") == input) return true;
        return false;
    }
    void frame_pressing(std::set<std::string> press) { ui.frame(*app, std::move(press)); }
};

TEST(LiveGuestsRow, ListeningToATileUnmutesItsPageAndAnotherTileSwitchesTheFirstOff) {
    LiveRowOnFakeObs rig;
    auto& app = rig.a();
    app.edit_settings().vdo_ninja_guests = {{"g1", "Ann"}, {"g2", "Bob"}};
    for (const char* id : {"g1", "g2"}) app.guest_desk().place_in_live_guests(id);
    app.build().set_build_mode(false);
    rig.frame_pressing({"👥 Live guests"});
    ASSERT_TRUE(app.guest_desk().live_guests_mode_on()) << "the header's Live guests button opens it";
    rig.frame();
    const auto* tile = rig.ui.drawn.find("live_tile_1", "tile");
    ASSERT_NE(tile, nullptr) << "the row's first tile";
    EXPECT_EQ(tile->hover, "Ann");
    EXPECT_EQ(tile->value, "Connecting…");
    EXPECT_NE(rig.ui.drawn.find("live_tile_2", "tile"), nullptr);
    EXPECT_EQ(rig.ui.drawn.find("live_tile_3", "tile"), nullptr);
    EXPECT_NE(rig.ui.drawn.find("Free place"), nullptr) << "nobody waits: a free place after the tiles";
    EXPECT_NE(rig.ui.drawn.find("▤ Rundown"), nullptr);
    EXPECT_NE(rig.ui.drawn.find("Guest PiP"), nullptr) << "the host layout sits in the host column";

    rig.frame_pressing({app::GuestDesk::live_tile_listen_label(0)});
    ASSERT_TRUE(test_support::eventually([&] { return !rig.mutes_of("__korvane_live_guest_1").empty() &&
                                                      rig.mutes_of("__korvane_live_guest_1").back() ==
                                                          Json{{"inputName", "__korvane_live_guest_1"}, {"inputMuted", false}}; },
                                         5s))
        << [&] { std::string all; for (const auto& r : rig.server.requests_of("SetInputMute")) all += r.data.dump() + "\n"; return all; }();
    EXPECT_EQ(app.guest_desk().room_life_made()->live_tiles.listening, 0u);

    // Tile 2's 🎧: tile 1 is muted first.
    rig.frame_pressing({app::GuestDesk::live_tile_listen_label(1)});
    auto last_mute = [&](const std::string& input) {
        const auto mutes = rig.mutes_of(input);
        return mutes.empty() ? Json() : mutes.back()["inputMuted"];
    };
    ASSERT_TRUE(test_support::eventually([&] { return last_mute("__korvane_live_guest_2") == false; }, 5s));
    EXPECT_EQ(last_mute("__korvane_live_guest_1"), true) << "the queue keeps the order they were asked in";
    // Again on the same tile: nobody is listened to.
    rig.frame_pressing({app::GuestDesk::live_tile_listen_label(1)});
    ASSERT_TRUE(test_support::eventually([&] { return last_mute("__korvane_live_guest_2") == true; }, 5s));
    EXPECT_FALSE(app.guest_desk().room_life_made()->live_tiles.listening);

    // Out of the lineup from tile 2's menu: its place frees and its page leaves OBS.
    rig.ui.drawn.right_press.insert("live_tile_2");
    rig.frame();
    rig.frame_pressing({"Out of the lineup"});
    EXPECT_EQ(app.guest_desk().guest_room().lineup, (std::vector<std::string>{"g1"}));
    rig.frame();
    ASSERT_TRUE(test_support::eventually([&] { return rig.removed("__korvane_live_guest_2"); }, 5s));
    EXPECT_FALSE(rig.removed("__korvane_live_guest_1")) << "tile 1 still shows Ann";

    // Back to the rundown: every tile's page goes.
    rig.frame_pressing({"▤ Rundown"});
    EXPECT_FALSE(app.guest_desk().live_guests_mode_on());
    rig.frame();
    ASSERT_TRUE(test_support::eventually([&] { return rig.removed("__korvane_live_guest_1"); }, 5s));
}

// Clearing Preview after a TAKE: an input an earlier run left live on Program goes once it is
// off air, and no Live guests page stays in OBS that no tile shows.
TEST(LiveGuestsRow, ClearingPreviewLeavesNoLeftoverInputAndNoTilePageWithoutItsTile) {
    LiveRowOnFakeObs rig;
    auto& app = rig.a();
    app.edit_settings().vdo_ninja_guests = {{"g1", "Ann"}};
    app.guest_desk().place_in_live_guests("g1");
    app.build().set_build_mode(false);
    rig.frame_pressing({"👥 Live guests"});
    rig.frame();
    ASSERT_NE(rig.ui.drawn.find("live_tile_1", "tile"), nullptr);

    // The earlier run's shot, still in Program's scene but hidden since the TAKE.
    const std::string old = "shot-0000-from-before";
    rig.server.on("GetInputList", [&](const Json&) {
        return FakeReply::ok({{"inputs", Json::array({{{"inputName", old}, {"inputKind", "image_source"}}})}});
    });
    rig.server.on("GetSceneItemList", [&](const Json& data) {
        if (data.value("sceneName", "") != "Korvane A") return FakeReply::ok({{"sceneItems", Json::array()}});
        return FakeReply::ok({{"sceneItems", Json::array({{{"sourceName", old}, {"sceneItemId", 7}}})}});
    });
    rig.server.on("GetSceneItemEnabled", [](const Json&) { return FakeReply::ok({{"sceneItemEnabled", false}}); });
    rig.server.on("RemoveSceneItem", [](const Json&) { return FakeReply::ok({}); });
    rig.server.on("RemoveInput", [](const Json&) { return FakeReply::ok({}); });
    rig.control->handle()->events().send(obs::ui_event::LiveLeftovers{{old}});
    // The event reaches the App in some frame, not necessarily the next one.
    ASSERT_TRUE(test_support::eventually([&] {
        rig.frame();
        return !app.obs_connection_desk().connection_run().residual_shots.empty();
    }, 10s));

    rig.frame_pressing({"▤ Rundown"});
    rig.frame();
    app.staging().clear_preview_rows(std::nullopt);
    // The App sends the removals from its frames, once OBS has answered what it asked first; the
    // removal waits its turn behind the scene jobs queued before it, which take longer on a
    // loaded machine.
    ASSERT_TRUE(test_support::eventually([&] {
        rig.frame();
        return rig.removed(old);
    }, 30s)) << "the leftover goes once off air";
    ASSERT_TRUE(test_support::eventually([&] {
        rig.frame();
        return rig.removed("__korvane_live_guest_1");
    }, 30s));
    // Nothing of the show was removed.
    for (const auto& r : rig.server.requests_of("RemoveInput")) {
        const auto name = r.data.value("inputName", "");
        EXPECT_TRUE(name == old || !name.starts_with("shot-")) << name;
    }
}

}  // namespace

namespace {

// The Spotlight face: the button shows while the show has a Spotlight cue, the seats row takes
// the cue strip's place, and a click on a seat features that player in the Spotlight cue.
TEST(LiveGuestsRow, TheSpotlightSeatsTakeTheCueStripsPlaceAndAClickFeaturesAPlayer) {
    LiveRowOnFakeObs rig;
    auto& app = rig.a();
    app.build().set_build_mode(false);
    auto& show = app.show();
    std::vector<app::Layer> rows(1);
    auto seat = app::Shot::make("Spotlight", show::SourceType::Image, "");
    seat.box_wants = show::SourceType::BrowserSource;
    auto ann = app::Shot::make("Ann", show::SourceType::BrowserSource,
                               vdo_ninja::solo_link(room, {"g1", "Ann"}, std::nullopt));
    rows[0].shots = {seat, ann};
    show.set_layers(rows);
    app::Cue table, spotlight;
    table.name = "Table";
    table.picks = {{app::CuePick::Kind::Shot, ann.id}};
    spotlight.name = "Spotlight";
    spotlight.picks = {{app::CuePick::Kind::Shot, seat.id}};
    show.set_rundowns({app::Rundown{app::ShotId::new_v4(), "R", {table, spotlight}}});
    show.show_rundown(0);

    rig.frame();
    const auto* button = rig.ui.drawn.find("⭐ Spotlight");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->enabled);
    rig.frame_pressing({"⭐ Spotlight"});
    rig.frame();
    EXPECT_NE(rig.ui.drawn.find("▤ Rundown"), nullptr) << "the button leads back to the cues";
    const auto* player = rig.ui.drawn.find("spotlight_tile_1", "tile");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->hover, "Ann");
    EXPECT_EQ(player->value, "At the table");
    EXPECT_TRUE(player->enabled) << "the room's list is not fresh: everyone counts as in the room";
    EXPECT_NE(rig.ui.drawn.find("⭐ 2: Spotlight"), nullptr);
    // The seat's picture is the latest still of its input.
    obs::StillPicture still;
    still.width = 4, still.height = 2, still.rgba.assign(4 * 2 * 4, 200);
    show.take_still(ann.input_name, still);
    rig.frame();
    EXPECT_TRUE(app.guest_desk().room_life_made()->seat_stills.contains(ann.input_name));
    EXPECT_FALSE(rig.ui.drawn.find("↩ Table")->enabled) << "the Spotlight isn't up";

    // The first click gives Ann the seat, the next puts the Spotlight cue in Preview.
    rig.frame_pressing({"spotlight_tile_1"});
    EXPECT_FALSE(app.cues().preview_cue());
    const auto spotlight_seat = app::find_spotlight_cue(show)->second;
    EXPECT_EQ(app::guest_stream_of_shot(app.guest_desk().guest_view(), *show.shot_by_id(spotlight_seat)), "g1");
    rig.frame_pressing({"spotlight_tile_1"});
    EXPECT_EQ(app.cues().preview_cue(), show.rundowns[0].cues[1].id);
    EXPECT_TRUE(app_test::status_said(app, "⭐ Ann is in Preview: TAKE puts them on air."));
    rig.frame();
    EXPECT_EQ(rig.ui.drawn.find("spotlight_tile_1", "tile")->value, "⭐ In Preview");
    EXPECT_TRUE(rig.ui.drawn.find("↩ Table")->enabled);
    // The table comes back through the same toggle.
    rig.frame_pressing({"↩ Table"});
    EXPECT_EQ(app.cues().preview_cue(), show.rundowns[0].cues[0].id);
    EXPECT_TRUE(app_test::status_said(app, "Ann back at the table: cue 1 is in Preview, TAKE puts it on air."));
}

}  // namespace
