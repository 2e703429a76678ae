// korvane-dev checks quick: the Quick Status rows from a file of facts, and a clear refusal of a
// bad file.
#include "support/build_paths.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace test_support;

namespace {

// Runs the built korvane-dev program once for each set of facts and judges it from outside, by its
// output, error text and exit code. The facts travel as JSON in state.json, named with --state,
// while logs go to a second temporary folder. Exit code 0 means the rows were printed, even if
// some of them warn or fail; 1 means the facts file could not be used, and 2 goes with a check
// name that isn't known.
struct Checks {
    TempDir dir;
    TempDir logs;
    // No state means no --state option at all, which is not the same as an empty file. Runs on one
    // Checks share the same path, so they must follow one another.
    ProgramRun run(const std::optional<std::string>& state) {
        std::vector<std::string> argv = {built_program("korvane-dev"), "checks", "quick"};
        if (state) {
            write_file(dir.path() / "state.json", *state);
            argv.push_back("--state");
            argv.push_back((dir.path() / "state.json").string());
        }
        return run_program(argv, {{"KORVANE_LOG_DIR", logs.path().string()}});
    }
};

// The added newlines make this a whole-line match, the first line included: "✓ Connected to OBS"
// is not found in a line that goes on after it. The line must also end with a newline in the
// output.
bool has_line(const std::string& out, const std::string& line) { return ("\n" + out).find("\n" + line + "\n") != std::string::npos; }

}  // namespace

TEST(ChecksCommand, PrintsTheRowsOfTheFacts) {
    Checks checks;
    auto none = checks.run(std::nullopt);
    // The one row printed is a failed one, yet the program itself succeeded.
    EXPECT_EQ(none.exit_code, 0) << none.err;
    EXPECT_EQ(none.out, "✗ Connected to OBS: Not connected — connect before reviewing.\n");

    // The free space is one byte short of 20 GB and must show as 19: rounded to the nearest it
    // would read 20 GB beside advice to free up at least 20. The canvas is one line taller than
    // 1080.
    auto run = checks.run(R"({"connected": true, "disks": [{"label": "the startup disk", "free": 19999999999}],
        "canvas": [1920, 1081], "renderer": "OpenGL", "tools_found": true})");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(has_line(run.out, "✓ Connected to OBS")) << run.out;
    EXPECT_TRUE(has_line(run.out, "⚠ Disk space: 19 GB free on the startup disk — screen capture can stall when the startup "
                                  "disk is nearly full, which OBS can't fix, and a recording fills it further. Free up "
                                  "space: at least 20 GB."))
        << run.out;
    EXPECT_NE(run.out.find("✓ Canvas resolution: 1920×1081 — above the 1080p standard"), std::string::npos) << run.out;
    // The facts say nothing about the local network, and that shows as a warning rather than a
    // missing row.
    EXPECT_NE(run.out.find("⚠ Local network: Not allowed yet"), std::string::npos) << run.out;

    // 36 GB at 18 GB an hour gives 2 h. The rate already covers both files; multiplying it by the
    // 2 files would give 1 h.
    auto recording = checks.run(R"({"connected": true, "disks": [{"label": "the startup disk", "free": 36000000000}],
        "separate_files": true, "last_recording_rate": {"bytes_per_hour": 18000000000, "files": 2}})");
    ASSERT_EQ(recording.exit_code, 0) << recording.err;
    EXPECT_NE(recording.out.find("✓ Disk space: 36 GB free · about 2 h of recording"), std::string::npos) << recording.out;

    // What OBS records with, the stream's settings, and an OBS without a browser source.
    auto obs = checks.run(R"({"connected": true, "recording": {"output_mode": "Simple", "rec_encoder": "x264",
        "rec_quality": "HQ"}, "video": {"base_width": 1920, "base_height": 1080, "output_width": 1280, "output_height": 720},
        "stream_settings": {"width": 1280, "height": 720, "fps_numerator": 30, "fps_denominator": 1},
        "render_test": {"verdict": 1, "message": "No browser source.", "browser_source": false}})");
    ASSERT_EQ(obs.exit_code, 0) << obs.err;
    EXPECT_TRUE(has_line(obs.out, "⚠ Recording: 1280×720, below the 1920×1080 canvas — OBS scales the picture down before "
                                  "it records and streams. Preflight › Video sets what OBS sends out."))
        << obs.out;
    EXPECT_TRUE(has_line(obs.out, "✓ Stream settings vs. this machine: 1280x720 at 30 fps — no earlier stream at these "
                                  "settings yet"))
        << obs.out;
    // Verdict 1 is only a warning here, as no browser source is installed; with page_host set, the
    // same verdict below is a failure.
    EXPECT_TRUE(has_line(obs.out, "⚠ Browser sources render: Not installed — No browser source.")) << obs.out;

    // No browser source, and Korvane's own windows show the pages, or fail to.
    struct Hosted {
        int verdict;
        const char* message;
        const char* line;
    };
    for (const auto& c : {Hosted{0, "Shown.", "✓ Browser sources render: In Korvane's windows — Shown."},
                          Hosted{1, "Web pages are not showing — no window.",
                                 "✗ Browser sources render: Web pages are not showing — no window."}}) {
        // Doubled braces are how fmt writes a literal brace, so only the two single pairs are
        // filled in. The message goes in unescaped and must not hold a quote or a backslash.
        auto hosted = checks.run(fmt::format(R"({{"connected": true, "render_test": {{"verdict": {}, "message": "{}",
            "browser_source": false, "page_host": true}}}})",
                                             c.verdict, c.message));
        ASSERT_EQ(hosted.exit_code, 0) << hosted.err;
        EXPECT_TRUE(has_line(hosted.out, c.line)) << hosted.out;
    }
}

TEST(ChecksCommand, ABadFileIsRefusedWithAMessage) {
    Checks checks;
    // The messages are fragments looked for in the error output, each naming the part at fault.
    // "{" fails as JSON, while "[1]" is valid JSON of the wrong kind and gets a different message.
    struct Case {
        const char* state;
        const char* message;
    } cases[] = {
        {"{", "isn't JSON"},
        {"[1]", "the state` must be an object"},
        {R"({"connected": "yes"})", "`connected` must be true or false"},
        {R"({"connected": true, "disks": [{"label": "x", "free": -1}]})", "`disks[].free` must be a whole number"},
        {R"({"connected": true, "disks": [{"free": 1}]})", "each of `disks` needs"},
        {R"({"connected": true, "canvas": "big"})", "`canvas` must be"},
        {R"({"connected": true, "recording": {}, "video": {"base_width": 0}})", "`video` needs"},
        {R"({"connected": true, "render_test": {"verdict": "bad"}})", "`render_test.verdict` must be"},
    };
    for (const auto& c : cases) {
        auto run = checks.run(c.state);
        EXPECT_EQ(run.exit_code, 1) << c.state;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.state << ": " << run.err;
    }
    TempDir dir;
    // A file that isn't there, in a fresh empty folder, ends with the same code as one with bad
    // contents.
    auto missing = run_program({built_program("korvane-dev"), "checks", "quick", "--state", (dir.path() / "no.json").string()});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_EQ(run_program({built_program("korvane-dev"), "checks", "slow"}).exit_code, 2);
}
