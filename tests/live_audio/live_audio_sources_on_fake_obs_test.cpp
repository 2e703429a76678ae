// The "🔊 Live Audio Sources" window in frames of the real App, with a scripted obs-websocket
// server recording what the App really sends: which sources it lists, and the mutes and monitor
// types its Solo, Cue and Restore All send. A program of its own: the monitor-type lock is one per
// process, and an App another test tore down while a change waited for OBS would still hold it.
#include "app/show/edited_copies.h"
#include "app/audio/audio_desk.h"
#include "app/build/build_desk.h"
#include "app/onboarding/onboarding_desk.h"
#include "app/status_history.h"
#include "support/app_on_fake_obs.h"
#include "support/eventually.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using test_support::FakeReply;
constexpr const char* none = "OBS_MONITORING_TYPE_NONE";
constexpr const char* monitor_and_output = "OBS_MONITORING_TYPE_MONITOR_AND_OUTPUT";

// One sound shot per row, named by its row; Program and Preview hold the shots asked for.
struct LiveAudioRig {
    test_support::AppOnFakeObs rig;

    LiveAudioRig() {
        rig.server.on("SetInputMute", [](const nlohmann::json&) { return FakeReply::ok(); });
        rig.server.on("SetInputAudioMonitorType", [](const nlohmann::json&) { return FakeReply::ok(); });
        rig.start({});
    }
    // OBS's monitor type is set under a lock of the whole program, and an App torn down while a
    // change waits for OBS's answer never lets go of it: the next test's changes would wait
    // forever. One more change, refused, runs only after every earlier one let go, and reports
    // its refusal after letting go itself; no frame runs meanwhile, so nothing new is asked.
    ~LiveAudioRig() {
        if (show().layers.empty() || show().layers[0].shots.empty()) return;
        rig.server.on("SetInputAudioMonitorType", [](const nlohmann::json&) { return FakeReply::refused(600, "done"); });
        app().audio_desk().toggle_shot_mute(0, 0);
        EXPECT_TRUE(test_support::eventually([&] {
            rig.control->take_news();
            for (const auto& error : rig.control->errors)
                if (error.find("set audio monitor") != std::string::npos) return true;
            return false;
        }));
    }
    App& app() { return rig.a(); }
    app::ShowModel& show() { return app().show(); }
    const app::ui::Recorder& drawn() const { return rig.ui.drawn; }

    // Rows named after their shots; `program` and `preview` name the rows staged on each side.
    void stage(const std::vector<std::string>& names, const std::vector<std::size_t>& program,
               const std::vector<std::size_t>& preview) {
        std::vector<app::Layer> rows;
        for (const auto& name : names) {
            app::Layer row;
            row.name = name;
            row.shots.push_back(app::Shot::make(name + " sound", show::SourceType::Audio, "/media/" + name + ".wav"));
            rows.push_back(std::move(row));
        }
        show().set_layers(std::move(rows));
        for (auto r : program) show().put_on_program(r, shot(r).id);
        for (auto r : preview) show().put_in_preview(r, shot(r).id);
    }
    const app::Shot& shot(std::size_t row) { return show().layers[row].shots[0]; }
    template <class Change>
    void change_shot(std::size_t row, Change&& change) {
        app::edit_shot_copy(show(), row, 0, std::forward<Change>(change));
    }

    void open_and_draw(std::set<std::string> press = {}) {
        app().build().open_live_audio_sources();
        rig.ui.frame(app(), std::move(press));
    }
    std::vector<std::string> listed() const {
        std::vector<std::string> out;
        for (const auto& item : drawn().items)
            if (item.kind == "text" && (item.label.starts_with("Program · ") || item.label.starts_with("Preview · ")))
                out.push_back(item.label);
        return out;
    }

    // Waits for `n` requests of the type and answers the last value each input got.
    std::map<std::string, nlohmann::json> sent(const std::string& type, const std::string& field, std::size_t n) {
        EXPECT_TRUE(rig.server.wait_for_requests(n, std::chrono::seconds(10), type)) << type;
        std::map<std::string, nlohmann::json> out;
        for (const auto& request : rig.server.requests_of(type))
            out[request.data["inputName"].get<std::string>()] = request.data[field];
        return out;
    }
};

TEST(LiveAudioSourcesOnFakeObs, AListedSceneNeedsTwoSourcesSoundingAtOnce) {
    struct Case {
        const char* what;
        std::vector<std::size_t> program, preview;
        std::function<void(LiveAudioRig&)> adjust;
        std::vector<std::string> listed;
    };
    const std::vector<std::string> rows = {"Host", "Music", "Clip", "Guest", "Bed"};
    const std::vector<Case> cases = {
        {"one on Program, three in Preview: only Preview", {0}, {1, 2, 3}, {},
         {"Preview · Music: Music sound", "Preview · Clip: Clip sound", "Preview · Guest: Guest sound"}},
        {"one on each side: nothing", {0}, {1}, {}, {}},
        {"three on Program, one muted and one silent: one sounds, nothing", {0, 1, 2}, {},
         [](LiveAudioRig& r) {
             r.change_shot(1, [](app::Shot& s) { s.muted = true; });
             r.change_shot(2, [](app::Shot& s) { s.volume = 0; });
         },
         {}},
        {"the silent one raised: all three, the muted one marked", {0, 1, 2}, {},
         [](LiveAudioRig& r) { r.change_shot(1, [](app::Shot& s) { s.muted = true; }); },
         {"Program · Host: Host sound", "Program · Music: Music sound 🔇", "Program · Clip: Clip sound"}},
        {"both sides: Preview first", {0, 1}, {2, 3}, {},
         {"Preview · Clip: Clip sound", "Preview · Guest: Guest sound", "Program · Host: Host sound",
          "Program · Music: Music sound"}},
        {"an unnamed sound: named by its kind and place", {0, 1}, {}, [](LiveAudioRig& r) { r.change_shot(0, [](app::Shot& s) { s.name.clear(); }); },
         {"Program · Host: Audio 1", "Program · Music: Music sound"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LiveAudioRig r;
        r.stage(rows, c.program, c.preview);
        if (c.adjust) c.adjust(r);
        r.open_and_draw();
        EXPECT_TRUE(r.drawn().has("🔊 Live Audio Sources"));
        EXPECT_EQ(r.listed(), c.listed);
        EXPECT_TRUE(r.drawn().has("🔊 Restore All"));
    }
}

TEST(LiveAudioSourcesOnFakeObs, SoloOnProgramMutesTheOtherProgramSourcesInObsAndLeavesPreviewAlone) {
    LiveAudioRig r;
    r.stage({"Host", "Music", "Clip", "Guest", "Bed"}, {0, 1, 2}, {3, 4});
    r.open_and_draw();
    r.rig.server.clear_requests();
    r.open_and_draw({"🔇 Solo · Program · Music: Music sound"});

    const auto mutes = r.sent("SetInputMute", "inputMuted", 3);
    EXPECT_EQ(mutes, (std::map<std::string, nlohmann::json>{
                         {r.shot(0).input_name, true}, {r.shot(1).input_name, false}, {r.shot(2).input_name, true}}));
    EXPECT_TRUE(r.shot(0).muted);
    EXPECT_FALSE(r.shot(1).muted);
    EXPECT_TRUE(r.shot(2).muted);
    EXPECT_FALSE(r.shot(3).muted);
    EXPECT_FALSE(r.shot(4).muted);

    // Its scene stays listed, the soloed source's toggle lit, so the Solo can be seen and undone.
    r.open_and_draw();
    EXPECT_EQ(r.listed(), (std::vector<std::string>{"Preview · Guest: Guest sound", "Preview · Bed: Bed sound",
                                                    "Program · Host: Host sound 🔇", "Program · Music: Music sound",
                                                    "Program · Clip: Clip sound 🔇"}));
    const auto* solo = r.drawn().find("🔇 Solo · Program · Music: Music sound");
    ASSERT_NE(solo, nullptr);
    EXPECT_TRUE(solo->selected);
    EXPECT_FALSE(r.drawn().find("🔇 Solo · Preview · Guest: Guest sound")->selected);
}

TEST(LiveAudioSourcesOnFakeObs, CueOnAPreviewSourceSetsItsMarkButSendsNone) {
    LiveAudioRig r;
    r.stage({"Host", "Guest", "Bed"}, {0}, {1, 2});
    r.open_and_draw();
    r.rig.server.clear_requests();

    r.open_and_draw({"🎧 Cue · Preview · Guest: Guest sound"});
    const auto monitors = r.sent("SetInputAudioMonitorType", "monitorType", 2);
    EXPECT_EQ(monitors, (std::map<std::string, nlohmann::json>{{r.shot(1).input_name, none},
                                                               {r.shot(2).input_name, none}}));
    EXPECT_EQ(r.shot(1).audio_monitor, show::AudioMonitor::MonitorAndOutput);
    EXPECT_EQ(r.shot(2).audio_monitor, show::AudioMonitor::Off);
    EXPECT_EQ(r.shot(0).audio_monitor, show::AudioMonitor::MonitorAndOutput) << "Program is another scene";
    r.open_and_draw();
    EXPECT_TRUE(r.drawn().find("🎧 Cue · Preview · Guest: Guest sound")->selected);
}

TEST(LiveAudioSourcesOnFakeObs, CueOnProgramIsSentUnlessMutedOrTheMonitorPlaysPreview) {
    struct Case {
        const char* what;
        bool cued_muted;
        bool monitor_plays_preview;
        const char* sent;
    };
    for (const auto& c : {Case{"heard", false, false, monitor_and_output}, Case{"muted", true, false, none},
                          Case{"monitor on Preview", false, true, none}}) {
        SCOPED_TRACE(c.what);
        LiveAudioRig r;
        r.stage({"Host", "Music", "Clip"}, {0, 1, 2}, {});
        r.change_shot(0, [&](app::Shot& s) { s.muted = c.cued_muted; });
        r.show().set_monitoring_off(c.monitor_plays_preview);
        r.open_and_draw();
        r.rig.server.clear_requests();
        r.open_and_draw({"🎧 Cue · Program · Host: Host sound"});
        auto monitors = r.sent("SetInputAudioMonitorType", "monitorType", 3);
        EXPECT_EQ(monitors, (std::map<std::string, nlohmann::json>{
                                {r.shot(0).input_name, c.sent}, {r.shot(1).input_name, none}, {r.shot(2).input_name, none}}));
        EXPECT_EQ(r.shot(0).audio_monitor, show::AudioMonitor::MonitorAndOutput);
        EXPECT_EQ(r.shot(1).audio_monitor, show::AudioMonitor::Off);
    }
}

TEST(LiveAudioSourcesOnFakeObs, RestoreAllUnmutesEverySourceAndMonitorsProgramUnlessTheMonitorPlaysPreview) {
    for (const bool monitor_plays_preview : {false, true}) {
        SCOPED_TRACE(monitor_plays_preview ? "monitor on Preview" : "monitor on Program");
        LiveAudioRig r;
        r.stage({"Host", "Music", "Guest", "Bed"}, {0, 1}, {2, 3});
        r.show().set_monitoring_off(monitor_plays_preview);
        r.open_and_draw();
        r.open_and_draw({"🔇 Solo · Program · Host: Host sound", "🎧 Cue · Preview · Bed: Bed sound"});
        ASSERT_TRUE(r.shot(1).muted);
        ASSERT_TRUE(r.rig.server.wait_for_requests(2, std::chrono::seconds(10), "SetInputMute"));
        ASSERT_TRUE(r.rig.server.wait_for_requests(2, std::chrono::seconds(10), "SetInputAudioMonitorType"));
        r.rig.server.clear_requests();

        r.open_and_draw({"🔊 Restore All"});
        const auto mutes = r.sent("SetInputMute", "inputMuted", 4);
        const auto monitors = r.sent("SetInputAudioMonitorType", "monitorType", 4);
        const char* program = monitor_plays_preview ? none : monitor_and_output;
        for (std::size_t row = 0; row < 4; ++row) {
            EXPECT_FALSE(r.shot(row).muted);
            EXPECT_EQ(r.shot(row).audio_monitor, show::AudioMonitor::MonitorAndOutput);
            EXPECT_EQ(mutes.at(r.shot(row).input_name), false);
            EXPECT_EQ(monitors.at(r.shot(row).input_name), row < 2 ? program : none);
        }
    }
}

TEST(LiveAudioSourcesOnFakeObs, SoloedAwaySourcesThatGoOnAirSayTheyAreMutedAndRestoreAllReachesThem) {
    LiveAudioRig r;
    r.stage({"Host", "Music", "Guest", "Bed", "Clap"}, {0, 1}, {2, 3, 4});
    r.open_and_draw();
    // Soloed in Preview to hear Guest: Bed and Clap are muted for the broadcast.
    r.open_and_draw({"🔇 Solo · Preview · Guest: Guest sound"});
    ASSERT_TRUE(r.shot(3).muted);
    ASSERT_TRUE(r.shot(4).muted);
    ASSERT_TRUE(r.rig.server.wait_for_requests(3, std::chrono::seconds(10), "SetInputMute"));
    r.app().build().close_live_audio_sources();
    r.rig.ui.frame(r.app());
    EXPECT_TRUE(r.app().status().history.empty() || r.app().status().history.back().text.find("on air muted") == std::string::npos)
        << "nothing is on air muted yet";

    // The TAKE puts Preview on air in place of Host and Music; Bed and Clap are still muted.
    auto& show = r.show();
    show.restage_program({std::nullopt, std::nullopt, r.shot(2).id, r.shot(3).id, r.shot(4).id});
    show.restage_preview(std::vector<app::StagingSlot>(5));
    r.rig.ui.frame(r.app());
    EXPECT_TRUE(app_test::status_said(r.app(),
                                      "\"Bed sound\", \"Clap sound\" are on air muted: a Solo in Live Audio Sources muted "
                                      "them. \"🔊 Restore All\" there unmutes them.",
                                      true));

    // The window still lists Program, though only one of its sources sounds.
    r.rig.server.clear_requests();
    r.open_and_draw();
    EXPECT_EQ(r.listed(), (std::vector<std::string>{"Program · Guest: Guest sound", "Program · Bed: Bed sound 🔇",
                                                    "Program · Clap: Clap sound 🔇"}));
    r.open_and_draw({"🔊 Restore All"});
    EXPECT_FALSE(r.shot(3).muted);
    EXPECT_FALSE(r.shot(4).muted);
    const auto mutes = r.sent("SetInputMute", "inputMuted", 3);
    EXPECT_EQ(mutes.at(r.shot(3).input_name), false);
    EXPECT_EQ(mutes.at(r.shot(4).input_name), false);
}

TEST(LiveAudioSourcesOnFakeObs, RestoreAllUnmutesASoloedAwaySourceThatLeftItsScene) {
    LiveAudioRig r;
    r.stage({"Host", "Music", "Guest"}, {0, 1}, {});
    r.open_and_draw();
    r.open_and_draw({"🔇 Solo · Program · Host: Host sound"});
    ASSERT_TRUE(r.shot(1).muted);
    ASSERT_TRUE(r.rig.server.wait_for_requests(2, std::chrono::seconds(10), "SetInputMute"));
    // Music leaves Program; Guest joins, so Program is listed with two sources again.
    r.show().put_on_program(1, std::nullopt);
    r.show().put_on_program(2, r.shot(2).id);
    r.open_and_draw();
    EXPECT_EQ(r.listed(), (std::vector<std::string>{"Program · Host: Host sound", "Program · Guest: Guest sound"}));
    r.rig.server.clear_requests();
    r.open_and_draw({"🔊 Restore All"});
    EXPECT_FALSE(r.shot(1).muted) << "not left muted for its next time on air";
    EXPECT_EQ(r.sent("SetInputMute", "inputMuted", 3).at(r.shot(1).input_name), false);
}

TEST(LiveAudioSourcesOnFakeObs, TheRowsConflictBadgeOpensTheWindow) {
    LiveAudioRig r;
    r.stage({"Host", "Music"}, {0, 1}, {});
    // The rows with their tiles: Show's "🔨 Build" side tab, offered on a tour's own screens (Build
    // makes picture rows in the cue's card).
    r.app().build().set_build_mode(false);
    r.app().onboarding_desk().start_tour({show::Step{.id = "library", .area = "library"}});
    r.rig.ui.frame(r.app());
    r.rig.ui.frame(r.app(), {"🔨 Build"});
    r.rig.ui.frame(r.app());
    EXPECT_FALSE(r.drawn().has("🔊 Live Audio Sources"));
    r.rig.ui.frame(r.app(), {"🔊##conflict_badge"});
    r.rig.ui.frame(r.app());
    EXPECT_TRUE(r.drawn().has("🔊 Live Audio Sources"));
    EXPECT_EQ(r.listed(), (std::vector<std::string>{"Program · Host: Host sound", "Program · Music: Music sound"}));
}

}  // namespace
