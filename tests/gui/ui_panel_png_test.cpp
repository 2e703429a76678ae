// korvane-dev ui draws a panel of the real code through a hidden window under Xvfb into a PNG:
// the crop editor's kept region is shown bright and what is cut away darkened.
#include "support/build_paths.h"
#include "support/obs_instance.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <vector>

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

namespace {

// The panel drawn into a PNG of the given size; how many of its pixels carry the colour (each
// channel within 12).
struct DrawnPanel {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    int count_near(int r, int g, int b) const {
        int n = 0;
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
            if (std::abs(rgb[i] - r) <= 12 && std::abs(rgb[i + 1] - g) <= 12 && std::abs(rgb[i + 2] - b) <= 12) ++n;
        return n;
    }
};

DrawnPanel draw_panel(const Xvfb& xvfb, const TempDir& logs, std::vector<std::string> args, const std::string& png) {
    args.insert(args.begin(), built_program("korvane-dev"));
    args.insert(args.end(), {"--png", png});
    auto run = run_program(args, {{"DISPLAY", xvfb.display()}, {"KORVANE_LOG_DIR", logs.path().string()}});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    DrawnPanel panel;
    int n = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &panel.width, &panel.height, &n, 3);
    if (!pixels) return panel;
    panel.rgb.assign(pixels, pixels + panel.width * panel.height * 3);
    stbi_image_free(pixels);
    return panel;
}

}  // namespace

TEST(UiPanelPng, TheTrimRowsTheBoxEditorAndTheSlideshowEditorAreDrawn) {
    Xvfb xvfb;
    TempDir out;
    TempDir logs;
    const auto trim = draw_panel(xvfb, logs, {"ui", "trim-rows", "--file", (out / "clip.mp4").string(), "--length", "65.3"},
                                 (out / "trim.png").string());
    EXPECT_EQ(trim.width, 640);
    EXPECT_EQ(trim.height, 200);

    write_file(out / "boxes.json", R"({"selected": 0, "items": [
        {"name": "Host", "rect": [0.1, 0.1, 0.4, 0.4], "source_size": [1920, 1080], "can_mask": true},
        {"name": "Host name", "rect": [0.1, 0.4, 0.4, 0.1], "band_of": 0}]})");
    const auto boxes = draw_panel(xvfb, logs, {"ui", "box-editor", (out / "boxes.json").string()}, (out / "boxes.png").string());
    EXPECT_EQ(boxes.width, 600);
    // The selected box's outline is drawn in blue (137, 180, 250).
    EXPECT_GT(boxes.count_near(137, 180, 250), 100);

    write_file(out / "slides.json", R"({"rows": [{"name": "Slides", "shots": [
        {"name": "Sponsors", "kind": "SlideShow", "slides": ["/pics/a.png", "/pics/b.png"]}]}], "steps": []})");
    const auto slides = draw_panel(xvfb, logs,
                                   {"ui", "slideshow-editor", "--scenario", (out / "slides.json").string(), "--shot", "0,0",
                                    "--set", "secs=2,8", "--set", "transition=Crossfade", "--set", "transition_ms=1500"},
                                   (out / "slides.png").string());
    EXPECT_EQ(slides.width, 720);
    // The capped fade's label is orange (250, 179, 135); the current slide's frame blue.
    EXPECT_GT(slides.count_near(250, 179, 135), 10);
    EXPECT_GT(slides.count_near(137, 180, 250), 20);
}

TEST(UiPanelPng, TheStageLookPreviewShowsTheMaskedBoxAndBothNameBands) {
    Xvfb xvfb;
    TempDir out;
    TempDir logs;
    write_file(out / "look.json", R"({"live_stage": {"host_name": "Mara", "pip_mask": "Circle",
        "pip_mask_fit": {"size": 1, "x": 0, "y": 0, "corner": 0.16, "rotation": 0, "stroke": 0.04,
                         "stroke_color": [249, 226, 175]},
        "look": {"bg": "Color", "color": [40, 90, 200], "opacity": 1, "corners": 0.2}}})");
    const auto stage = draw_panel(xvfb, logs, {"ui", "stage-preview", "--scenario", (out / "look.json").string()},
                                  (out / "stage.png").string());
    EXPECT_EQ(stage.width, 520);
    // The circle's border in its cream colour; the two bands in blue (the host's is 227 × 25
    // points less its words, the guest's about 85 × 17).
    EXPECT_GT(stage.count_near(249, 226, 175), 150);
    EXPECT_GT(stage.count_near(40, 90, 200), 4000);
}
