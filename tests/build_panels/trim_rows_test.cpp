// The Trim tab's rows: the trim's times, what each row shows while a cut runs and for a clip
// cut before, what Reset Trim puts back, and the external editor, which starts only for a file
// that is there (a stand-in xdg-open on PATH records what it was given).
#include "app/harness/panel_runner.h"
#include "app/library/external_editor.h"
#include "app/ui/trim_rows.h"
#include "support/app_headless.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>

namespace {

TEST(TrimRows, TimesReadMinutesAndTenthsOfSeconds) {
    // Rounding to tenths comes before the split into minutes, so 59.96 reads 01:00.0 and not
    // 00:60.0. Minutes go on past 99 (6000.5 is 100:00.5), and negative or NaN times read as zero.
    const std::pair<double, const char*> cases[] = {
        {65.3, "01:05.3"}, {0, "00:00.0"},   {9.94, "00:09.9"}, {59.96, "01:00.0"},
        {600, "10:00.0"},  {6000.5, "100:00.5"}, {-3, "00:00.0"}, {std::numeric_limits<double>::quiet_NaN(), "00:00.0"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(app::ui::trim_time_text(seconds), text) << seconds;
}

struct RowFrames {
    app_test::Headless context;
    PanelRunner runner{700, 200, std::nullopt, false};
    app::ui::Recorder drawn;
    // The three rows draw from this one struct and write their requests back into it, so a test
    // sets the state, runs a frame and reads the outcome in the same place.
    app::ui::TrimRows rows;
    void frame(std::set<std::string> press = {}) {
        drawn.press = std::move(press);
        runner.frame(
            [&] {
                app::ui::trim_audition_row(rows);
                app::ui::trim_editor_row(rows);
                app::ui::trim_apply_row(rows);
            },
            drawn);
    }
};

TEST(TrimRows, ResetTrimGoesBackToTheWholeClipAndRestoreIsOfferedOnlyForACutClip) {
    RowFrames f;
    f.rows.clip_path = "/media/clip.mp4";
    f.rows.length = 65.3f;
    f.rows.in = 12;
    f.rows.out_set = true;
    f.rows.out = 30;
    f.frame();
    EXPECT_TRUE(f.drawn.has("Trim: 00:12.0 – 00:30.0 (of 01:05.3)"));
    EXPECT_FALSE(f.drawn.has("↺ Restore Original")) << "no untrimmed source";
    EXPECT_TRUE(f.drawn.has("🎬 Open in Video Editor"));
    f.frame({"Reset Trim"});
    EXPECT_FLOAT_EQ(f.rows.in, 0);
    EXPECT_FALSE(f.rows.out_set);
    // Another frame draws the values after the reset. With no out point set, the end shown is the
    // clip's length of 65.3 s, whatever the out field holds.
    f.frame();
    EXPECT_TRUE(f.drawn.has("Trim: 00:00.0 – 01:05.3 (of 01:05.3)"));

    // The first frame had neither this flag nor a source and offered no restore. Here both are
    // given, and the request carries the source's path.
    f.rows.trimmed_before = true;
    f.rows.untrimmed_source = "/media/clip-original.mp4";
    f.rows.audio = true;
    f.frame({"↺ Restore Original"});
    EXPECT_EQ(f.rows.restore, "/media/clip-original.mp4");
    EXPECT_TRUE(f.drawn.has("of 01:05.3"));
    EXPECT_TRUE(f.drawn.has("🎵 Open in Audio Editor"));
}

TEST(TrimRows, WhileACutRunsNothingCanBePressedAndPlayingShowsThePlayhead) {
    RowFrames f;
    f.rows.clip_path = "/media/clip.mp4";
    f.rows.length = 20;
    f.rows.trimming = true;
    // Both presses are aimed at controls that must not react while a cut runs, so neither request
    // may be set afterwards.
    f.frame({"✅ Apply to Slot", "Cancel"});
    EXPECT_TRUE(f.drawn.has("Trimming…"));
    EXPECT_FALSE(f.drawn.has("✅ Apply to Slot"));
    EXPECT_FALSE(f.rows.apply);
    EXPECT_FALSE(f.rows.cancel);

    f.rows.trimming = false;
    f.rows.playing = true;
    // 7.25 is exact in binary and lies halfway between two tenths. Whether it reads 7.2 or 7.3
    // depends on how ties are rounded, so both are accepted.
    f.rows.playhead = 7.25f;
    f.frame({"⏸ Pause", "✅ Apply to Slot"});
    EXPECT_TRUE(f.rows.play_toggle);
    EXPECT_TRUE(f.rows.apply);
    EXPECT_TRUE(f.drawn.has("00:07.2") || f.drawn.has("00:07.3"));
}

// A stand-in for xdg-open first on PATH: it writes its arguments into a file.
struct XdgOpenStandIn {
    // The folder comes first because the record's path is built from it. It is also destroyed
    // last, after the member that changed PATH to point into it.
    test_support::TempDir dir;
    std::filesystem::path record = dir / "opened.txt";
    test_support::ScopedEnv path;
    XdgOpenStandIn() {
        const auto script = dir / "xdg-open";
        // Each argument goes on a line of its own, so a path split at its spaces would show as
        // several lines. The script writes to a .part file and renames it, so the record appears
        // only when it is whole.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << record.string() << ".part' && mv '"
                              << record.string() << ".part' '" << record.string() << "'\n";
        // Without the execute permission the search along PATH would pass the script over and go
        // on to a real xdg-open.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        const char* old = std::getenv("PATH");
        // The old PATH stays behind the folder, because the script itself needs mv from it.
        path.set("PATH", dir.path().string() + ":" + (old ? old : ""));
    }
    std::string opened() {
        // The program runs on its own, so the record is polled for up to 200 × 50 ms = 10 s. If it
        // never comes, the stream fails to open and the result is an empty string.
        for (int i = 0; i < 200 && !std::filesystem::exists(record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream in(record);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST(ExternalEditor, OnlyAFileThatIsThereIsHandedToXdgOpenAsOneAbsolutePath) {
    XdgOpenStandIn xdg;
    test_support::TempDir media;
    // The name starts with a dash and holds spaces: passed on as it stands it could be taken for
    // an option, and unquoted it would fall apart into several arguments.
    const auto clip = media / "-clip with space.mp4";
    std::ofstream(clip) << "video";

    // A missing file, a folder and an empty path are each refused with an error.
    for (const auto& bad : {media / "gone.mp4", media.path(), std::filesystem::path()}) {
        const auto opened = app::open_in_external_editor(bad);
        EXPECT_FALSE(opened) << bad;
        if (!opened) {
            EXPECT_EQ(app::external_editor_failure(opened.error()).rfind("Couldn't open external editor: ", 0), 0u);
        }
    }
    // A program started by mistake would need a moment to write its record, so the check for its
    // absence waits first.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(std::filesystem::exists(xdg.record)) << "nothing was started";

    const auto cwd = std::filesystem::current_path();
    // The relative name is only found from inside this folder. The old folder is restored before
    // the assertion, which leaves the test on failure and would otherwise strand the process in a
    // folder about to be deleted.
    std::filesystem::current_path(media.path());
    const auto opened = app::open_in_external_editor("-clip with space.mp4");
    std::filesystem::current_path(cwd);
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(xdg.opened(), clip.string() + "\n");
}

}  // namespace
