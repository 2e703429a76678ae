// The rundown sheet job on frames of the real App: each cue opened into Preview and its scene
// still asked of OBS, each cue's lines (a layout group's box by box), Preview given back, the
// writer's answer on the status line; a TAKE, the window's Cancel and a lost connection stop it;
// the File menu's two sheet items.
#include "app/cues/cue_desk.h"
#include "app/show/edited_copies.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/cues/rundown_sheet_desk.h"
#include "app/desk_hooks/rundown_sheet_job.h"
#include "app/staging/staging_desk.h"
#include "fakes.h"
#include "platform/files.h"
#include "status_history.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <thread>

namespace {

using namespace app_test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Writes the cue names it was given, one a line, as the file, and keeps the rows.
class ListWriter final : public app::SheetWriter {
public:
    std::vector<app::SheetRow> rows;
    app::SheetWriteResult write(const app::SheetData& data, const fs::path& path) override {
        std::ofstream out(path);
        for (const auto& row : data.rows) {
            out << row.number << " " << row.name << " " << (row.still.landscape ? "still" : "none") << "\n";
            rows.push_back(row);
        }
        return app::SheetWritten{};
    }
};

// Connected, with two rows of two shots made in OBS and a rundown of three cues: the first
// row's two shots, then the second row's first. Preview holds the second row's second shot.
struct SheetRig : Rig {
    Headless ui;
    test_support::TempDir out;
    SheetRig() {
        ui.frame(*app);
        connect_now();
        ui.frame(*app);
        app->main_windows_desk().close_start_screen();
        // The Preflight window that then asks for the local network, opened before any menu.
        ui.frame(*app);
        std::vector<app::Layer> rows(2);
        rows[0].name = "Cameras";
        rows[0].priority = 2;
        rows[1].name = "Titles";
        rows[1].priority = 1;
        set_rows_with_shots(std::move(rows));
        app::Rundown rundown{app::ShotId::new_v4(), "Rundown 1", {}};
        for (auto [row, i, name] : {std::tuple{0, 0, "Opening"}, {0, 1, "Cue 2"}, {1, 0, "Close"}}) {
            app::Cue cue;
            cue.name = name;
            cue.picks = {{app::CuePick::Kind::Shot, id(row, i)}};
            rundown.cues.push_back(cue);
        }
        app->show().set_rundowns({rundown});
        app->staging().stage_shot(1, 1);
        run_staging_obs();
    }
    app::ShotId id(std::size_t row, std::size_t i) { return app->show().layers[row].shots[i].id; }
    // The sheet is handed to a ListWriter, which keeps the rows it is given.
    std::shared_ptr<ListWriter> write_lists() {
        auto writer = std::make_shared<ListWriter>();
        app->rundown_sheet_desk().set_sheet_writer(writer);
        return writer;
    }
    fs::path sheet_path() const { return out.path() / "s.pdf"; }
    void start(const fs::path& sheet) { app->rundown_sheet_desk().start_rundown_sheet(sheet); }
    void start() { start(sheet_path()); }
    // Starts the sheet and frames until the job has ended.
    void make_sheet(const fs::path& sheet) {
        start(sheet);
        run_to_end();
    }
    void make_sheet() { make_sheet(sheet_path()); }
    void frame(std::set<std::string> press = {}) {
        ui.frame(*app, std::move(press));
        run_staging_obs();
    }
    // Frames until the job has ended (its writer runs on a thread of its own).
    void run_to_end() {
        for (int i = 0; i < 2000 && app->rundown_sheet_desk().rundown_sheet_running(); ++i) {
            frame();
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_FALSE(app->rundown_sheet_desk().rundown_sheet_running());
    }
    std::size_t stills_asked() const {
        return static_cast<std::size_t>(std::count(staging_obs->requests.begin(), staging_obs->requests.end(),
                                                   "GetSourceScreenshot Korvane B jpg 960"));
    }
    // What a ListWriter wrote: a line a cue.
    static std::string text_of(const fs::path& sheet) { return files::read(sheet).value_or(""); }
    bool preview_as_before() const {
        const auto& preview = app->show().preview().rows;
        return !preview[0] && preview[1] == app->show().layers[1].shots[1].id;
    }
};

TEST(RundownSheetJob, EveryCueIsPhotographedThenThePdfIsSavedAndKept) {
    SheetRig rig;
    rig.start(rig.out.path() / "Show - Rundown 1.pdf");
    ASSERT_TRUE(rig.app->rundown_sheet_desk().rundown_sheet_running());
    EXPECT_TRUE(rig.app->cues().preview_cue() == std::nullopt);
    std::vector<std::optional<app::ShotId>> previews;
    for (int i = 0; i < 40 && rig.app->rundown_sheet_desk().rundown_sheet_job() && !rig.app->rundown_sheet_desk().rundown_sheet_job()->writing(); ++i) {
        rig.frame();
        EXPECT_TRUE(rig.ui.drawn.find("Rundown sheet", "window"));
        if (previews.empty() || previews.back() != rig.app->cues().preview_cue())
            previews.push_back(rig.app->cues().preview_cue());
    }
    EXPECT_EQ(rig.stills_asked(), 3u);
    // Each cue was in Preview in turn.
    const auto& cues = rig.app->show().rundowns[0].cues;
    EXPECT_NE(std::find(previews.begin(), previews.end(), cues[0].id), previews.end());
    EXPECT_NE(std::find(previews.begin(), previews.end(), cues[2].id), previews.end());
    rig.run_to_end();
    EXPECT_TRUE(status_said(*rig.app, "Rundown sheet saved: Show - Rundown 1.pdf", false));
    EXPECT_TRUE(rig.preview_as_before());
    const auto written = files::read(rig.out.path() / "Show - Rundown 1.pdf");
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->starts_with("%PDF-"));
    EXPECT_EQ(rig.app->rundown_sheet_desk().rundown_sheet_path(), rig.out.path() / "Show - Rundown 1.pdf");
}

// Names and notes in scripts Inter lacks print; what no face on this computer has is left off,
// and the status line says how much.
TEST(RundownSheetJob, TheStatusSaysHowManyCharactersNoFontHad) {
    SheetRig rig;
    app::edit_rundown_copy(rig.app->show(), 0, [](app::Rundown& rundown) {
        auto& cues = rundown.cues;
        cues[0].name = "Opening שלום 你好";
        cues[0].notes = "مرحبا 🫨";
        cues[2].notes = "🫨🫨 the end";
    });
    rig.make_sheet();
    EXPECT_TRUE(status_said(*rig.app, "Rundown sheet saved: s.pdf", false));
    EXPECT_TRUE(status_said(*rig.app, "3 characters are left off the sheet: no font on this computer has them.", false));
    const auto written = files::read(rig.sheet_path());
    ASSERT_TRUE(written);
    EXPECT_NE(written->find("NotoSansHebrew"), std::string::npos) << "the Hebrew face is in the document";
}

// A folder the sheet cannot be written to keeps no file, not even a temporary one, and the
// sheet is not remembered.
TEST(RundownSheetJob, AFolderThatRefusesTheSheetKeepsNothing) {
    if (::geteuid() == 0) {
        // root writes into read-only folders: a folder that is gone refuses the same way.
        SheetRig rig;
        rig.make_sheet(rig.out.path() / "gone" / "s.pdf");
        EXPECT_TRUE(status_said(*rig.app, "The rundown sheet could not be saved: No such file or directory", true));
        EXPECT_FALSE(fs::exists(rig.out.path() / "gone"));
        EXPECT_TRUE(rig.app->settings().rundown_sheets.empty());
        return;
    }
    SheetRig rig;
    const fs::path folder = rig.out.path() / "locked";
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    rig.make_sheet(folder / "s.pdf");
    EXPECT_TRUE(status_said(*rig.app, "The rundown sheet could not be saved: Permission denied", true));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(rig.app->settings().rundown_sheets.empty());
    fs::permissions(folder, fs::perms::owner_all);
}

TEST(RundownSheetJob, AWrittenSheetIsKeptForItsRundownAndOpenable) {
    SheetRig rig;
    const auto writer = rig.write_lists();
    app::edit_shot_copy(rig.app->show(), 1, 0, [&](app::Shot& shot_copy) { shot_copy.is_placeholder = true; });
    const fs::path sheet = rig.out.path() / "Untitled show - Rundown 1.pdf";
    rig.make_sheet(sheet);
    EXPECT_TRUE(status_said(*rig.app, "Rundown sheet saved: Untitled show - Rundown 1.pdf", false));
    // The default "Cue 2" is left out as a name.
    EXPECT_EQ(SheetRig::text_of(sheet), "1 Opening still\n2  still\n3 Close still\n");
    // Each cue's lines name the shot's kind and the shot; a placeholder still to fill is unfilled.
    ASSERT_EQ(writer->rows.size(), 3u);
    ASSERT_EQ(writer->rows[0].picture_rows.size(), 1u);
    EXPECT_EQ(writer->rows[0].picture_rows[0].label, "Image");
    EXPECT_EQ(writer->rows[0].picture_rows[0].detail, "Cameras 0");
    EXPECT_FALSE(writer->rows[0].picture_rows[0].unfilled);
    ASSERT_EQ(writer->rows[2].picture_rows.size(), 1u);
    EXPECT_TRUE(writer->rows[2].picture_rows[0].unfilled);
    EXPECT_EQ(rig.app->rundown_sheet_desk().rundown_sheet_path(), sheet);
    rig.frame({"Rundown 1 ▾"});
    rig.frame();
    const auto* open = rig.ui.drawn.find("Open rundown sheet", "button");
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->enabled);
}

// A cue's lines as "label · detail", "(amber)" after a line still to be filled.
std::vector<std::string> lines_of(const std::vector<rundown_sheet::SheetRow>& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) out.push_back(row.label + " · " + row.detail + (row.unfilled ? " (amber)" : ""));
    return out;
}

// A layout group's cue lists it box by box, as each part's tile words it: the camera with its
// device and the words of the name band that follows it, and the guest's box that still waits,
// in amber. A title is named by its words; a name band is no line of its own.
TEST(RundownSheetJob, ALayoutGroupsCueListsEachBoxWithWhatItHoldsOrWaitsFor) {
    SheetRig rig;
    const auto writer = rig.write_lists();
    auto& show = rig.app->show();
    using K = show::SourceType;
    app::edit_layer_copy(show, 0, [](app::Layer& row) { row.role = show::LayerRole{show::LayerRole::Host{}}; });
    app::edit_layer_copy(show, 1, [](app::Layer& row) { row.role = show::LayerRole{show::LayerRole::Guest{1}}; });
    const auto host = rig.id(0, 0), title = rig.id(0, 1), guest = rig.id(1, 0), band = rig.id(1, 1);
    app::edit_shot_copy(show, host, [](app::Shot& camera) {
        camera.source_type = K::Camera;
        camera.name = "Pulpit";
        camera.device_name = "Desk cam";
    });
    app::edit_shot_copy(show, title, [](app::Shot& words) {
        words.source_type = K::Title;
        words.source_ref = "Welcome to the show";
    });
    app::edit_shot_copy(show, guest, [](app::Shot& box) {
        box.box_label = "Guest";
        box.box_wants = K::BrowserSource;
    });
    app::edit_shot_copy(show, band, [&](app::Shot& name) {
        name.source_type = K::LowerThird;
        name.lower_third_text = "Ada Lovelace";
        name.band_of = host;
    });
    app::LayoutGroup group;
    group.name = "Panel";
    group.layer = 0;
    for (auto [part, shot] : {std::pair{show::LayoutPart{show::LayoutPart::Host{}}, host},
                              std::pair{show::LayoutPart{show::LayoutPart::Guest{1}}, guest}}) {
        app::GroupPart p;
        p.part = part;
        p.shot = shot;
        group.parts.push_back(p);
        group.order.push_back(part);
    }
    show.add_group(group);
    app::edit_rundown_copy(show, 0, [&](app::Rundown& rundown_copy) {
        rundown_copy.cues[0].picks = {{app::CuePick::Kind::Shot, title}};
        rundown_copy.cues[1].picks = {{app::CuePick::Kind::Group, group.id}};
        rundown_copy.cues[2].picks = {{app::CuePick::Kind::Shot, band}};
    });
    rig.make_sheet();
    ASSERT_EQ(writer->rows.size(), 3u);
    EXPECT_EQ(lines_of(writer->rows[0].picture_rows), (std::vector<std::string>{"Title · Welcome to the show"}));
    EXPECT_EQ(lines_of(writer->rows[1].picture_rows),
              (std::vector<std::string>{"Camera · Pulpit (Desk cam)  \u00b7  \u201cAda Lovelace\u201d",
                                        "Guest · Guest not here yet (amber)"}));
    EXPECT_TRUE(writer->rows[2].picture_rows.empty());
}

// A cue's sounds say "Mic" for a microphone: a camera with its microphone paired on an audio
// row, or a microphone capture; any other sound is "Sound".
TEST(RundownSheetJob, ACuesMicrophonesAreMicAndItsOtherSoundsSound) {
    SheetRig rig;
    const auto writer = rig.write_lists();
    auto& show = rig.app->show();
    using K = show::SourceType;
    app::edit_layer_copy(show, 0, [](app::Layer& row) { row.audio = true; });
    const auto camera = rig.id(0, 0), capture = rig.id(0, 1), song = rig.id(1, 0);
    app::edit_shot_copy(show, camera, [](app::Shot& shot) {
        shot.source_type = K::Camera;
        shot.name = "Desk cam";
        shot.mic_device = "hw:1";
    });
    app::edit_shot_copy(show, capture, [](app::Shot& shot) {
        shot.source_type = K::Audio;
        shot.audio_capture_mode = show::AudioCaptureMode::MicInput;
        shot.name = "Lapel";
    });
    app::edit_shot_copy(show, song, [](app::Shot& shot) {
        shot.source_type = K::Audio;
        shot.name = "Theme";
    });
    app::edit_rundown_copy(show, 0, [&](app::Rundown& rundown_copy) {
        rundown_copy.cues[0].picks = {{app::CuePick::Kind::Shot, camera}, {app::CuePick::Kind::Shot, capture},
                                      {app::CuePick::Kind::Shot, song}};
    });
    rig.make_sheet();
    ASSERT_FALSE(writer->rows.empty());
    EXPECT_EQ(lines_of(writer->rows[0].sound_rows),
              (std::vector<std::string>{"Mic · Desk cam", "Mic · Lapel", "Sound · Theme"}));
}

TEST(RundownSheetJob, ACueHoldingALayoutGroupThatIsOnAirGetsNoStill) {
    SheetRig rig;
    rig.write_lists();
    app::LayoutGroup group;
    group.name = "Panel";
    group.preset = "Side by side";
    rig.app->show().add_group(group);
    // On air through TAKEs of it pinned alone (two, so OBS's Program is "Korvane A" again), then
    // let go of; Preview holds its shot again.
    auto& staging = rig.app->staging();
    staging.unstage_preview_row(1);
    rig.app->show().pin_group(group.id);
    for (int take = 0; take < 2; ++take) {
        staging.take_now();
        rig.frame();
        rig.clock += std::chrono::seconds(1);  // its transition is over
        rig.frame();
    }
    rig.app->show().unpin_group();
    ASSERT_TRUE(staging.layout_group_on_program(group.id));
    staging.stage_shot(1, 1);
    rig.run_staging_obs();
    app::edit_rundown_copy(rig.app->show(), 0, [&](app::Rundown& rundown_copy) {
        rundown_copy.cues[1].picks = {{app::CuePick::Kind::Group, group.id}};
    });
    rig.make_sheet();
    EXPECT_EQ(rig.stills_asked(), 2u);
    EXPECT_EQ(SheetRig::text_of(rig.sheet_path()), "1 Opening still\n2  none\n3 Close still\n");
    EXPECT_TRUE(status_said(*rig.app,
                            "1 of them share part of what is on air with another cue, and couldn't be put in Preview "
                            "whole: make the sheet with nothing on air for theirs.",
                            false));
}

// A staged shot OBS never places in the scene is waited for once, the full 10 s, and not again
// for each later cue holding it: the sheet runs out one wait, not one per cue.
TEST(RundownSheetJob, AShotObsNeverPlacedIsWaitedForOnce) {
    SheetRig rig;
    rig.write_lists();
    const auto lost = rig.id(0, 1);
    // Once staged, OBS loses the shot's item in Preview's scene and never reports it again.
    const auto never_placed = [&] {
        if (rig.app->show().preview().rows[0] == lost)
            app::edit_shot_copy(rig.app->show(), lost, [&](app::Shot& edited) {
                edited.item_b.reset();
            });
    };
    app::edit_rundown_copy(rig.app->show(), 0, [&](app::Rundown& rundown) {
        rundown.cues[2].picks = {{app::CuePick::Kind::Shot, lost}};  // "Cue 2" and "Close" both hold it
    });
    rig.start();
    const auto started = rig.clock;
    for (int i = 0; i < 400 && rig.app->rundown_sheet_desk().rundown_sheet_job() && !rig.app->rundown_sheet_desk().rundown_sheet_job()->writing(); ++i) {
        rig.clock += 250ms;
        rig.frame();
        never_placed();
    }
    ASSERT_TRUE(rig.app->rundown_sheet_desk().rundown_sheet_job() && rig.app->rundown_sheet_desk().rundown_sheet_job()->writing());
    const auto waited = rig.clock - started;
    EXPECT_EQ(waited / 10s, 1) << "10 s waits run out: " << std::chrono::duration<double>(waited).count() << " s";
    EXPECT_EQ(rig.stills_asked(), 3u) << "every cue is still photographed";
    rig.run_to_end();
}

TEST(RundownSheetJob, WithoutObsTheSheetIsWrittenWithoutPictures) {
    SheetRig rig;
    rig.write_lists();
    rig.staging_obs->connected = false;
    rig.start();
    EXPECT_TRUE(status_said(*rig.app, "Not connected to OBS: the rundown sheet has no pictures.", false));
    rig.run_to_end();
    EXPECT_EQ(rig.stills_asked(), 0u);
    EXPECT_TRUE(status_said(*rig.app, "Rundown sheet saved, without pictures (3 cues): s.pdf", false));
}

// The operator built the last cue, then staged the second: Preview gets the second back.
TEST(RundownSheetJob, PreviewGetsBackTheCueItHeldNotTheLastBuiltOne) {
    SheetRig rig;
    const auto& cues = rig.app->show().rundowns[0].cues;
    const auto staged = cues[1].id;
    rig.app->cues().open_cue(staged);
    rig.run_staging_obs();
    rig.app->cues().restore_build_cue(cues[2].id, rig.app->cues().build_cue_picks());
    rig.make_sheet();
    rig.run_staging_obs();
    EXPECT_EQ(rig.app->cues().preview_cue(), staged);
    const auto& preview = rig.app->show().preview().rows;
    EXPECT_EQ(preview[0], rig.id(0, 1));
    EXPECT_EQ(rig.app->cues().build_cue(), cues[2].id);
}

TEST(RundownSheetJob, ATakeStopsItAndLeavesPreviewAsTheTakeLeftIt) {
    SheetRig rig;
    rig.start();
    while (rig.stills_asked() < 1) rig.frame();
    rig.frame({"⏺ TAKE"});
    rig.frame();
    EXPECT_FALSE(rig.app->rundown_sheet_desk().rundown_sheet_running());
    EXPECT_TRUE(status_said(*rig.app, "The rundown sheet was stopped: a TAKE came.", false));
    EXPECT_FALSE(status_said(*rig.app, "Rundown sheet saved: s.pdf"));
}

TEST(RundownSheetJob, CancelAndALostConnectionGivePreviewBack) {
    {
        SheetRig rig;
        let_media_scan_end([&] { rig.frame(); }, rig.ui.drawn);
        rig.start();
        while (rig.stills_asked() < 2) rig.frame();
        rig.frame({"Cancel"});
        EXPECT_FALSE(rig.app->rundown_sheet_desk().rundown_sheet_running());
        EXPECT_TRUE(status_said(*rig.app, "The rundown sheet was cancelled.", false));
        rig.run_staging_obs();
        EXPECT_TRUE(rig.preview_as_before());
    }
    {
        SheetRig rig;
        rig.start();
        rig.frame();
        rig.staging_obs->connected = false;
        rig.frame();
        EXPECT_FALSE(rig.app->rundown_sheet_desk().rundown_sheet_running());
        EXPECT_TRUE(status_said(*rig.app, "The rundown sheet was stopped: OBS is not connected.", false));
    }
}

TEST(RundownSheetJob, TheRundownMenuItemsSayWhyTheyCantBeUsed) {
    SheetRig rig;
    rig.frame({"Rundown 1 ▾"});
    rig.frame();
    const auto* make = rig.ui.drawn.find("Make rundown sheet (PDF)…", "button");
    ASSERT_TRUE(make);
    EXPECT_TRUE(make->enabled);
    const auto* open = rig.ui.drawn.find("Open rundown sheet", "button");
    ASSERT_TRUE(open);
    EXPECT_FALSE(open->enabled);
    EXPECT_EQ(open->hover, "No sheet has been made for this rundown on this computer yet.");

    app::edit_rundown_copy(rig.app->show(), 0, [&](app::Rundown& rundown_copy) { rundown_copy.cues.clear(); });
    rig.frame({"Rundown 1 ▾"});
    rig.frame();
    make = rig.ui.drawn.find("Make rundown sheet (PDF)…", "button");
    ASSERT_TRUE(make);
    EXPECT_FALSE(make->enabled);
    EXPECT_EQ(make->hover, "This rundown has no cues yet.");
    // Asked anyway, nothing starts.
    rig.start();
    EXPECT_FALSE(rig.app->rundown_sheet_desk().rundown_sheet_running());
}

}  // namespace
