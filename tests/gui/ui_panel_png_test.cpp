// korvane-dev ui draws a panel of the real code through a hidden window under Xvfb into a PNG:
// the crop editor's kept region is shown bright and what is cut away darkened.
#include "support/build_paths.h"
#include "support/obs_instance.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <stb_image.h>

using namespace test_support;

TEST(UiPanelPng, TheCropEditorIsDrawnWithItsCutAwayPartsDarkened) {
    Xvfb xvfb;
    TempDir out;
    TempDir logs;
    const auto png = (out / "crop.png").string();
    auto run = run_program({built_program("korvane-dev"), "ui", "crop-editor", "--source", "1920x1080", "--crop",
                            "0,960,0,0", "--png", png},
                           {{"DISPLAY", xvfb.display()}, {"KORVANE_LOG_DIR", logs.path().string()}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "crop L0 R960 T0 B0 kept 960x1080\n");
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &n, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 1000);
    EXPECT_EQ(h, 700);
    // The picture is 340 points wide from the window's left padding: the kept left half shows
    // the placeholder grey (48), the cut right half the same grey darkened.
    auto grey_at = [&](int x, int y) { return static_cast<int>(pixels[(y * w + x) * 3]); };
    int kept = -1, cut = -1;
    for (int y = 20; y < 200 && kept < 0; ++y)
        if (grey_at(60, y) == 48) kept = y;
    ASSERT_GE(kept, 0) << "no kept part found";
    cut = grey_at(300, kept + 20);
    EXPECT_EQ(grey_at(60, kept + 20), 48);
    EXPECT_LT(cut, 30);
    stbi_image_free(pixels);
}
