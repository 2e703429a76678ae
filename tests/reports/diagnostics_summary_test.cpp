// The diagnostics summary's lines from the App's facts, its plugin line, ffmpeg's state and the
// masking that runs before the summary is shown or sent.
#include "app/diagnostics/diagnostics_summary.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using test_support::TempDir;

// The temporary stream closes at the end of the statement, so the file is complete on return. The
// parent folder must exist already, because a stream that cannot open reports nothing here.
void touch(const fs::path& path) { std::ofstream(path) << "x"; }

}  // namespace

// Comparing the whole vector fixes the number of lines, their order and each fallback text. The
// later checks pick lines by index, so a line added in the middle shifts all the indexes after it.
TEST(DiagnosticsSummary, LinesReadTheFactsInOrderWithTheirFallbacks) {
    app::DiagnosticsFacts empty;
    empty.companion_expected = "1.4.0";
    empty.ffmpeg_path = "ffmpeg";
    empty.ffmpeg_state = "NOT FOUND on PATH";
    // There are 19 lines, at indexes 0 to 18. The last two are each written as two adjacent
    // literals that the compiler joins, so a comma between the halves would add an entry.
    const std::vector<std::string> expected = {
        "OBS connected: false",
        "OBS Studio version: not detected",
        "Companion Plugin installed: not installed",
        "Companion Plugin expected: 1.4.0",
        "video: not captured (open Preflight > Video once to record it)",
        "layers: 0 (0 shot(s): none)",
        "residual shots: none",
        "ndi: app runtime MISSING; monitor speaker idle",
        "ffmpeg: ffmpeg (NOT FOUND on PATH)",
        "midi: disabled",
        "user's own profile saved: none",
        "user's own scene collection saved: none",
        "session: Show mode, 0 TAKE(s), show saved, recovered a crash at launch: no",
        "obs state: program scene A, streaming no, recording no, replay buffer no, transition  0 ms",
        "companion plugin: answering no, sending meters no, vendor requests missing no",
        "obs monitoring device: not read; mixer listens to Preview",
        "show shape: 0 rundown(s) with 0 cue(s), 0 group(s), 0 empty place(s), 0 song run(s), 9:16 view closed",
        "guests: service Korvane, room off, director NotConfigured, waiting room NotConfigured, windows open 0, seats "
        "held by another copy 0",
        "guests in room 0, waiting 0, kicked 0, picture pages held off 0, guest pass not asked, room browser not "
        "chosen yet",
    };
    EXPECT_EQ(app::diagnostics_lines(empty), expected);

    // Facts that are not set below keep their fallbacks, such as the mixer listening to Preview.
    app::DiagnosticsFacts full = empty;
    full.obs_connected = true;
    // The values are base size, output size, then the frame rate as a fraction: 30000 / 1001 =
    // 29.97.
    full.video = app::DiagnosticsFacts::Video{1920, 1080, 1280, 720, 30000, 1001};
    full.layer_count = 1;
    // Equal kinds are counted together, so these three shots read as "Camera x2, Image x1".
    full.shot_kinds = {"Camera", "Image", "Camera"};
    full.residual_shots = {"Cam 1", "Logo"};
    full.ndi_runtime = true;
    full.monitor_error = std::string("device busy");
    full.midi_enabled = true;
    full.rundown_cue_counts = {12, 8};
    // The device has a name, but false says that OBS does not list it now, which the line has to
    // point out.
    full.monitoring_device = app::DiagnosticsFacts::MonitoringDevice{"Speakers", false};
    const auto lines = app::diagnostics_lines(full);
    EXPECT_EQ(lines[0], "OBS connected: true");
    EXPECT_EQ(lines[4], "video: 1920x1080 base, 1280x720 output, 29.97 fps");
    EXPECT_EQ(lines[5], "layers: 1 (3 shot(s): Camera x2, Image x1)");
    EXPECT_EQ(lines[6], "residual shots: 2 left live on Program: Cam 1, Logo");
    EXPECT_EQ(lines[7], "ndi: app runtime OK; monitor speaker: device busy");
    EXPECT_EQ(lines[9], "midi: enabled, no device connected");
    EXPECT_EQ(lines[15], "obs monitoring device: Speakers (NOT among OBS's devices now); mixer listens to Preview");
    // Only the start is compared: two rundowns, with their cue counts joined by a plus sign and
    // not added up to 20.
    EXPECT_TRUE(lines[16].starts_with("show shape: 2 rundown(s) with 12+8 cue(s)")) << lines[16];

    // A rate whose denominator is 0 is not known, and is never divided by.
    full.video->fps_denominator = 0;
    // The sizes are still set, yet the whole line falls back, so no picture size is shown without
    // a frame rate.
    EXPECT_EQ(app::diagnostics_lines(full)[4], "video: not captured (open Preflight > Video once to record it)");
}

TEST(DiagnosticsSummary, OtherPluginsLeaveOutHiddenAndOwnEntries) {
    TempDir folder;
    const fs::path plugins = folder.path() / "plugins";
    fs::create_directories(plugins / "other-filter");
    fs::create_directories(plugins / "korvane-companion.plugin");
    // The app's own name is recognised in any case and anywhere in the entry, not just at its
    // start.
    fs::create_directories(plugins / "My-KORVANE-extra");
    touch(plugins / ".hidden");
    touch(plugins / "a-source.so");
    // White space around the path is trimmed, and files and folders are listed together in order
    // of name.
    EXPECT_EQ(app::foreign_plugin_entries("  " + plugins.string() + "\n"), "a-source.so, other-filter");
    // A blank path means the folder is not known, which must read differently from a folder that
    // is missing or has no other plugins.
    EXPECT_EQ(app::foreign_plugin_entries(" \t"), "folder not known");
    EXPECT_EQ(app::foreign_plugin_entries((folder.path() / "missing").string()), "none");
    fs::remove_all(plugins / "other-filter");
    fs::remove(plugins / "a-source.so");
    // The hidden file and the two entries of the app itself are still there, so "none" shows that
    // they are skipped.
    EXPECT_EQ(app::foreign_plugin_entries(plugins.string()), "none");
}

TEST(DiagnosticsSummary, FfmpegIsLookedForOnPathOrOnDisk) {
    TempDir folder;
    fs::create_directories(folder.path() / "one");
    fs::create_directories(folder.path() / "two");
    touch(folder.path() / "two" / "ffmpeg");
    // ffmpeg lies only in the second folder, so the search has to go on past the first one.
    const std::string path_variable = (folder.path() / "one").string() + ":" + (folder.path() / "two").string();
    EXPECT_EQ(app::ffmpeg_state("ffmpeg", path_variable), "found on PATH");
    EXPECT_EQ(app::ffmpeg_state("ffmpeg", (folder.path() / "one").string()), "NOT FOUND on PATH");
    EXPECT_EQ(app::ffmpeg_state("ffmpeg", std::nullopt), "NOT FOUND on PATH");
    // With a folder in its name the program is looked for on disk, so a PATH that is not set makes
    // no difference.
    EXPECT_EQ(app::ffmpeg_state((folder.path() / "two" / "ffmpeg").string(), std::nullopt), "exists");
    // PATH would lead to an ffmpeg in the other folder, but the path given has none, and that is
    // what counts.
    EXPECT_EQ(app::ffmpeg_state((folder.path() / "one" / "ffmpeg").string(), path_variable), "MISSING");
}

TEST(DiagnosticsSummary, MaskingHidesTheHomeFolderAndSecretsOnEveryLine) {
    // The third path merely begins with the same letters as the home folder. The search below
    // includes the closing slash, so /home/opB cannot trip it.
    const std::string text = "media: /home/op/Shows/a.korvane\nobs: password=hunter2\nother: /home/opB/x";
    const std::string masked = app::masked_summary(text, std::string("/home/op"));
    EXPECT_EQ(masked.find("/home/op/"), std::string::npos) << masked;
    EXPECT_NE(masked.find("~/Shows/a.korvane"), std::string::npos) << masked;
    EXPECT_EQ(masked.find("hunter2"), std::string::npos) << masked;
    // Three lines have two breaks between them; masking must neither join lines nor drop one.
    EXPECT_EQ(std::count(masked.begin(), masked.end(), '\n'), 2);
}

// The machine's summary names the browsers a room window may open in, as they are installed.
TEST(DiagnosticsSummary, TheSummaryNamesTheRoomBrowsersInstalled) {
    TempDir dir;
    fs::create_directories(dir.path() / "bin");
    {
        std::ofstream(dir.path() / "bin/chromium") << "#!/bin/sh\n";
    }
    // A file written by a stream is not executable by default; this makes it one its owner can
    // run, as an installed browser is.
    fs::permissions(dir.path() / "bin/chromium", fs::perms::owner_all);
    // The variable has to be set before summary_inputs() runs, and it limits the search to a
    // folder that holds just this one browser.
    test_support::ScopedEnv env("KORVANE_BROWSER_DIRS", (dir.path() / "bin").string());
    const auto summary = diagnostics::system_summary(app::summary_inputs());
    // The line break is part of the text searched for, so the line has to end after Chromium and
    // name no second browser.
    EXPECT_NE(summary.find("browsers for room windows: Chromium\n"), std::string::npos) << summary;
}
