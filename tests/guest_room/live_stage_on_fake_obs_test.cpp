// A guest put on the live stage, with a scripted obs-websocket server playing OBS (Debian's OBS
// has no browser source): the "Live guests" layer and its four part layers, the stage shots with
// their stage keys, the guest's group, the browser source with the guest's solo link; a second
// build makes nothing new, and "Host PiP" rebuilds the stage the other way round.
#include "guests/stage.h"
#include "support/app_on_fake_obs.h"
#include "support/eventually.h"
#include "app/guests/guest_show_entries.h"
#include "app/guests/room_life.h"
#include "app/show/group_staging.h"
#include "app/staging/staging_desk.h"
#include "app/guests/guest_desk.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

using Json = nlohmann::json;
using test_support::FakeReply;

struct StageShot {
    std::string name, stage_of;
    show::SourceType kind;
    bool operator==(const StageShot&) const = default;
};

std::vector<StageShot> stage_shots(const App& app) {
    std::vector<StageShot> shots;
    for (const auto& row : app.show().layers)
        for (const auto& shot : row.shots)
            if (shot.stage_of) shots.push_back({shot.name, *shot.stage_of, shot.source_type});
    return shots;
}

TEST(LiveStageOnFakeObs, AGuestsStageIsBuiltOnceAndRebuiltForHostPip) {
    test_support::AppOnFakeObs rig;
    auto& server = rig.server;
    int item = 100;
    server.on("GetSceneItemList", [](const Json&) { return FakeReply::ok({{"sceneItems", Json::array()}}); });
    server.on("GetInputList", [](const Json&) { return FakeReply::ok({{"inputs", Json::array()}}); });
    server.on("CreateInput", [&item](const Json&) { return FakeReply::ok({{"inputUuid", "u"}, {"sceneItemId", item++}}); });
    settings::AppSettings settings;
    settings.vdo_ninja_room = "Sunday_Ser_0407_a1b2c3";
    settings.vdo_ninja_guests = {{"g1", "Ann"}};
    rig.start(settings);
    auto& app = rig.a();

    const std::string solo = vdo_ninja::solo_link("Sunday_Ser_0407_a1b2c3", {"g1", "Ann"}, std::nullopt);
    EXPECT_EQ(app.guest_desk().put_guest_on_stage("nobody"), std::nullopt);
    const auto group = app.guest_desk().put_guest_on_stage("g1");
    ASSERT_TRUE(group);

    std::vector<std::string> rows;
    for (const auto& row : app.show().layers) rows.emplace_back(row.name_text());
    const auto live = std::find(rows.begin(), rows.end(), "Live guests");
    ASSERT_NE(live, rows.end());
    EXPECT_EQ(std::vector<std::string>(live + 1, rows.end()),
              (std::vector<std::string>{"Part 1", "Part 2", "Part 3", "Part 4"}));
    // Guest PiP without a host feed: no host picture, the guest in the box, both names.
    EXPECT_EQ(stage_shots(app), (std::vector<StageShot>{{"Ann", "guest-pip:g1", show::SourceType::BrowserSource},
                                                        {"Host name", "host-lower-third", show::SourceType::Image},
                                                        {"Ann name", "guest-band:g1", show::SourceType::Image}}));
    const auto* made = app.show().group_by_id(*group);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name, "Ann");
    EXPECT_EQ(made->parts.size(), 3u);

    // The shots' browser sources (the connection's own hidden pages aside).
    auto browser_sources = [&] {
        std::vector<std::string> urls;
        for (const auto& request : server.requests_of("CreateInput"))
            if (request.data["inputKind"] == "browser_source" &&
                !request.data.value("inputName", "").starts_with("__korvane_"))
                urls.push_back(request.data["inputSettings"].value("url", ""));
        return urls;
    };
    ASSERT_TRUE(test_support::eventually([&] { return !browser_sources().empty(); }, 10s));
    EXPECT_EQ(browser_sources(), std::vector<std::string>{solo});

    // Again: the same shots and group, nothing new for OBS.
    const auto shots_before = app.show().all_shot_ids();
    const auto groups_before = app.show().layout_groups.size();
    EXPECT_EQ(app.guest_desk().put_guest_on_stage("g1"), group);
    EXPECT_EQ(app.show().all_shot_ids(), shots_before);
    EXPECT_EQ(app.show().layout_groups.size(), groups_before);

    // Host PiP: the guest fills the frame with their name as the lower third.
    app.guest_desk().set_live_host_pip(true);
    EXPECT_TRUE(app.settings().live_host_pip);
    std::vector<std::string> keys;
    for (const auto& shot : stage_shots(app)) keys.push_back(shot.stage_of);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "guest-full:g1"), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), "guest-lower-third:g1"), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), "host-band"), keys.end());
    const auto* rebuilt = app.show().group_by_id(*group);
    ASSERT_NE(rebuilt, nullptr);
    std::vector<std::string> held;
    for (const auto& part : rebuilt->parts)
        if (part.shot) held.push_back(*app.show().shot_by_id(*part.shot)->stage_of);
    EXPECT_EQ(held, (std::vector<std::string>{"guest-full:g1", "guest-lower-third:g1", "host-band"}));

    // The look pass is idempotent: a second run changes no shot.
    std::vector<app::Shot> before;
    for (const auto& row : app.show().layers) before.insert(before.end(), row.shots.begin(), row.shots.end());
    app.guest_desk().guest_name_banners();
    std::vector<app::Shot> after;
    for (const auto& row : app.show().layers) after.insert(after.end(), row.shots.begin(), row.shots.end());
    EXPECT_EQ(after, before);

    // A rename relabels the guest's band and the shots named after them; the host's band stays.
    auto picture_of = [&](const std::string& key) {
        for (const auto& row : app.show().layers)
            for (const auto& shot : row.shots)
                if (shot.stage_of == key) return std::pair(shot.name, shot.source_ref);
        return std::pair(std::string(), std::string());
    };
    const auto guest_band = picture_of("guest-lower-third:g1");
    const auto host_band = picture_of("host-band");
    app.guest_desk().rename_guest("g1", "Bea");
    EXPECT_EQ(picture_of("guest-lower-third:g1").first, "Bea name");
    EXPECT_NE(picture_of("guest-lower-third:g1").second, guest_band.second);
    EXPECT_EQ(picture_of("guest-full:g1").first, "Bea");
    EXPECT_EQ(picture_of("host-band"), host_band);

    // Where the guest shows: the stage's picture belongs to Live guests, "Live 1" once they hold
    // place 1; a shot of their link on a row of its own is tagged by that row; another room's
    // link is not the room's guest.
    auto entries = [&] {
        std::vector<std::string> seen;
        for (const auto& e : app.guest_desk().guest_show_entries())
            seen.push_back(fmt::format("{} {} {} {}", e.shot_name, e.row_tag.value_or("-"), e.row == 0 ? "row 0" : "stage",
                                       e.staged));
        return seen;
    };
    // The guest's picture of "Guest PiP" is still in the stage's PiP layer, as "Bea 2".
    EXPECT_EQ(entries(), (std::vector<std::string>{"Bea Live guest stage 0", "Bea 2 Live guest stage 0"}));
    app.guest_desk().place_in_live_guests("g1");
    auto desk = app::Shot::make("Desk", show::SourceType::BrowserSource, solo);
    auto elsewhere = app::Shot::make("Old room", show::SourceType::BrowserSource,
                                     vdo_ninja::solo_link("Old_0101_abcdef", {"g1", "Ann"}, std::nullopt));
    app.show().add_shot(0, desk);
    app.show().add_shot(0, elsewhere);
    app.show().put_in_preview(0, desk.id);
    EXPECT_EQ(entries(), (std::vector<std::string>{"Desk G1 row 0 1", "Bea Live 1 stage 0", "Bea 2 Live 1 stage 0"}));
}

// The guest's group on Program, as a TAKE leaves the stagings.
void put_on_program(App& app, const app::ShotId& id) {
    auto& show = app.show();
    const auto* group = show.group_by_id(id);
    ASSERT_NE(group, nullptr);
    for (const auto& pick : app::layout_group_picks(show, *group))
        if (pick.shot) show.put_on_program(pick.row, pick.shot);
    app.staging().adopt_row_group(app::group_custom_number(show, *group), id, false, true);
}

TEST(LiveStageOnFakeObs, AGuestTakenOutOnAirLeavesAtTheNextTakeAndTheirGroupWaitsUntilOffAir) {
    test_support::AppOnFakeObs rig;
    int item = 100;
    rig.server.on("GetSceneItemList", [](const Json&) { return FakeReply::ok({{"sceneItems", Json::array()}}); });
    rig.server.on("CreateInput", [&item](const Json&) { return FakeReply::ok({{"inputUuid", "u"}, {"sceneItemId", item++}}); });
    settings::AppSettings settings;
    settings.vdo_ninja_room = "Sunday_Ser_0407_a1b2c3";
    settings.vdo_ninja_guests = {{"g1", "Ann"}, {"g2", "Bob"}};
    rig.start(settings);
    auto& app = rig.a();
    auto& show = app.show();

    const auto ann = app.guest_desk().put_guest_on_stage("g1");
    const auto bob = app.guest_desk().put_guest_on_stage("g2");
    ASSERT_TRUE(ann && bob);
    put_on_program(app, *ann);
    ASSERT_TRUE(app.staging().layout_group_on_program(*ann));
    std::set<std::size_t> on_air;
    for (std::size_t r = 0; r < show.program().rows.size(); ++r)
        if (show.program().rows[r]) on_air.insert(r);
    ASSERT_FALSE(on_air.empty());
    ASSERT_TRUE(app.staging().take_state().rows_not_carried.empty());

    app.guest_desk().out_of_lineup("g1");
    EXPECT_EQ(app.staging().take_state().rows_not_carried, on_air) << "off air at the next TAKE";
    EXPECT_TRUE(show.program().rows[*on_air.begin()]) << "nothing on air changes now";

    // Off the guest list: the group on air waits; Bob's group, off air, is looked at at once.
    app.guest_desk().forget_guest("g1");
    app.guest_desk().forget_guest("g2");
    app.guest_desk().recheck_live_guests_groups();
    EXPECT_EQ(app.guest_desk().room_life_made()->groups_to_recheck, std::set<app::ShotId>{*ann});
    show.restage_program(std::vector<app::StagingSlot>(show.program().rows.size()));  // Program shows none of it
    rig.frame();
    EXPECT_TRUE(app.guest_desk().room_life_made()->groups_to_recheck.empty()) << "looked at once off air";
}

}  // namespace
