// korvane-dev preshow checks --png draws the Pre-show window's checks box through a hidden
// window under Xvfb: a show whose file is gone gets the red "to fix" chip, not the green one.
#include "support/build_paths.h"
#include "support/obs_instance.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include "show_format/show_format.h"
#include "show_records/project_file.h"

#include <gtest/gtest.h>
#include <stb_image.h>

using namespace test_support;

TEST(PreshowChecksPng, AShowWithAFileGoneGetsTheRedChip) {
    Xvfb xvfb;
    TempDir folder;
    TempDir logs;
    show::ShotSpec gone;
    gone.name = "Intro";
    gone.source_type = show::SourceType::Video;
    gone.source_ref = "intro.mov";
    show::ProjectFile document;
    document.version = 1;
    document.layers.emplace_back();
    document.layers[0].shots = {gone};
    show_format::ShowFormat record;
    record.name = "Gig";
    record.content = document.to_value();
    ASSERT_TRUE(show_format::save(record, folder / "Gig.json"));

    const auto png = (folder / "checks.png").string();
    auto run = run_program({built_program("korvane-dev"), "preshow", "checks", (folder / "Gig.json").string(), "--png",
                            png},
                           {{"DISPLAY", xvfb.display()}, {"KORVANE_LOG_DIR", logs.path().string()}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("✗ Media files resolve: 1 missing · intro.mov — "), std::string::npos) << run.out;
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &n, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 360);
    // The chip's cross and words, top left: red (#dc5050) shows, the ready green (#5ac85a) doesn't.
    int red = 0, green = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            const unsigned char* p = pixels + (y * w + x) * 3;
            if (p[0] > 180 && p[1] < 110 && p[2] < 110) ++red;
            if (p[1] > 160 && p[0] < 120 && p[2] < 120) ++green;
        }
    stbi_image_free(pixels);
    EXPECT_GT(red, 20);
    EXPECT_EQ(green, 0);
}
