// The rundown sheet job on the real OBS: every cue of a three-cue rundown is opened in Preview
// and photographed (a JPEG 960 wide of the Preview scene), the PDF is saved with the three stills
// passed through as JPEG, and both show scenes are as they were before the sheet.
#include "app_on_obs.h"
#include "app/cues/cue_desk.h"
#include "app/cues/rundown_sheet_desk.h"
#include "app/desk_hooks/rundown_sheet_job.h"
#include "process/child_process.h"
#include "../app/status_history.h"

namespace {

using namespace app_obs_test;

TEST_F(AppOnObs, ARundownSheetPhotographsEachCueAndGivesBothScenesBack) {
    app::Rundown rundown{app::ShotId::new_v4(), "Rundown 1", {}};
    for (auto [name, colour] : {std::pair{"Red", show::Rgb{255, 0, 0}}, {"Green", {0, 255, 0}}, {"Blue", {0, 0, 255}}}) {
        app::Cue cue;
        cue.name = name;
        cue.picks = {{app::CuePick::Kind::Shot, commit_colour(name, colour)}};
        rundown.cues.push_back(cue);
    }
    show().set_rundowns({rundown});
    // Green on air first: its cue is photographed on Program, not opened again.
    show().show_rundown(0);
    app->cues().open_cue(rundown.cues[1].id);
    frame({"⏺ TAKE"});
    // The cue after it comes up in Preview once the TAKE is over.
    ASSERT_TRUE(frames_until([&] {
        return !app->staging().transition_running() && show().program().rows[0] == rundown.cues[1].picks[0].id &&
               app->cues().preview_cue() == rundown.cues[2].id;
    }));
    const bool program_b = obs->handle()->program_is_b();
    const char* program_scene = program_b ? "Korvane B" : "Korvane A";
    const char* preview_scene = program_b ? "Korvane A" : "Korvane B";
    const auto program_before = scene(program_scene);
    // OBS shows the next cue in Preview a moment after the App staged it: the scene is read once
    // the cue's shot is up there and nothing has moved for half a second.
    const std::string next_input = show().shot_by_id(rundown.cues[2].picks[0].id)->input_name;
    ASSERT_TRUE(frames_until([&] {
        return std::ranges::any_of(scene(preview_scene),
                                   [&](const auto& item) { return std::get<1>(item) == next_input && std::get<2>(item); });
    }));
    auto preview_before = scene(preview_scene);
    auto settled_since = std::chrono::steady_clock::now();
    ASSERT_TRUE(frames_until([&] {
        auto now = scene(preview_scene);
        if (now != preview_before) {
            preview_before = std::move(now);
            settled_since = std::chrono::steady_clock::now();
            return false;
        }
        return std::chrono::steady_clock::now() - settled_since >= std::chrono::milliseconds(500);
    }));

    test_support::TempDir out;
    app->rundown_sheet_desk().start_rundown_sheet(out.path() / "Sheet.pdf");
    std::vector<app::SheetStill> stills;
    std::size_t opened_on_program = 0;
    ASSERT_TRUE(frames_until(
        [&] {
            const auto* job = app->rundown_sheet_desk().rundown_sheet_job();
            if (!job) return true;
            if (job->cue_on_air && job->step == app::RundownSheetJob::Step::Settle) opened_on_program = job->cue_index + 1;
            stills.clear();
            for (const auto& pair : job->pictures)
                if (pair.landscape) stills.push_back(*pair.landscape);
            return false;
        },
        90s));
    ASSERT_EQ(stills.size(), 3u);
    for (const auto& still : stills) {
        EXPECT_EQ(still.width, 960u);
        ASSERT_GE(still.jpeg.size(), 2u);
        EXPECT_EQ(still.jpeg[0], 0xff);
        EXPECT_EQ(still.jpeg[1], 0xd8);
    }
    EXPECT_EQ(opened_on_program, 2u);
    EXPECT_TRUE(app_test::status_said(*app, "Rundown sheet saved: Sheet.pdf", false));
    const auto images = process::capture_output({"pdfimages", "-list", (out.path() / "Sheet.pdf").string()});
    ASSERT_TRUE(images) << images.error();
    std::size_t jpegs = 0;
    for (std::size_t at = images->find(" jpeg "); at != std::string::npos; at = images->find(" jpeg ", at + 1)) ++jpegs;
    EXPECT_EQ(jpegs, 3u) << *images;
    EXPECT_EQ(app->rundown_sheet_desk().rundown_sheet_path(), out.path() / "Sheet.pdf");
    ASSERT_TRUE(frames_until([&] { return scene(preview_scene) == preview_before; }, 10s))
        << "Preview was not given back";
    EXPECT_EQ(scene(program_scene), program_before);
}

}  // namespace
