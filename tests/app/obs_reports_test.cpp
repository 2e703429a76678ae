// What OBS work reports reaches the window through the real OBS control and the frame's event
// pump: the status line's texts, said once where OBS repeats itself, and OBS's live outputs,
// which the close dialog warns about. An OBS crash offers OBS's own log folder beside its message,
// an error stays until its "✕" dismisses it, and then the mode's hint shows.
#include "app/guests/guest_desk.h"
#include "app/going_live/on_air_banner.h"
#include "app/guests/room_life.h"
#include "app/texts.h"
#include "fakes.h"
#include "intake_rig.h"
#include "obs/obs_handle.h"
#include "vdo_ninja/links.h"

#include <gtest/gtest.h>
#include <fmt/format.h>
#include <imgui.h>

namespace {

using namespace app_test;
namespace ui_event = obs::ui_event;

// An App on the real OBS control, not connected: reports are sent on its handle's channel, as
// the handle's tasks send them.
struct OnObsLink {
    Calls calls = std::make_shared<std::vector<std::string>>();
    FakeShowFiles* show = nullptr;
    obs::ObsHandle* handle = nullptr;
    test_support::TempDir folder;
    MemoryKeyring keyring;
    settings::SettingsFile settings_file{folder.path() / "settings.json", keyring};
    FakeHost host;
    Headless ui;
    std::unique_ptr<App> app;

    OnObsLink() {
        auto link = app::obs_link();
        handle = link->handle();
        FakeServices faked(calls, std::move(link), std::make_unique<FakePrivateObs>(calls), settings_file);
        show = faked.show;
        app = std::make_unique<App>(std::vector<std::string>{}, std::move(faked.services));
        app->set_host(&host);
        ui.frame(*app);
    }

    // The status entries the report added, oldest first.
    std::vector<std::pair<std::string, bool>> said(obs::UiEvent event) {
        const auto before = app->status().history.size();
        handle->events().send(std::move(event));
        ui.frame(*app);
        std::vector<std::pair<std::string, bool>> out;
        const auto& history = app->status().history;
        for (auto i = before; i < history.size(); ++i) out.emplace_back(history[i].text, history[i].is_error);
        return out;
    }
};

using Said = std::vector<std::pair<std::string, bool>>;

TEST(ObsReports, EachReportSaysItsTextOnTheStatusLine) {
    struct Case {
        obs::UiEvent event;
        std::string text;
        bool error;
    } cases[] = {
        {ui_event::Error{"set volume: no such input"}, "OBS error: set volume: no such input", true},
        {ui_event::Status{"Fixed the scenes."}, "Fixed the scenes.", false},
        {ui_event::ObsCrashNotice{"OBS crashed last time."}, "OBS crashed last time.", true},
        {ui_event::SceneCollectionChanged{"Mine"},
         "OBS's active scene collection changed to 'Mine' — Korvane's scenes aren't set up here. Reconnect to "
         "continue.",
         true},
        {ui_event::BrowserProbeResult{0, "pages draw"}, "✓ Browser render test: pages draw", false},
        {ui_event::BrowserProbeResult{1, "blank"}, "✗ Browser render test: blank", false},
        {ui_event::BrowserProbeResult{2, "no answer"}, "… Browser render test: no answer", false},
        {ui_event::WindowList{},
         "OBS reported no capturable windows. Under Wayland OBS can't list windows itself: capture through the "
         "desktop's screen-sharing portal (OBS's \"Screen Capture (PipeWire)\") instead.",
         false},
        {ui_event::DisplayList{},
         "OBS reported no capturable displays. Korvane's own display picker stays greyed out; OBS's own picker still "
         "works.",
         false},
        {ui_event::PluginOutputStarted{"portrait", std::nullopt}, "Portrait stream started.", false},
        {ui_event::PluginOutputStarted{"portrait", "no encoder"}, "The portrait stream didn't start: no encoder", true},
        {ui_event::PluginOutputStarted{"Twitch", "refused"}, "Twitch didn't start: refused", true},
        {ui_event::VideoFeedResult{"no shared memory"}, "The Preview/Program monitor feed couldn't start: no shared memory",
         true},
        {ui_event::MonoResult{"Mic", std::nullopt, "no answer"}, "Couldn't read or set Mono on \"Mic\": no answer.",
         false},
        {ui_event::CompanionPluginMissing{true},
         "Companion Plugin isn't active in OBS — check OBS's Tools > Plugin Manager, make sure \"korvane-companion\" "
         "is enabled, then restart OBS.",
         true},
        {ui_event::PluginRequestFailed{"mono", "busy"}, "Companion Plugin couldn't complete \"mono\": busy", true},
        {ui_event::MoveCoverReady{false},
         "The graphic that covers a PTZ camera's move couldn't be put in OBS: TAKE moves the camera on air.", true},
        {ui_event::ReplaySaved{"/videos/replay.mkv"}, "Replay saved: /videos/replay.mkv", false},
        {ui_event::RecordingStopped{"/videos/show.mkv"}, "Recording saved: /videos/show.mkv", false},
    };
    OnObsLink rig;
    for (auto& c : cases) {
        const std::string name = obs::ui_event_name(c.event);
        EXPECT_EQ(rig.said(std::move(c.event)), (Said{{c.text, c.error}})) << name;
    }
}

TEST(ObsReports, ReportsThatSayNothingAndRepeatsSaidOnce) {
    OnObsLink rig;
    ui_event::WindowList windows;
    windows.windows.push_back({"Notes", nlohmann::json("0x2a")});
    EXPECT_EQ(rig.said(windows), Said{});
    ui_event::DisplayList displays;
    displays.displays.push_back({"Screen 0", nlohmann::json(0)});
    EXPECT_EQ(rig.said(displays), Said{});
    EXPECT_EQ(rig.said(ui_event::PluginOutputStarted{"Twitch", std::nullopt}), Said{});
    EXPECT_EQ(rig.said(ui_event::MonoResult{"Mic", true, std::nullopt}), Said{});
    EXPECT_EQ(rig.said(ui_event::MoveCoverReady{true}), Said{});
    EXPECT_EQ(rig.said(ui_event::Log{"only for the log"}), Said{});

    // Each distinct refusal once.
    EXPECT_EQ(rig.said(ui_event::PluginRequestFailed{"mono", "busy"}).size(), 1u);
    EXPECT_EQ(rig.said(ui_event::PluginRequestFailed{"mono", "busy"}), Said{});
    EXPECT_EQ(rig.said(ui_event::PluginRequestFailed{"mono", "gone"}).size(), 1u);

    // The feed's failure once until it starts again.
    EXPECT_EQ(rig.said(ui_event::VideoFeedResult{"no memory"}).size(), 1u);
    EXPECT_EQ(rig.said(ui_event::VideoFeedResult{"no memory"}), Said{});
    EXPECT_EQ(rig.said(ui_event::VideoFeedResult{std::nullopt}), Said{});
    EXPECT_EQ(rig.said(ui_event::VideoFeedResult{"no memory"}).size(), 1u);

    // A browser render pass once until something else was said; failures each time.
    EXPECT_EQ(rig.said(ui_event::BrowserProbeResult{0, "pages draw"}).size(), 1u);
    EXPECT_EQ(rig.said(ui_event::BrowserProbeResult{0, "pages draw"}), Said{});
    EXPECT_EQ(rig.said(ui_event::BrowserProbeResult{1, "blank"}).size(), 1u);
    EXPECT_EQ(rig.said(ui_event::BrowserProbeResult{1, "blank"}).size(), 1u);
    EXPECT_EQ(rig.said(ui_event::BrowserProbeResult{0, "pages draw"}).size(), 1u);

    // A missing plugin once while it stays missing.
    EXPECT_EQ(rig.said(ui_event::CompanionPluginMissing{true}).size(), 1u);
    EXPECT_EQ(rig.said(ui_event::CompanionPluginMissing{true}), Said{});
    EXPECT_EQ(rig.said(ui_event::CompanionPluginMissing{false}), Said{});
    EXPECT_EQ(rig.said(ui_event::CompanionPluginMissing{true}).size(), 1u);
}

// OBS's stream, recording and 9:16 output as OBS reports them: the close dialog warns while OBS
// is live and stops warning once it is not. Unsaved changes open the dialog: without a
// connection the guest room alone asks nothing.
TEST(ObsReports, OutputStatesReachTheCloseDialog) {
    OnObsLink rig;
    const auto& view = rig.app->obs_connection_desk().obs_view();
    // A running room, whose lists are asked of a port here that nobody answers.
    (void)vdo_ninja::set_guest_service_origin("http://127.0.0.1:9");
    rig.app->edit_settings().vdo_ninja_room = "Show_0101_abcdef";
    rig.app->edit_settings().vdo_ninja_api_id = "k1";
    rig.app->edit_settings().vdo_ninja_waiting_api_id = "k2";
    rig.app->guest_desk().start_guest_room();
    rig.show->unsaved = true;
    auto dialog_warns = [&] {
        EXPECT_FALSE(rig.app->on_close_requested());
        rig.ui.frame(*rig.app);
        bool warns = rig.ui.drawn.has(app::texts::close_live_line);
        rig.ui.frame(*rig.app, {app::texts::cancel});
        return warns;
    };

    rig.said(ui_event::RecordStatus{true, false});
    EXPECT_TRUE(view.recording);
    EXPECT_TRUE(dialog_warns());
    rig.said(ui_event::RecordStatus{true, true});
    EXPECT_TRUE(view.recording) << "a paused recording still has its file open";
    rig.said(ui_event::RecordStatus{false, false});
    EXPECT_FALSE(view.recording);
    EXPECT_FALSE(dialog_warns());

    ui_event::StreamStatus reconnecting;
    reconnecting.reconnecting = true;
    rig.said(reconnecting);
    EXPECT_TRUE(view.streaming);
    EXPECT_TRUE(dialog_warns());
    rig.said(ui_event::StreamStatus{});
    EXPECT_FALSE(view.streaming);

    ui_event::OutputStatus portrait;
    portrait.name = "portrait";
    portrait.active = true;
    rig.said(portrait);
    EXPECT_TRUE(view.portrait_live);
    rig.said(ui_event::PluginOutputStarted{"portrait", "no encoder"});
    EXPECT_FALSE(view.portrait_live);
}

// The status message at the end of the on-air banner.
TEST(StatusMessageFrame, AnOBSCrashOffersItsLogFolderAndTheCrossDismissesTheError) {
    IntakeRig rig;
    rig.ui.frame(*rig.app);
    EXPECT_EQ(rig.ui.drawn.find("Show Log", "button"), nullptr) << "no crash, no log to show";
    rig.report(obs::ui_event::ObsCrashNotice{"OBS crashed last time."});
    rig.ui.frame(*rig.app);
    const auto* log = rig.ui.drawn.find("Show Log", "button");
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->hover.ends_with("obs-studio/logs")) << log->hover;
    const auto* cross = rig.ui.drawn.find("✕", "button");
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->hover, "Dismiss");
    EXPECT_TRUE(rig.ui.drawn.has("OBS crashed last time."));

    rig.clock += std::chrono::minutes(5);
    rig.ui.frame(*rig.app);
    EXPECT_TRUE(rig.ui.drawn.has("OBS crashed last time.")) << "an error stays until dismissed";
    rig.ui.frame(*rig.app, {"✕"});
    rig.ui.frame(*rig.app);
    EXPECT_TRUE(rig.app->status().history.back().dismissed);
    EXPECT_FALSE(rig.ui.drawn.has("OBS crashed last time."));
    EXPECT_TRUE(rig.ui.drawn.has(
        "Click a cue to put it in Preview, TAKE to put it on air. A cue with ⚠ to connect opens what it needs."));
}

// A message longer than the row goes on over more lines inside the window, so how to get OBS
// back reads whole without a hover; the panels above make room for it.
TEST(StatusMessageFrame, ALongMessageWrapsInsideTheWindow) {
    IntakeRig rig;
    const std::string said =
        "OBS keeps crashing on startup. Korvane has stopped restarting it so you can look at the crash — Help > Show "
        "OBS Crash Log. Quit and start Korvane again once you have looked, and it starts OBS afresh.";
    rig.app->set_status(said, true);
    rig.ui.frame(*rig.app);
    rig.ui.frame(*rig.app);
    const auto* line = rig.ui.drawn.find(said, "text");
    ASSERT_NE(line, nullptr);
    EXPECT_LE(line->box.max_x, ImGui::GetIO().DisplaySize.x) << "the message runs past the window's edge";
    EXPECT_GT(line->box.max_y - line->box.min_y, 1.5f * ImGui::GetTextLineHeight()) << "the message stayed on one line";
    EXPECT_LE(line->box.max_y, ImGui::GetIO().DisplaySize.y) << "the message runs below the window";
}

// A message too long for the row's three lines ends its third in "…" where the row stops, rather
// than a fourth line cut through by the row's edge; its hover still reads whole.
TEST(StatusMessageFrame, AMessageLongerThanThreeLinesEndsInAnEllipsis) {
    IntakeRig rig;
    std::string said;
    for (int i = 0; i < 12; ++i) said += "The pages play no sound: no PulseAudio-compatible sound server answers. ";
    said += "The end.";
    rig.app->set_status(said, true);
    rig.ui.frame(*rig.app);
    rig.ui.frame(*rig.app);
    const app::ui::DrawnItem* line = nullptr;
    for (const auto& item : rig.ui.drawn.items)
        if (item.kind == "text" && item.hover.starts_with(said)) line = &item;
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->label.ends_with("…")) << line->label;
    EXPECT_LE(line->box.max_y - line->box.min_y, 3 * ImGui::GetTextLineHeightWithSpacing())
        << "the message takes more than the row's three lines";
    EXPECT_LE(line->box.max_y, ImGui::GetIO().DisplaySize.y) << "the message runs below the window";
}


// A status bar that leaves the message too little room beside it (a narrow column, or more
// indicators, as a busy OBS's load reading adds) goes on a line of its own under the message,
// which then reads whole on lines of the row's width instead of shrinking to an ellipsis.
TEST(StatusMessageFrame, AStatusBarThatLeavesTheMessageNoRoomGoesUnderIt) {
    settings::AppSettings settings;
    settings.midi_enabled = true;
    IntakeRig rig(settings);
    rig.app->build().set_build_mode(false);
    // OBS falling behind, as on a busy machine: the status bar says so at its end.
    for (int i = 0; i < 2; ++i) {
        rig.report(obs::ui_event::ObsStatsSample{nlohmann::json{{"cpuUsage", 11.0}, {"activeFps", 7.0},
                                                                {"renderSkippedFrames", 100 * i}, {"renderTotalFrames", 1000 * i},
                                                                {"outputSkippedFrames", 0}, {"outputTotalFrames", 0}}});
        rig.clock += std::chrono::seconds(30);
    }
    const std::string said = "Recording saved: ~/Videos/Korvane Media/Road Show II/Recordings/2027-01-02 16-10-09.mkv";
    rig.app->set_status(said, false);
    for (int i = 0; i < 3; ++i) rig.ui.frame(*rig.app);
    std::string row;
    for (const auto& item : rig.ui.drawn.items)
        if (item.box.min_y > 840)
            row += fmt::format("\n  {} [{}] {:.0f},{:.0f} to {:.0f},{:.0f}", item.label, item.kind, item.box.min_x,
                               item.box.min_y, item.box.max_x, item.box.max_y);
    const auto* line = rig.ui.drawn.find(said, "text");
    ASSERT_NE(line, nullptr) << "the message doesn't read whole:" << row;
    const auto* bar = rig.ui.drawn.find("⚠ OBS: 11% CPU · 7 FPS · GPU behind", "indicator");
    ASSERT_NE(bar, nullptr) << row;
    EXPECT_GE(bar->box.min_y, line->box.max_y) << "the status bar isn't under the message:" << row;
    EXPECT_LE(bar->box.max_y, ImGui::GetIO().DisplaySize.y) << "the status bar runs below the window:" << row;
    EXPECT_GE(line->box.max_x - line->box.min_x, app::status_message_ems * ImGui::GetFontSize()) << row;
}

}  // namespace
