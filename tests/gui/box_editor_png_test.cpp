// korvane-dev ui box-editor drawn under Xvfb: the selected box shows its blue outline and its
// four white corner handles.
#include "support/build_paths.h"
#include "support/obs_instance.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <stb_image.h>

using namespace test_support;

TEST(UiBoxEditorPng, TheSelectedBoxHasItsOutlineAndCornerHandles) {
    Xvfb xvfb;
    TempDir out;
    const auto fixture = out / "two.json";
    write_file(fixture, R"({"items":[{"name":"Cam","rect":[0.1,0.1,0.4,0.4]},{"name":"Slide","rect":[0.55,0.5,0.4,0.4]}]})");
    const auto png = (out / "box.png").string();
    auto run = run_program({built_program("korvane-dev"), "ui", "box-editor", fixture.string(), "--png", png},
                           {{"DISPLAY", xvfb.display()}, {"KORVANE_LOG_DIR", out.path().string()}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &n, 3);
    ASSERT_NE(pixels, nullptr);
    int outline = 0, white = 0;
    for (int i = 0; i < w * h; ++i) {
        const int r = pixels[i * 3], g = pixels[i * 3 + 1], b = pixels[i * 3 + 2];
        if (std::abs(r - 137) < 8 && std::abs(g - 180) < 8 && std::abs(b - 250) < 8) ++outline;
        if (r > 245 && g > 245 && b > 245) ++white;
    }
    stbi_image_free(pixels);
    // A 2-point outline around a 144 × 81 point box, and four white dots of radius 5 inside their
    // black rings (each about 36 fully white pixels).
    EXPECT_GT(outline, 2 * (144 + 81) * 2 / 2);
    EXPECT_GT(white, 4 * 25);
}
