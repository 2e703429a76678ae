// korvane-dev ui draws the going-live sections and windows under Xvfb: the destinations section
// of three sites with its tiles, summary and details area; the Stream Monitor, which opens the
// report; the stream health list; and the machine load row.
#include "support/build_paths.h"
#include "support/obs_instance.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <fstream>

using namespace test_support;

namespace {

// Runs `korvane-dev ui` once per drawing, with a PNG to write and a dump of the drawn items to
// print. The tests check the dump line by line, its fields separated by tabs, and take no more
// from the image than its size. Input comes from a fixture file or from JSON written just before
// the run. Each run is a new process, so nothing pressed or unfolded in one drawing carries over
// to the next.
struct DrawnPng {
    ProgramRun run;
    int width = 0, height = 0;
};

DrawnPng draw(Xvfb& xvfb, const TempDir& logs, std::vector<std::string> args, const std::string& png) {
    args.insert(args.begin(), {built_program("korvane-dev"), "ui"});
    args.insert(args.end(), {"--png", png, "--dump"});
    DrawnPng drawn;
    drawn.run = run_program(args, {{"DISPLAY", xvfb.display()}, {"KORVANE_LOG_DIR", logs.path().string()}});
    int n = 0;
    // A PNG that was never written leaves width and height at 0, so the tests' size checks also
    // catch a missing image. The pixels themselves are not needed and are freed at once.
    if (unsigned char* pixels = stbi_load(png.c_str(), &drawn.width, &drawn.height, &n, 3)) stbi_image_free(pixels);
    return drawn;
}

// Matches the beginning of a line, never its middle, and ignores what follows: "tile\tStudio
// server" matches whatever state the tile is in. The second test covers the first line, which has
// no newline before it.
bool has_line(const std::string& out, const std::string& start) {
    return out.find("\n" + start) != std::string::npos || out.starts_with(start);
}

}  // namespace

TEST(GoingLivePng, TheDestinationsSectionWithThreeSites) {
    Xvfb xvfb;
    TempDir out, logs;
    const auto fixture = test_data_dir() + "/gui/fixtures/three-destinations.json";
    auto drawn = draw(xvfb, logs, {"destinations", "--fixture", fixture}, (out / "d.png").string());
    ASSERT_EQ(drawn.run.exit_code, 0) << drawn.run.err;
    EXPECT_EQ(drawn.width, 620);
    const auto& text = drawn.run.out;
    EXPECT_TRUE(has_line(text, "tile\tMy YouTube\tenabled")) << text;
    // One site is selected for the show, so the others start folded away.
    EXPECT_TRUE(has_line(text, "selectable\t▸ Other sites · 4\tenabled")) << text;
    // Given without its state fields, so a tile in any state would fail this.
    EXPECT_FALSE(has_line(text, "tile\tStudio server")) << text;
    EXPECT_TRUE(has_line(text, "text\tClick a site to see its details.")) << text;
    EXPECT_TRUE(has_line(text, "button\t+ Custom RTMP\tenabled")) << text;

    // Unfolded, they show; a click opens the site's details.
    drawn = draw(xvfb, logs, {"destinations", "--fixture", fixture, "--press", "▸ Other sites · 4", "--click", "Studio server"},
                 (out / "d2.png").string());
    // The sites start folded again in this run, so the press has to unfold them before the click
    // can find the tile. The press quotes the whole label with its count, which the unfolded
    // heading drops.
    ASSERT_EQ(drawn.run.exit_code, 0) << drawn.run.err;
    EXPECT_TRUE(has_line(drawn.run.out, "selectable\t▾ Other sites\tenabled")) << drawn.run.out;
    EXPECT_TRUE(has_line(drawn.run.out, "tile\tFacebook\tenabled\tnot set up")) << drawn.run.out;
    EXPECT_TRUE(has_line(drawn.run.out, "tile\tStudio server\tenabled\tset up\ton")) << drawn.run.out;
    EXPECT_TRUE(has_line(drawn.run.out, "field\tName\tenabled\tStudio server")) << drawn.run.out;
    EXPECT_FALSE(has_line(drawn.run.out, "text\tClick a site to see its details."));

    // `none.json` is never written: an unreadable fixture must end in exit code 1 with a message
    // on stderr.
    auto missing = run_program({built_program("korvane-dev"), "ui", "destinations", "--fixture", (out / "none.json").string()});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_FALSE(missing.err.empty());
}

TEST(GoingLivePng, TheStreamMonitorOpensTheReport) {
    Xvfb xvfb;
    TempDir out, logs;
    const auto stats = out / "stats.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // child reads it.
    std::ofstream(stats) << R"({"render": 100, "encoder": 100, "upload": 40})";
    auto drawn = draw(xvfb, logs, {"stream-monitor", "--stats", stats.string(), "--press", "Stream Health Report…"},
                      (out / "m.png").string());
    ASSERT_EQ(drawn.run.exit_code, 0) << drawn.run.err;
    EXPECT_GT(drawn.width, 0);
    // With readings of 100, 100 and 40 the monitor shows 55%, which is neither the lowest reading
    // nor their average of 80, and it names the upload as the cause.
    EXPECT_TRUE(has_line(drawn.run.out, "text\t55%")) << drawn.run.out;
    EXPECT_TRUE(has_line(drawn.run.out, "text\theld down by the upload"));
    EXPECT_TRUE(has_line(drawn.run.out, "opened Stream Health Report"));
    EXPECT_TRUE(has_line(drawn.run.out, "text\tWhat to change before the next show"));

    // An empty object stands for no readings at all, which must give the hint and not a
    // percentage.
    std::ofstream(stats, std::ios::trunc) << "{}";
    drawn = draw(xvfb, logs, {"stream-monitor", "--stats", stats.string()}, (out / "m0.png").string());
    ASSERT_EQ(drawn.run.exit_code, 0) << drawn.run.err;
    EXPECT_TRUE(has_line(drawn.run.out, "text\tNothing measured yet — connect to OBS."));
}

TEST(GoingLivePng, TheMachineLoadRowDrawsItsBar) {
    Xvfb xvfb;
    TempDir out, logs;
    const auto history = out / "h.json";
    std::ofstream(history) << R"({"sessions": [{"ended": 1760000000, "worst_render_pct": 0.0, "worst_encode_pct": 0.0,
        "worst_congestion": 0.0, "net_lost_pct": null, "peak_cpu": 55.0, "video_kbps": 6000, "width": 1920,
        "height": 1080, "fps": 30.0, "baseline": {"cpu_pct": 55.0, "mem_pct": 40.0, "processes": 300},
        "sustained_cpu": 55.0, "dips": []}]})";
    auto drawn = draw(xvfb, logs, {"machine-load", "--history", history.string(), "--cpu", "70"}, (out / "l.png").string());
    ASSERT_EQ(drawn.run.exit_code, 0) << drawn.run.err;
    // The space is a no-break one; a plain space here would not match. The 70 is the load given by
    // `--cpu`, not the 55 of the recorded session, and starts_with requires the row to come first
    // in the dump.
    EXPECT_TRUE(drawn.run.out.starts_with("machine\u00a070%")) << drawn.run.out;
    EXPECT_EQ(drawn.width, 520);
}
