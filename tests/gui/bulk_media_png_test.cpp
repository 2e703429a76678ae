// The App's "📦 Bulk Media" window drawn under Xvfb by korvane-dev bulk window: the table and the
// tiles of a measured folder, the first-use text of an empty one, and three ticked rows copied
// into the show, which the Library tab then lists.
#include "support/build_paths.h"
#include "support/media_fixtures.h"
#include "support/obs_instance.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <stb_image.h>

using namespace test_support;

namespace {

namespace fs = std::filesystem;

// Runs `korvane-dev bulk window` as a child process on a virtual display and judges it by its exit
// code, its printed lines and the size of its PNG. SetUp fills one bulk folder with a video,
// pictures, a sound and a text, and makes an empty show folder. The single test then makes three
// runs: the table run copies files into the show, the tiles run opens the same two folders
// afterwards, and the last run gets a fresh empty folder.
class BulkMediaPng : public testing::Test {
protected:
    Xvfb xvfb;
    TempDir dir, out;
    IsolatedHome home;
    // Both paths are built from `dir`, so they must stay declared after it: members are
    // initialised in the order of declaration.
    fs::path bulk = dir / "Bulk", show = dir / "Shows media" / "Gig";

    void SetUp() override {
        fs::create_directories(bulk / "Video");
        fs::create_directories(bulk / "Pictures");
        fs::create_directories(bulk / "Audio");
        fs::create_directories(show);
        library_test::make_clip(bulk / "Video/opening.mp4", 640, 360, 2);
        library_test::make_picture(bulk / "Pictures/wide.png", 1600, 400);
        library_test::make_picture(bulk / "Pictures/portrait.jpg", 1080, 1920);
        library_test::make_sound(bulk / "Audio/tone.wav", 3);
        write_file(bulk / "Text/Welcome.txt", "Good evening and welcome.\nTonight: the band.");
    }

    // The caller gives only what differs between runs; the program and its subcommands go in
    // front, the PNG path at the end.
    ProgramRun window(std::vector<std::string> args, const std::string& png) {
        args.insert(args.begin(), {built_program("korvane-dev"), "bulk", "window"});
        args.insert(args.end(), {"--png", png});
        return run_program(args, {{"DISPLAY", xvfb.display()}, {"KORVANE_LOG_DIR", (dir / "logs").string()}});
    }

    // Checks that the PNG decodes and has the window's size, not what it shows. A failed ASSERT
    // leaves only this helper, so the test itself carries on.
    static void expect_drawn(const std::string& png) {
        int w = 0, h = 0, n = 0;
        unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &n, 3);
        ASSERT_NE(pixels, nullptr) << png;
        EXPECT_EQ(w, 1400);
        EXPECT_EQ(h, 820);
        stbi_image_free(pixels);
    }
};

TEST_F(BulkMediaPng, TableTilesAndTheEmptyFolderAreDrawnAndTickedRowsReachTheLibrary) {
    const auto table_png = (out / "bulk-table.png").string();
    // The copy button's label carries the number of ticked rows, so the last press finds its
    // button only once all three ticks have taken effect.
    const auto table = window({"--bulk", bulk.string(), "--show", show.string(), "--sort", "name", "--press", "bulk click:opening",
                               "--press", "bulk tick:opening", "--press", "bulk tick:tone", "--press", "bulk tick:wide", "--press",
                               "⬇ Copy 3 to this show's Media Library"},
                              table_png);
    ASSERT_EQ(table.exit_code, 0) << table.out << table.err;
    EXPECT_NE(table.out.find("notice: Copied 3 files into the Media Library.\n"), std::string::npos) << table.out;
    for (const char* name : {"library: opening\n", "library: tone\n", "library: wide\n"})
        EXPECT_NE(table.out.find(name), std::string::npos) << table.out;
    // The portrait picture lies in the same folder as the ticked wide one but was never ticked, so
    // its absence shows that the copy follows the ticks.
    EXPECT_EQ(table.out.find("library: portrait\n"), std::string::npos) << table.out;
    expect_drawn(table_png);

    const auto tiles_png = (out / "bulk-tiles.png").string();
    const auto tiles = window({"--bulk", bulk.string(), "--show", show.string(), "--tiles", "--press", "bulk click:Welcome"}, tiles_png);
    ASSERT_EQ(tiles.exit_code, 0) << tiles.out << tiles.err;
    expect_drawn(tiles_png);

    // The shared bulk folder is already filled, so the first-use text needs a folder of its own;
    // no show is passed either.
    TempDir empty;
    const auto empty_png = (out / "bulk-empty.png").string();
    const auto first_use = window({"--bulk", empty.path().string()}, empty_png);
    ASSERT_EQ(first_use.exit_code, 0) << first_use.out << first_use.err;
    expect_drawn(empty_png);
}

}  // namespace
