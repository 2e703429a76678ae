// The open show's checks in the Pre-show window on frames of the real App: the chip sums them up,
// the box lists the issues until the chip opens it to every row, and opening a show reports its
// unlevelled sound.
#include "app/onboarding/onboarding_desk.h"
#include "app/show/edited_copies.h"
#include "fakes.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/show_files/show_file_desk.h"
#include "status_history.h"

#include "app/onboarding/preshow_checks_box.h"
#include "app/onboarding/preflight_rules.h"
#include "app/ui/menu_bar_rules.h"
#include "platform/files.h"
#include "show_format/show_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

namespace {

using namespace app_test;
namespace fs = std::filesystem;

struct PreshowOpen {
    Headless ui;
    test_support::TempDir root;
    Rig rig{[&] {
        settings::AppSettings s;
        s.bulk_media_folder = (root.path() / "bulk").string();
        s.media_folder = (root.path() / "media").string();
        return s;
    }()};
    PreshowOpen() {
        ui.frame(*rig.app);
        rig.connect_now();
        // The local-network check sends its NDI feed on a thread of its own: its answer is waited
        // for, as one landing between two frames would change the chip the test reads and clicks.
        EXPECT_TRUE(ui.frames_until(*rig.app, [&] { return !network_still_checking(); }, std::chrono::seconds(60)))
            << "the local-network check never answered";
        rig.app->main_windows_desk().close_start_screen();
        rig.app->main_windows_desk().open_preshow();
    }
    App& app() { return *rig.app; }
    bool network_still_checking() const {
        const auto rows = rig.app->onboarding_desk().quick_status_checks();
        return std::any_of(rows.begin(), rows.end(), [](const app::StatusCheck& row) {
            return row.title == "Local network" && std::holds_alternative<app::check_state::Checking>(row.state);
        });
    }
    void frame(std::set<std::string> press = {}) { ui.frame(*rig.app, std::move(press)); }
    const app::Shot& add(const std::string& name, show::SourceType kind, const std::string& source) {
        app().show().add_shot(0, app::Shot::make(name, kind, source));
        return app().show().layers.front().shots.back();
    }
    // The chip over the show's own issues: the fake OBS's machine warns of a few things too, and
    // the chip counts those as the header light does.
    // The chip for the show's own issues, of which `failed` failed: things to fix count only the
    // failed checks, as the Start card does; warnings count the machine's too.
    std::string chip(std::size_t show_issues, std::size_t failed = 0) {
        const auto machine = app::bar_counts(app().onboarding_desk().quick_status_checks());
        const auto n = failed > 0 ? failed + machine.failed : show_issues + machine.warnings;
        return fmt::format("{} {}{}", n, failed > 0 ? "thing" : "warning", n == 1 ? "" : "s") +
               (failed > 0 ? " to fix" : "");
    }
    // The row as drawn: the text beside its title, and its tooltip.
    std::pair<std::string, std::string> row(const std::string& title) const {
        const auto* item = ui.drawn.find(title, "text");
        return item ? std::pair{item->value, item->hover} : std::pair{std::string("absent"), std::string()};
    }
};

}  // namespace

TEST(PreshowChecksWindow, TheChipShowsTheIssuesAndOpensToEveryRow) {
    PreshowOpen p;
    p.frame();
    EXPECT_TRUE(p.ui.drawn.find(p.chip(0), "button")) << "an empty show: the machine's warnings alone";
    EXPECT_FALSE(p.ui.drawn.has("THIS SHOW")) << "no issue of the show's: its part of the box stays away while it is closed";
    EXPECT_FALSE(p.ui.drawn.has("This show's own checks are not available in this build yet."));

    const auto desk = p.add("Desk", show::SourceType::Audio, "mic-a").id;
    app::edit_shot_copy(p.app().show(), desk, [](app::Shot& s) { s.audio_capture_mode = show::AudioCaptureMode::MicInput; });
    p.app().show().take_device_list(obs::InputRole::Microphone, {});
    const auto clip = p.add("Clip", show::SourceType::Video, "/m/clip.mp4").id;
    app::edit_shot_copy(p.app().show(), clip, [](app::Shot& s) { s.audio_monitor = show::AudioMonitor::MonitorOnly; });
    p.app().show().put_on_program(0, clip);
    p.frame();
    const auto chip_text = p.chip(3);
    const auto* chip = p.ui.drawn.find(chip_text, "button");
    ASSERT_TRUE(chip) << "microphone, levels and routing";
    EXPECT_EQ(chip->hover, "Click to see what was checked: this show's own checks, and the machine's that need seeing to "
                           "(all of the machine's are in the header light and on the Start screen).");
    EXPECT_TRUE(p.ui.drawn.has("THIS SHOW"));
    EXPECT_EQ(p.row("Microphones connected"),
              (std::pair<std::string, std::string>{"1 not connected · Desk",
                                                   "OBS doesn't list this microphone now, so it records and streams "
                                                   "no sound. Plug it in, or pick it again in the shot's 🔊 tab."}));
    EXPECT_EQ(p.row("On-air audio reaches the stream").first, "Not on the stream · Monitor Only");
    EXPECT_EQ(p.row("Media files resolve").first, "absent") << "a passed row waits for the box to open";
    EXPECT_TRUE(p.ui.drawn.find("🎚 Level the show's sound…", "button"));

    p.frame({chip_text});
    p.frame();
    EXPECT_TRUE(p.app().main_windows_desk().windows().preshow_checks_expanded);
    EXPECT_EQ(p.row("Media files resolve").first, "1 file");
    EXPECT_EQ(p.row("Program Out and Preview Out are up").first, "Program 0 dB · Preview 0 dB");
    const auto* open_chip = p.ui.drawn.find(chip_text, "button");
    ASSERT_TRUE(open_chip) << "the chip keeps its count as it opens";
    EXPECT_EQ(open_chip->hover, "Click to collapse");

    p.frame({"🎚 Level the show's sound…"});
    p.frame();
    EXPECT_TRUE(p.ui.drawn.find("Level the show's sound", "window"));
}

// A file renamed away while the show is open: the window looks again and names it; put back,
// the show is ready again.
TEST(PreshowChecksWindow, AFileRenamedAwayIsNamedInsteadOfReady) {
    PreshowOpen p;
    const auto clip = p.root.path() / "media" / "intro.mov";
    test_support::write_file(clip, "clip");
    p.add("Intro", show::SourceType::Video, clip.string());
    p.frame();
    ASSERT_TRUE(p.ui.drawn.find(p.chip(0), "button"));

    fs::rename(clip, p.root.path() / "media" / "intro-old.mov");
    p.rig.clock += std::chrono::seconds(1);
    p.frame();
    EXPECT_TRUE(p.ui.drawn.find(p.chip(1, 1), "button")) << "the file went after the show was opened";
    EXPECT_EQ(p.row("Media files resolve"),
              (std::pair<std::string, std::string>{"1 missing · intro.mov",
                                                   "1 shot points at a file that isn't here: Intro (" + clip.string() +
                                                       "). Put the file back, or pick it again in the shot."}));

    fs::rename(p.root.path() / "media" / "intro-old.mov", clip);
    p.rig.clock += std::chrono::seconds(1);
    p.frame();
    EXPECT_TRUE(p.ui.drawn.find(p.chip(0), "button")) << "the file is back";
}

TEST(PreshowChecksWindow, OpeningAShowSaysItsSoundIsNotLevelledAndTheWindowCountsTheProblems) {
    PreshowOpen p;
    show::ProjectFile document;
    document.version = 1;
    document.layers.emplace_back();
    show::ShotSpec desk;
    desk.name = "Desk";
    desk.source_type = show::SourceType::Audio;
    desk.source_ref = "mic-a";
    desk.audio_capture_mode = show::AudioCaptureMode::MicInput;
    show::ShotSpec gone;
    gone.name = "Gone";
    gone.source_type = show::SourceType::Video;
    gone.source_ref = "/nowhere/gone.mov";
    document.layers[0].shots = {desk, gone};
    show_format::ShowFormat record;
    record.name = "Gig";
    record.content = document.to_value();
    const auto file = p.root.path() / "bulk" / "Shows" / "Gig.json";
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(show_format::save(record, file));

    p.app().show_file_desk().open_show_checked(file);
    EXPECT_TRUE(status_said(p.app(), "⚠ Sound: 1 not levelled · Desk. Tools › Level the show's sound.", false));
    p.app().main_windows_desk().open_preshow();
    p.frame();
    const auto chip_text = p.chip(2, 1);
    EXPECT_TRUE(p.ui.drawn.find(chip_text, "button")) << "the failed files and the sound warning";
    EXPECT_EQ(p.row("Media files resolve").first, "1 missing · gone.mov");
    EXPECT_EQ(p.row("Layers match the show").first, "absent") << "a grey row is no issue";
    p.frame({chip_text});
    p.frame();
    EXPECT_EQ(p.row("Layers match the show").first, "No layout saved yet");
}

// One verdict on whether the show can go on: the Pre-show chip never calls a show ready while
// the header light counts a failed or warning check of the machine, and counts what it lists.
TEST(PreshowChecksWindow, TheChipAgreesWithTheHeaderLight) {
    namespace cs = app::check_state;
    const std::vector<app::StatusCheck> show_passes = {
        {"Media files resolve", cs::Ok{}}, {"Microphones connected", cs::Ok{}}, {"Sound levels", cs::Ok{}},
        {"On-air audio reaches the stream", cs::Ok{}}};
    const std::vector<app::StatusCheck> show_warns = {{"Media files resolve", cs::Ok{}},
                                                      {"Sound levels", cs::Warning{"not levelled"}}};
    const app::StatusCheck machine_fails{"Korvane Companion Plugin", cs::Failed{"not answering"}};
    const app::StatusCheck machine_warns{"Disk space", cs::Warning{"5 GB free"}};
    struct Case {
        const char* what;
        std::vector<app::StatusCheck> show, machine;
        std::string chip, light;
    } cases[] = {
        {"all clear", show_passes, {}, "This show is ready — 4 checks passed", "● Preflight OK"},
        {"the machine fails", show_passes, {machine_fails}, "1 thing to fix", "● Preflight: 1 failed"},
        {"the machine warns", show_passes, {machine_warns}, "1 warning", "● Preflight: 1 warning"},
        {"both warn", show_warns, {machine_warns}, "2 warnings", "● Preflight: 1 warning"},
        {"the show warns, the machine fails", show_warns, {machine_fails, machine_warns}, "1 thing to fix",
         "● Preflight: 1 failed"},
        {"the show and the machine fail", {{"Media files resolve", cs::Failed{"1 missing"}}}, {machine_fails, machine_warns},
         "2 things to fix", "● Preflight: 1 failed"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::preshow_verdict(c.show, c.machine).text, c.chip) << c.what;
        auto machine = c.machine;
        machine.push_back({"Canvas resolution", cs::Ok{}});
        EXPECT_EQ(app::preflight_light(app::bar_counts(machine)).text, c.light) << c.what;
        const bool ready = app::preshow_verdict(c.show, c.machine).text.starts_with("This show is ready");
        EXPECT_EQ(ready, c.light == "● Preflight OK") << c.what;
    }
}

// Connected to an OBS whose machine checks warn (the fake OBS has no plugin answering, for one):
// the Pre-show chip counts those warnings as the header light does, and lists them.
TEST(PreshowChecksWindow, ConnectedTheChipCountsTheMachinesIssuesAsTheHeaderLightDoes) {
    PreshowOpen p;
    p.frame();
    const auto counts = app::bar_counts(p.app().onboarding_desk().quick_status_checks());
    ASSERT_EQ(counts.failed, 0u);
    ASSERT_GT(counts.warnings, 0u) << "the fake OBS's machine has nothing to warn of any more";
    const auto light = fmt::format("● Preflight: {} warning{}", counts.warnings, counts.warnings == 1 ? "" : "s");
    EXPECT_TRUE(p.ui.drawn.find(light)) << light;
    EXPECT_FALSE(p.ui.drawn.find("This show is ready — 4 checks passed", "button"));
    EXPECT_TRUE(p.ui.drawn.find(fmt::format("{} warning{}", counts.warnings, counts.warnings == 1 ? "" : "s"), "button"));
    EXPECT_TRUE(p.ui.drawn.has("THIS MACHINE"));
    EXPECT_FALSE(p.ui.drawn.has("THIS SHOW")) << "the show's own checks all pass";
}
