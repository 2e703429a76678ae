// Quick Status: the rows the facts give, their edge cases as one table, and how a light row
// splits its detail into a head, a note and a tooltip.
#include "app/desk_hooks/status_checks.h"

#include <gtest/gtest.h>

namespace {

namespace cs = app::check_state;

// The row of this title as "ICON DETAIL", or "absent".
std::string row_text(const std::vector<app::StatusCheck>& rows, const std::string& title) {
    // Takes the first row with the title and joins icon and detail with a space. The space stays
    // even when the detail is empty, which is why some expected texts below are just "… " or "✓ ".
    for (const auto& row : rows)
        if (row.title == title) return std::string(app::check_icon(row.state)) + " " + app::check_detail(row.state);
    // A word that no row text can equal, since those begin with an icon. It lets the tables state
    // that a row must be left out.
    return "absent";
}

// Facts with nothing but the connection set. Everything else keeps its default, which stands for
// "not known yet", so a test adds just the facts it is about.
app::QuickStatusFacts connected() {
    app::QuickStatusFacts f;
    f.connected = true;
    return f;
}

}  // namespace

// Without a connection the other rows are held back, even a permission row whose state is already
// known and fine.
TEST(QuickStatus, NotConnectedIsOneFailedRow) {
    app::QuickStatusFacts f;
    f.permission_rows = {{"Local network", cs::Ok{}}};
    auto rows = app::quick_status_rows(f);
    // Stops the test if the count is wrong, as the next lines read the first row.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].title, "Connected to OBS");
    EXPECT_EQ(app::check_detail(rows[0].state), "Not connected — connect before reviewing.");
    // The last of the three counts is the failed one.
    EXPECT_EQ(app::count_lights(rows), (app::LightCounts{0, 0, 1}));
}

// Permission rows come straight after the connection, in the order given. Missing facts are
// handled in two ways: disks, destinations, recording and separate files get no row at all, while
// the renderer, the canvas and the render test keep a row that says the value is not known or not
// run yet.
TEST(QuickStatus, ConnectedRowsComeInOrderAndUnknownFactsAreLeftOut) {
    auto f = connected();
    f.permission_rows = {{"Camera", cs::Ok{}}, {"Local network", cs::Checking{}}};
    f.plugin = app::PluginFact{.reported = true, .seconds_since_levels = 1.5};
    std::vector<std::string> titles;
    for (const auto& row : app::quick_status_rows(f)) titles.push_back(row.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Connected to OBS", "Camera", "Local network",
                                                "Stream settings vs. this machine", "Korvane Companion Plugin",
                                                "Canvas resolution", "OBS graphics renderer", "Browser sources render",
                                                "Program/Preview sync", "OBS render performance",
                                                "ffmpeg / ffprobe available"}));
    // With the recording settings read and separate files on, their rows follow the canvas.
    f.separate_files = true;
    // Separate files needs both the switch and this setup; with the switch alone the row stays
    // out, as a case in EdgeCasesOfTheFacts shows.
    f.recording_setup = app::RecordingSetupFact{"Simple", "x264"};
    f.recording_summary = app::RecordingSummaryFact{false, "x264 (CPU), Indistinguishable — what OBS records with"};
    f.disks = std::vector<app::DiskFact>{{"the startup disk", 80'000'000'000}};
    titles.clear();
    for (const auto& row : app::quick_status_rows(f)) titles.push_back(row.title);
    // Skips the connection and the two permission rows and compares the next seven titles. Disk
    // space now comes before the stream settings, and the two recording rows stand between canvas
    // and renderer.
    EXPECT_EQ(std::vector<std::string>(titles.begin() + 3, titles.begin() + 10),
              (std::vector<std::string>{"Disk space", "Stream settings vs. this machine", "Korvane Companion Plugin",
                                        "Canvas resolution", "Recording", "Separate files", "OBS graphics renderer"}));
}

// OBS's render performance is judged by its frame rate against what its video settings ask for
// and by the share of frames it drops, never by its processor use alone.
TEST(QuickStatus, RenderPerformanceWeighsFrameRateAndDroppedFrames) {
    // The two advice texts are kept apart so that each expected text also proves which reason was
    // chosen, the frame rate or the dropped frames.
    const std::string fps_advice =
        "OBS renders fewer frames than its video settings ask for: close other programs, or lower the output size or "
        "frame rate in Preflight › Video.";
    const std::string drop_advice =
        "Sustained dropping is OBS's encoder or render loop struggling; check OBS's own Stats window.";
    // Two verdicts are formed and the more severe one is shown. For the rate, under half of the
    // wanted rate fails and under nine tenths warns: at 30 FPS the limits are 15 and 27. For
    // drops, a tenth of the frames fails and a smaller share above 1% warns.
    struct Case {
        const char* what;
        // In order: processor use in percent, current frame rate, render frames dropped and their
        // total, output frames dropped and their total, and optionally the lowest rate of the last
        // half minute. The detail adds both kinds of drops together but shows the counts
        // separately.
        app::ObsStatsFact stats;
        // The wanted rate is a fraction, so 30000 over 1001 is about 29.97 and a measured 29.97 is
        // fine. With 0 and 0 the wanted rate is unknown, and 12 FPS must pass without a verdict.
        std::uint32_t fps_numerator, fps_denominator;  // OBS's video settings
        // Limits are compared before rounding: 14.9 fails though it is printed as 15, and 26.9
        // warns though it is printed as 27. With a low given, the low is what is judged, so 30 FPS
        // with a low of 9 fails and 29.97 with a low of 28 is fine. The text in brackets is left
        // out when the low equals the current rate, as with 12 and 12.
        std::string text;
    } cases[] = {
        {"a struggling OBS at low processor use", {10, 12, 371, 900, 0, 0}, 30, 1,
         "✗ 12 of 30 FPS — 10% CPU · 371 dropped. " + fps_advice},
        {"half the frame rate fails", {10, 14.9, 0, 0, 0, 0}, 30, 1, "✗ 15 of 30 FPS — 10% CPU · 0 dropped. " + fps_advice},
        {"below nine tenths warns", {10, 26.9, 0, 0, 0, 0}, 30, 1, "⚠ 27 of 30 FPS — 10% CPU · 0 dropped. " + fps_advice},
        {"nine tenths is fine", {10, 27, 0, 0, 0, 0}, 30, 1, "✓ 10% CPU · 27 FPS · 0 dropped"},
        {"29.97 of 30000/1001", {10, 29.97, 0, 0, 0, 0}, 30000, 1001, "✓ 10% CPU · 30 FPS · 0 dropped"},
        {"frame rate unknown: not judged", {10, 12, 0, 0, 0, 0}, 0, 0, "✓ 10% CPU · 12 FPS · 0 dropped"},
        {"more than half the frames dropped fails", {12, 30, 540, 1000, 0, 0}, 30, 1,
         "✗ 54.0% of frames dropped — 12% CPU · 30 FPS · 540 dropped (540 render of 1000, 0 output of 0). " + drop_advice},
        {"a tenth dropped fails", {12, 30, 0, 0, 100, 1000}, 30, 1,
         "✗ 10.0% of frames dropped — 12% CPU · 30 FPS · 100 dropped (0 render of 0, 100 output of 1000). " + drop_advice},
        {"just under a tenth warns", {12, 30, 99, 1000, 0, 0}, 30, 1,
         "⚠ 9.9% of frames dropped — 12% CPU · 30 FPS · 99 dropped (99 render of 1000, 0 output of 0). " + drop_advice},
        {"a failing frame rate outweighs a warning on drops", {12, 10, 20, 1000, 0, 0}, 30, 1,
         "✗ 10 of 30 FPS — 12% CPU · 20 dropped. " + fps_advice},
        {"failing drops outweigh a warning on the frame rate", {12, 25, 200, 1000, 0, 0}, 30, 1,
         "✗ 20.0% of frames dropped — 12% CPU · 25 FPS · 200 dropped (200 render of 1000, 0 output of 0). " + drop_advice},
        // A rate that swings between 9 and 30 is judged on its low of the last half minute: one verdict.
        {"a rate back up after a low still fails", {10, 30, 0, 0, 0, 0, 9}, 30, 1,
         "✗ 30 of 30 FPS (as low as 9 in the last 30 seconds) — 10% CPU · 0 dropped. " + fps_advice},
        {"a warning rate after a low fails", {10, 20, 0, 0, 0, 0, 9}, 30, 1,
         "✗ 20 of 30 FPS (as low as 9 in the last 30 seconds) — 10% CPU · 0 dropped. " + fps_advice},
        {"a low that only warns", {10, 29, 0, 0, 0, 0, 20}, 30, 1,
         "⚠ 29 of 30 FPS (as low as 20 in the last 30 seconds) — 10% CPU · 0 dropped. " + fps_advice},
        {"the low is the rate itself", {10, 12, 0, 0, 0, 0, 12}, 30, 1, "✗ 12 of 30 FPS — 10% CPU · 0 dropped. " + fps_advice},
        {"a steady rate with a fine low", {10, 29.97, 0, 0, 0, 0, 28}, 30, 1, "✓ 10% CPU · 30 FPS · 0 dropped"},
    };
    for (const auto& c : cases) {
        auto f = connected();
        f.stats = c.stats;
        // The wanted rate comes from the same stream settings that the "Stream settings vs. this
        // machine" row prints, so both rows rest on one source.
        f.stream_settings.fps_numerator = c.fps_numerator;
        f.stream_settings.fps_denominator = c.fps_denominator;
        // Picks the row by its title, so changes to other rows do not disturb this table.
        EXPECT_EQ(row_text(app::quick_status_rows(f), "OBS render performance"), c.text) << c.what;
    }
}

// Each case begins with a bare connection, makes one change and checks one row. Where a rule has a
// limit, the table holds a value on the limit and one just past it, so a slip between "under" and
// "at most" shows up.
TEST(QuickStatus, EdgeCasesOfTheFacts) {
    using Change = std::function<void(app::QuickStatusFacts&)>;
    // Returns a function that keeps its own copy of the list, because it runs later, in the loop,
    // when the argument is gone.
    auto disks = [](std::vector<app::DiskFact> d) { return [d](app::QuickStatusFacts& f) { f.disks = d; }; };
    // Builds the facts for a recording disk with a known rate. The inner function captures by
    // value for the same reason as the one in disks: it is called long after these parameters have
    // ended.
    auto recording = [](std::uint64_t free, std::uint64_t per_hour, std::uint32_t files) {
        return [=](app::QuickStatusFacts& f) {
            // The startup disk has 500 GB so that the recording disk is the lower of the two in
            // these cases and is the one judged.
            f.disks = {{"the startup disk", 500'000'000'000}, {"the disk OBS records to", free}};
            f.separate_files = true;
            // Bytes written per hour and the number of files. Free space divided by the rate gives
            // the time left: 36 GB at 18 GB an hour is exactly 2 h and passes, while
            // 35'995'000'000 bytes last 7199 seconds, shown as 1 h 59 min, and warn. Free space is
            // rounded down, to 35 GB here, whereas a rate of half a gigabyte is shown as 1 GB.
            f.last_recording_rate = app::RecordingRateFact{per_hour, files};
        };
    };
    struct Case {
        const char* what;
        // A std::function, since every lambda has a type of its own and the table needs one type
        // for them all.
        Change change;
        std::string title;
        // The whole text is compared, icon included, so a change of severity fails a case even
        // when the wording stays the same.
        std::string text;
    } cases[] = {
        {"startup disk just below the limit", disks({{"the startup disk", 19'999'999'999}}), "Disk space",
         "⚠ 19 GB free on the startup disk — screen capture can stall when the startup disk is nearly full, which OBS "
         "can't fix, and a recording fills it further. Free up space: at least 20 GB."},
        {"startup disk at the limit", disks({{"the startup disk", 20'000'000'000}}), "Disk space",
         "✓ 20 GB free — on the startup disk; under 20 GB, Preflight warns"},
        {"the lower of two low disks wins, with its own reason",
         disks({{"the startup disk", 15'000'000'000}, {"the disk OBS records to", 5'000'000'000}}), "Disk space",
         "⚠ 5 GB free on the disk OBS records to — a recording can stop when its disk fills. Free up space: at least 20 "
         "GB."},
        {"separate files without a rate",
         [](app::QuickStatusFacts& f) {
             // Both disks are above 20 GB, so the row is fine. The one with less space leads the
             // text, and the other follows.
             f.disks = {{"the startup disk", 80'000'000'000}, {"the disk OBS records to", 300'000'000'000}};
             f.separate_files = true;
             // A rate of 0 counts as no rate, even with 3 files, so no time left is worked out and
             // the text says it will be known after the first recording.
             f.last_recording_rate = app::RecordingRateFact{0, 3};
         },
         "Disk space",
         "✓ 80 GB free — on the startup disk, 300 GB on the disk OBS records to; under 20 GB, Preflight warns. Separate "
         "files add to each recording: how long the disk lasts is known after the first."},
        {"exactly 2 h left", recording(36'000'000'000, 18'000'000'000, 3), "Disk space",
         "✓ 36 GB free · about 2 h of recording — the last recording wrote 18 GB an hour in 3 files; on the disk OBS "
         "records to, 500 GB on the startup disk; under 2 h of recording or 20 GB, Preflight warns"},
        {"one second less", recording(35'995'000'000, 18'000'000'000, 1), "Disk space",
         "⚠ 35 GB free · about 1 h 59 min of recording — the last recording wrote 18 GB an hour in 1 file, with Separate "
         "file for each camera on. Free up space on the disk OBS records to, or turn it off in Preflight › Recording."},
        {"a rate below 1 GB an hour", recording(21'000'000'000, 500'000'000, 2), "Disk space",
         "✓ 21 GB free · about 42 h of recording — the last recording wrote 1 GB an hour in 2 files; on the disk OBS "
         "records to, 500 GB on the startup disk; under 2 h of recording or 20 GB, Preflight warns"},
        {"no snapshot: no disk row", [](app::QuickStatusFacts&) {}, "Disk space", "absent"},
        {"canvas 1920x1080", [](app::QuickStatusFacts& f) { f.canvas = std::pair{1920.0f, 1080.0f}; }, "Canvas resolution",
         "✓ 1920×1080 — shot placement adapts automatically (percentage-of-canvas bounds, not raw scale)."},
        {"canvas 1920x1081", [](app::QuickStatusFacts& f) { f.canvas = std::pair{1920.0f, 1081.0f}; }, "Canvas resolution",
         "✓ 1920×1081 — above the 1080p standard: streams well only if this computer and its upload keep up (User "
         "Manual, chapter 9, Resolution)."},
        {"canvas unknown", [](app::QuickStatusFacts& f) { f.canvas = std::pair{0.0f, 1080.0f}; }, "Canvas resolution",
         "⚠ Couldn't confirm — reconnect to refresh."},
        {"999 render frames never warn",
         [](app::QuickStatusFacts& f) { f.stats = app::ObsStatsFact{12, 30, 500, 999, 0, 0}; }, "OBS render performance",
         "✓ 12% CPU · 30 FPS · 500 dropped — within normal range"},
        {"1.1 % of 1000 warns",
         [](app::QuickStatusFacts& f) { f.stats = app::ObsStatsFact{12.4, 29.97, 11, 1000, 0, 0}; }, "OBS render performance",
         "⚠ 1.1% of frames dropped — 12% CPU · 30 FPS · 11 dropped (11 render of 1000, 0 output of 0). Sustained dropping "
         "is OBS's encoder or render loop struggling; check OBS's own Stats window."},
        {"1.0 % does not", [](app::QuickStatusFacts& f) { f.stats = app::ObsStatsFact{12, 30, 0, 0, 10, 1000}; },
         "OBS render performance", "✓ 12% CPU · 30 FPS · 10 dropped — within normal range"},
        {"no stats yet", [](app::QuickStatusFacts&) {}, "OBS render performance", "✓ 0% CPU · 0 FPS · 0 dropped"},
        {"renderer unknown", [](app::QuickStatusFacts&) {}, "OBS graphics renderer",
         "✓ Unknown — couldn't read OBS's renderer setting, and nothing depends on it."},
        {"renderer OpenGL", [](app::QuickStatusFacts& f) { f.renderer = "OpenGL"; }, "OBS graphics renderer", "✓ OpenGL"},
        {"tools missing", [](app::QuickStatusFacts& f) { f.tools_found = false; }, "ffmpeg / ffprobe available",
         "✗ Not found — set a path in Settings, or let Korvane auto-download it."},
        {"plugin outdated with versions",
         [](app::QuickStatusFacts& f) { f.plugin = app::PluginFact{true, "0.9", "1.0", true, std::nullopt}; },
         "Korvane Companion Plugin",
         "⚠ Outdated · update in Settings — installed 0.9, this build expects 1.0; features newer than the installed "
         "plugin stay switched off. Quit OBS, then Settings → \"Update plugin now\"."},
        {"separate files not read yet", [](app::QuickStatusFacts& f) { f.separate_files = true; }, "Separate files",
         "absent"},
        {"separate files off", [](app::QuickStatusFacts& f) { f.recording_setup = app::RecordingSetupFact{"", "x264"}; },
         "Separate files", "absent"},
        {"separate files on x264",
         [](app::QuickStatusFacts& f) {
             f.separate_files = true;
             // The id x264_lowcpu counts as x264, so the files are encoded on the processor and
             // the row warns. The capitals in the mode make no difference.
             f.recording_setup = app::RecordingSetupFact{"SIMPLE", "x264_lowcpu"};
         },
         "Separate files",
         "⚠ On the processor · 1 to 3 cores each — OBS records with x264, so each camera's separate file is encoded on "
         "the processor too, at 1080p: 1.2 cores of an M2 Max for gameplay, 2.6 of a Ryzen 9 5950X for a webcam's grain "
         "in a dim room. A busier picture or a slower computer costs more. If OBS starts falling behind, Korvane stops "
         "them and the show goes on. A graphics card OBS can encode on (NVIDIA NVENC, or VA-API on Intel and AMD) "
         "encodes them in hardware, at almost no cost."},
        {"separate files in hardware",
         [](app::QuickStatusFacts& f) {
             f.separate_files = true;
             // An empty output mode is not taken for Advanced, so the encoder is still looked up,
             // and its id is turned into a readable name.
             f.recording_setup = app::RecordingSetupFact{"", "ffmpeg_vaapi"};
         },
         "Separate files", "✓ VA-API H.264 — in hardware, almost no processor"},
        {"separate files, an encoder Korvane doesn't know",
         [](app::QuickStatusFacts& f) {
             f.separate_files = true;
             // An id without a known name is shown as it is and treated as hardware, so a new
             // encoder does not raise the processor warning.
             f.recording_setup = app::RecordingSetupFact{"Simple", "new_encoder"};
         },
         "Separate files", "✓ new_encoder — in hardware, almost no processor"},
        {"separate files with advanced output",
         [](app::QuickStatusFacts& f) {
             f.separate_files = true;
             // The same x264 that warns in Simple mode must not warn here. With Advanced output
             // the row leaves this encoder aside and refers to whatever the recording itself uses.
             f.recording_setup = app::RecordingSetupFact{"Advanced", "x264"};
         },
         "Separate files",
         "✓ OBS's own encoder — OBS is set to Advanced output, so the files use whatever encoder its recording does"},
        {"render test not run", [](app::QuickStatusFacts&) {}, "Browser sources render",
         "– Runs on connect — runs automatically as soon as Korvane connects to OBS, and again whenever this window is "
         "reopened. It is the only check that proves a vdo guest or screen share will actually appear, rather than that "
         "a setting looks right."},
        {"render test running, an older result is not shown",
         [](app::QuickStatusFacts& f) { f.render_test = {true, std::pair{std::uint8_t{0}, std::string("painted")}}; },
         "Browser sources render", "… "},
        {"render test painted",
         [](app::QuickStatusFacts& f) { f.render_test.result = std::pair{std::uint8_t{0}, std::string("Painted in 0.4 s")}; },
         "Browser sources render", "✓ Painted in 0.4 s"},
        {"render test did not paint",
         [](app::QuickStatusFacts& f) { f.render_test.result = std::pair{std::uint8_t{1}, std::string("blank page")}; },
         "Browser sources render", "✗ Not painting — blank page"},
        {"no browser source: not installed, and shows without guests go on",
         [](app::QuickStatusFacts& f) {
             // The number is the outcome of the render test: 0 for painted, 1 for not painted, 2
             // for could not tell. A 1 normally fails the row.
             f.render_test.result = std::pair{std::uint8_t{1}, std::string("This OBS has no browser source at all.")};
             // With nobody to show the pages, the 1 becomes a warning headed "Not installed",
             // because a show without guests can still run.
             f.render_test.shown_by = obs::PagesShownBy::Nobody;
         },
         "Browser sources render", "⚠ Not installed — This OBS has no browser source at all."},
        {"no browser source, and Korvane's own windows show the test page",
         [](app::QuickStatusFacts& f) {
             f.render_test.result = std::pair{std::uint8_t{0}, std::string("Korvane shows them itself.")};
             // A success through the page host gets the head "In Korvane's windows", where a plain
             // success shows the result's text alone.
             f.render_test.shown_by = obs::PagesShownBy::PageHost;
         },
         "Browser sources render", "✓ In Korvane's windows — Korvane shows them itself."},
        {"no browser source, and the test page never showed in Korvane's window",
         [](app::QuickStatusFacts& f) {
             f.render_test.result = std::pair{std::uint8_t{1}, std::string("Web pages are not showing — no window.")};
             // With the page host, a failure's text is used as it stands, without "Not painting"
             // in front. It has a dash of its own, so its first part can serve as the head.
             f.render_test.shown_by = obs::PagesShownBy::PageHost;
         },
         "Browser sources render", "✗ Web pages are not showing — no window."},
        {"no browser source, and the page host's check couldn't run",
         [](app::QuickStatusFacts& f) {
             f.render_test.result = std::pair{std::uint8_t{2}, std::string("no plugin")};
             // A 2 reads "Couldn't tell" with the page host as well; the later inconclusive case
             // expects the same head without one.
             f.render_test.shown_by = obs::PagesShownBy::PageHost;
         },
         "Browser sources render", "⚠ Couldn't tell — no plugin"},
        {"stream settings before OBS told its output size", [](app::QuickStatusFacts&) {},
         "Stream settings vs. this machine", "✓ "},
        {"stream settings with no earlier stream",
         [](app::QuickStatusFacts& f) { f.stream_settings = {std::nullopt, 1280, 720, 30000, 1001, 0}; },
         "Stream settings vs. this machine", "✓ 1280x720 at 30 fps — no earlier stream at these settings yet"},
        {"stream settings that held before",
         [](app::QuickStatusFacts& f) { f.stream_settings = {std::nullopt, 1920, 1080, 60, 0, 2}; },
         "Stream settings vs. this machine", "✓ 1920x1080 at 0 fps — nothing fell behind at these settings before"},
        {"a verdict on the upload",
         [](app::QuickStatusFacts& f) { f.stream_settings = {std::pair{std::uint8_t{4}, std::string("2 of 3 dropped")}, 1920, 1080, 30, 1, 3}; },
         "Stream settings vs. this machine", "⚠ Upload may not keep up — 2 of 3 dropped"},
        {"a verdict on something else",
         [](app::QuickStatusFacts& f) { f.stream_settings = {std::pair{std::uint8_t{9}, std::string("odd")}, 0, 0, 0, 0, 0}; },
         "Stream settings vs. this machine", "⚠ Check before going live — odd"},
        {"recording worth a look",
         [](app::QuickStatusFacts& f) { f.recording_summary = app::RecordingSummaryFact{true, "Same as stream — no better"}; },
         "Recording", "⚠ Same as stream — no better"},
        {"recording not read yet", [](app::QuickStatusFacts&) {}, "Recording", "absent"},
        {"render test inconclusive",
         [](app::QuickStatusFacts& f) { f.render_test.result = std::pair{std::uint8_t{2}, std::string("no source")}; },
         "Browser sources render", "⚠ Couldn't tell — no source"},
        {"no scene report yet", [](app::QuickStatusFacts&) {}, "Program/Preview sync", "… "},
        {"scenes as expected",
         [](app::QuickStatusFacts& f) { f.scene_sync = {std::nullopt, true, "Korvane A", "Korvane B", true}; },
         "Program/Preview sync", "✓ Program: Korvane A · Preview: Korvane B"},
        {"one scene as both",
         [](app::QuickStatusFacts& f) { f.scene_sync = {std::nullopt, true, "Korvane A", "Korvane A", false}; },
         "Program/Preview sync",
         "⚠ Preview = Program · click a shot or TAKE — 'Korvane A' is selected in OBS's Scenes list, so OBS shows it as "
         "both Program and Preview. Korvane's own staging is unaffected. Left alone so you can edit sources in OBS; "
         "clicking a shot or TAKE clears it."},
        {"scenes out of step",
         [](app::QuickStatusFacts& f) { f.scene_sync = {std::nullopt, true, "Korvane B", "Other", false}; },
         "Program/Preview sync",
         "✗ Out of step · Fix Scenes if it stays — OBS reports Program: Korvane B, Preview: Other, not what Korvane "
         "expects. It corrects itself within about 3 seconds; if it doesn't, use Fix Scenes."},
        {"another scene collection wins over any report",
         [](app::QuickStatusFacts& f) { f.scene_sync = {"Untitled", true, "Korvane A", "Korvane B", true}; },
         "Program/Preview sync",
         "✗ Scene collection changed · reconnect — OBS switched to 'Untitled', where Korvane's scenes aren't set up. "
         "Reconnect to continue; Fix Scenes can't help here."},
        {"plugin idle", [](app::QuickStatusFacts& f) { f.plugin = app::PluginFact{false, std::nullopt, "1.0", true, 3.0}; },
         "Korvane Companion Plugin",
         "✓ Installed — confirmed working this session, currently idle (no audio-capable source is live right now)."},
    };
    for (const auto& c : cases) {
        // Fresh facts for each case, so one case's change cannot reach the next.
        auto f = connected();
        c.change(f);
        EXPECT_EQ(row_text(app::quick_status_rows(f), c.title), c.text) << c.what;
    }
}

// A destination can send landscape (▭), on by default here, and portrait (▯), off by default.
// Problems are collected over all destinations; the first is spelled out and the rest are counted.
TEST(QuickStatus, StreamDestinationsCollectEveryProblem) {
    using D = app::DestinationFact;
    struct Case {
        // A destination that sends neither shape gets that one complaint, though its server is
        // empty too. With a server of " " there are two problems, the blank server and the missing
        // landscape key, hence "(and 1 more)". In the two-destination warning, A lacks both keys
        // while B is in order and is not mentioned.
        std::vector<D> destinations;
        // Compared with the destination's maximum: 6000 against 6000 is fine, 6001 warns. Cases
        // that set no maximum get no complaint about the rate.
        std::uint32_t landscape_kbps;
        std::string text;
    } cases[] = {
        {{}, 6000, "absent"},
        {{D{.name = "Site", .landscape = false, .portrait = false, .server = ""}}, 6000, "⚠ Site sends neither ▭ nor ▯"},
        {{D{.name = "Site", .server = " "}}, 6000, "⚠ Site has no server (and 1 more)"},
        {{D{.name = "Site", .server = "rtmp://x", .landscape_key = true, .stream_extra = "  ?bandwidthtest=true "}}, 6000,
         "⚠ Site is a private test: viewers won't see it"},
        {{D{.name = "Site", .server = "rtmp://x", .landscape_key = true, .max_kbps = 6000}}, 6000, "✓ Site ▭"},
        {{D{.name = "Site", .server = "rtmp://x", .landscape_key = true, .max_kbps = 6000}}, 6001,
         "⚠ Site takes at most 6000 kbps; ▭ is 6001"},
        {{D{.name = "A", .portrait = true, .server = "x"}, D{.name = "B", .server = "y", .landscape_key = true}}, 6000,
         "⚠ A ▭ has no key (and 1 more)"},
        {{D{.name = "A", .portrait = true, .server = "x", .landscape_key = true, .portrait_key = true},
          D{.name = "B", .server = "y", .landscape_key = true}},
         6000, "✓ A ▭▯, B ▭"},
    };
    for (const auto& c : cases) {
        auto f = connected();
        // An empty list removes the row altogether, which is the first case.
        f.destinations = c.destinations;
        f.landscape_kbps = c.landscape_kbps;
        EXPECT_EQ(row_text(app::quick_status_rows(f), "Stream destinations"), c.text);
    }
}

// Seconds are cut off, not rounded, and a zero count of minutes is left out after the hours: 3659
// seconds are 1 h, 0 min and 59 s, shown as "1 h". Below one hour the minutes stay, even as "0
// min". The value 7199 is the one behind the "1 h 59 min" disk warning above.
TEST(QuickStatus, DurationsAreWholeMinutesAndHours) {
    EXPECT_EQ(app::recording_duration(59), "0 min");
    EXPECT_EQ(app::recording_duration(3659), "1 h");
    EXPECT_EQ(app::recording_duration(3660), "1 h 1 min");
    EXPECT_EQ(app::recording_duration(7199), "1 h 59 min");
    EXPECT_EQ(app::recording_duration(7200), "2 h");
}

// A detail is split on its first " — " into a short part and the rest. An Ok row puts the short
// part in its note, while a Warning or Failed row puts it in its head. The second argument changes
// where an Ok row's text goes: with false a long one moves to a line of its own, with true it
// moves to the tooltip.
TEST(StatusLights, RowTextsSplitTheDetailOnItsFirstDash) {
    // The é takes two bytes in UTF-8, so this text tells a limit counted in characters from one
    // counted in bytes.
    const std::string exactly34 = "abcdefghijklmnopqrstuvwxyzé1234567";  // 34 characters, 35 bytes
    // Confirms the two-byte é first; with any other encoding the length checks below would prove
    // nothing.
    ASSERT_EQ(exactly34.size(), 35u);
    auto narrow_ok = app::row_texts(cs::Ok{exactly34}, false);
    EXPECT_EQ(narrow_ok.note, exactly34);
    EXPECT_FALSE(narrow_ok.own_line);
    // One character more, 35 in all, is past the limit: the note stays empty and the full text
    // goes to own_line, so nothing is cut off.
    auto long_ok = app::row_texts(cs::Ok{exactly34 + "8"}, false);
    EXPECT_FALSE(long_ok.note);
    EXPECT_EQ(long_ok.own_line, exactly34 + "8");

    auto tipped = app::row_texts(cs::Ok{"Verdict — and why"}, true);
    EXPECT_EQ(tipped.note, "Verdict");
    EXPECT_EQ(tipped.tooltip, "and why");
    // The part before the dash has 61 characters, too many for a note. The tooltip then takes the
    // entire detail, dash included, instead of just the tail, so the first part is not lost.
    auto too_long = app::row_texts(cs::Ok{std::string(61, 'x') + " — tail"}, true);
    EXPECT_FALSE(too_long.note);
    EXPECT_EQ(too_long.tooltip, std::string(61, 'x') + " — tail");

    // Surrounding spaces are trimmed. Without a dash there is nothing to split, so head and
    // tooltip both carry the whole text.
    auto plain_warning = app::row_texts(cs::Warning{"  No separator here "}, true);
    EXPECT_EQ(plain_warning.head, "No separator here");
    EXPECT_EQ(plain_warning.tooltip, "No separator here");
    // A second dash does not split again; it stays inside the tooltip.
    auto failed = app::row_texts(cs::Failed{"Head — first — second"}, false);
    EXPECT_EQ(failed.head, "Head");
    EXPECT_EQ(failed.tooltip, "first — second");
    // Checking has no detail to split, so there is no head. An Ok without a detail likewise gives
    // no note at all, rather than an empty one.
    EXPECT_FALSE(app::row_texts(cs::Checking{}, true).head);
    EXPECT_FALSE(app::row_texts(cs::Ok{}, true).note);
}
