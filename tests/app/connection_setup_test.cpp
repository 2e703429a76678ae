// What a new connection sets up beyond the show's shots: Korvane takes the focus back from the OBS
// it started, the operator's own OBS profile and scene collection are kept, the hidden guest
// pages are made ready in OBS, and an empty first row opens its new shot.
#include "fakes.h"
#include "headless.h"
#include "intake_rig.h"
#include "scripted_obs.h"
#include "status_history.h"

#include "app/show/recovery_snapshot.h"
#include "platform/files.h"
#include "private_obs/watchdog.h"
#include "support/eventually.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace app_test;
using Json = nlohmann::json;
using test_support::FakeReply;

}  // namespace

TEST(ConnectionSetup, KorvaneTakesTheFocusBackOnlyWhenItHadItAsTheAttemptBegan) {
    for (const bool had_focus : {true, false}) {
        Headless ui;
        Rig rig;
        rig.host.is_focused = had_focus;
        ui.frame(*rig.app);
        rig.app->obs_connection_desk().connect_obs();
        rig.host.is_focused = false;  // OBS came up in front while it started
        rig.obs->news.push_back(app::obs_news::Connected{});
        ui.frame(*rig.app);
        EXPECT_EQ(rig.host.focus_requests, had_focus ? 1 : 0) << had_focus;
        // A later connection that no attempt of the window began leaves the focus alone.
        rig.obs->news.push_back(app::obs_news::Connected{});
        ui.frame(*rig.app);
        EXPECT_EQ(rig.host.focus_requests, had_focus ? 1 : 0) << had_focus;
    }
}

TEST(ConnectionSetup, TheOperatorsOwnObsProfileAndSceneCollectionAreKept) {
    IntakeRig rig;
    // Neither name: nothing to keep, nothing saved.
    const auto file = rig.folder.path() / "settings.json";
    const auto before = files::read(file);
    rig.report(obs::ui_event::PreviousObsSetup{});
    EXPECT_EQ(files::read(file), before);
    rig.report(obs::ui_event::PreviousObsSetup{"Streaming", std::nullopt});
    auto saved = rig.settings_file.load();
    EXPECT_EQ(saved.obs_user_profile, "Streaming");
    EXPECT_EQ(saved.obs_user_scene_collection, std::nullopt);
    // Only the name that came is changed.
    rig.report(obs::ui_event::PreviousObsSetup{std::nullopt, "Podcast"});
    saved = rig.settings_file.load();
    EXPECT_EQ(saved.obs_user_profile, "Streaming");
    EXPECT_EQ(saved.obs_user_scene_collection, "Podcast");
}

TEST(ConnectionSetup, TheGreenRoomAndTheLiveGuestsTilesAreMadeReadyAndThoseThereKeptAsTheyAre) {
    ScriptedAppRig rig;
    rig.server.on("CreateInput", [](const Json& data) {
        if (data.value("inputName", "") == "__korvane_live_guest_2")
            return FakeReply::refused(601, "A source already exists by that input name.");
        return FakeReply::ok({{"inputUuid", "x"}, {"sceneItemId", 1}});
    });
    rig.server.on("SetInputMute", [](const Json&) { return FakeReply::ok(); });
    rig.start();
    auto pages = [&] {
        std::vector<Json> made;
        for (const auto& r : rig.server.requests_of("CreateInput"))
            if (r.data.value("inputName", "").starts_with("__korvane_")) made.push_back(r.data);
        return made;
    };
    ASSERT_TRUE(test_support::eventually([&] { return pages().size() == 5; }));
    std::vector<std::string> names;
    for (const auto& page : pages()) {
        names.push_back(page["inputName"]);
        EXPECT_EQ(page["sceneName"], "Korvane Required");
        EXPECT_EQ(page["inputKind"], "browser_source");
        EXPECT_EQ(page["inputSettings"]["url"], "about:blank");
        EXPECT_EQ(page["sceneItemEnabled"], false);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"__korvane_green_room", "__korvane_live_guest_1", "__korvane_live_guest_2",
                                               "__korvane_live_guest_3", "__korvane_live_guest_4"}));
    // The new pages are muted; the one OBS had keeps its page and its sound.
    auto muted = [&] {
        std::vector<std::string> inputs;
        for (const auto& r : rig.server.requests_of("SetInputMute"))
            if (r.data.value("inputName", "").starts_with("__korvane_") && r.data.value("inputMuted", false))
                inputs.push_back(r.data["inputName"]);
        return inputs;
    };
    ASSERT_TRUE(test_support::eventually([&] { return muted().size() == 4; }));
    const auto muted_pages = muted();
    EXPECT_EQ(std::count(muted_pages.begin(), muted_pages.end(), "__korvane_live_guest_2"), 0);
    for (const auto& r : rig.server.requests_of("SetInputSettings"))
        EXPECT_NE(r.data.value("inputName", ""), "__korvane_live_guest_2");
    for (int i = 0; i < 5; ++i) rig.ui.frame(*rig.app);
    for (const auto& entry : rig.app->status().history)
        EXPECT_EQ(entry.text.find("hidden page"), std::string::npos) << entry.text;
}

TEST(ConnectionSetup, AnEmptyFirstRowOpensItsNewShotAtTheFirstConnection) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        bool row_has_shot;
        bool opens;
    };
    for (const auto& c : std::vector<Case>{{"no start screen", {"--recovered-from-crash"}, false, true},
                                           {"the start screen is open", {}, false, false},
                                           {"the first row holds a shot", {"--recovered-from-crash"}, true, false}}) {
        app::RecoverySnapshot::remove();
        Headless ui;
        Rig rig(std::nullopt, c.args);
        if (c.row_has_shot) {
            auto rows = rig.app->show().layers;
            rows.front().shots.push_back(app::Shot::make("Logo", show::SourceType::Image, "/logo.png"));
            rig.app->show().set_layers(std::move(rows));
        }
        ui.frame(*rig.app);
        rig.connect_now();
        ui.frame(*rig.app);
        const auto& draft = rig.app->show().shot_draft();
        EXPECT_EQ(draft.has_value(), c.opens) << c.what;
        if (draft && c.opens) {
            EXPECT_EQ(draft->row, 0u);
            EXPECT_TRUE(draft->shot.name.empty());
        }
        // Only the first connection of a run does it.
        rig.app->show().drop_draft();
        rig.connect_now();
        ui.frame(*rig.app);
        EXPECT_FALSE(rig.app->show().shot_draft()) << c.what;
    }
}

// A dialog of Korvane's OBS, kept out of sight, says on the status line what it said (its title),
// in red, and where to see it.
TEST(ConnectionSetup, WhatObsOwnHiddenDialogsSaidReachesTheStatusLine) {
    Headless ui;
    Rig rig;
    private_obs::take_hidden_dialogs();
    private_obs::note_hidden_dialog("Failed to connect");
    ui.frame(*rig.app);
    EXPECT_TRUE(status_said(*rig.app,
                            "Korvane's OBS said \u201cFailed to connect\u201d in a window of its own, kept out of sight "
                            "(\U0001F5A5 Show OBS shows it).",
                            true));
    EXPECT_TRUE(private_obs::take_hidden_dialogs().empty());
}
