// The side panel's two pictures of what the audience sees: the slideshow preview's frame and
// caption, the live stage look preview's hint, name bands and banner row, its corners row, and
// where the "▯ Parts" window opens beside the 9:16 monitor.
#include "app/guests/stage_look_preview.h"
#include "app/harness/panel_runner.h"
#include "app/pictures/parts_window_place.h"
#include "app/titles/slideshow_preview.h"
#include "support/app_headless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks the sums behind the side panel's pictures against tables, and checks what the previews
// draw by running them in a headless frame and reading the recorder. Sizes, captions and window
// places come from plain values and need no window. The stage look tests share a fixture: they
// change its inputs, call frame() and read the bands or the report of that latest frame. Clicks
// and typed values are put into the recorder before the frame that is to notice them.
TEST(SlideshowPreview, TheFrameTakesTheCanvasShapeWithinItsFloors) {
    struct Case {
        const char* what;
        float canvas_w, canvas_h, avail_w, avail_h;
        float w, h, picture_w;
    };
    const Case cases[] = {
        {"room enough", 1920, 1080, 320, 400, 320, 180, 320},
        {"a short area caps the height", 1920, 1080, 320, 200, 320, 148, 148 * 16.0f / 9},
        {"a narrow tab still gets 80 points", 1920, 1080, 60, 400, 80, 60, 60 * 16.0f / 9},
        {"90 points high gives the 60-point floor", 1920, 1080, 320, 90, 320, 60, 60 * 16.0f / 9},
        {"a canvas of height 0 is 16:9", 1920, 0, 320, 400, 320, 180, 320},
        {"a tall canvas", 1080, 1920, 320, 400, 320, 348, 348 * 0.5625f},
    };
    // The height follows the canvas shape, is capped at the available height less 52 and never
    // falls below 60: 200 available gives 148, while 90 gives 38 and so 60. The width has its own
    // floor of 80.
    for (const auto& c : cases) {
        const auto f = app::slideshow_frame(c.canvas_w, c.canvas_h, c.avail_w, c.avail_h);
        EXPECT_FLOAT_EQ(f.w, c.w) << c.what;
        EXPECT_FLOAT_EQ(f.h, c.h) << c.what;
        // The picture's width comes from the final height, not from the frame's width: 60 × 16 / 9
        // is about 106.7 in a frame 80 wide, so the picture can be wider than its frame.
        EXPECT_NEAR(f.picture_w, c.picture_w, 0.01f) << c.what;
    }
}

TEST(SlideshowPreview, TheCaptionRoundsTheTimeAsItsTwoFormsDo) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float secs;
        const char* time;
    };
    // The form is chosen before rounding: 59.6 is under a minute and reads 60s, not 1:00. Halves
    // go to the even second in the short form, so 2.5 gives 2 and 3.5 gives 4. The long form
    // rounds the whole time first, so 61.6 becomes 62 and reads 1:02. Negative and NaN times read
    // 0s.
    const Case cases[] = {{59.4f, "59s"}, {59.6f, "60s"}, {2.5f, "2s"}, {3.5f, "4s"}, {61.6f, "1:02"},
                          {60.0f, "1:00"}, {125.5f, "2:06"}, {-3, "0s"}, {nan, "0s"}};
    for (const auto& c : cases)
        EXPECT_EQ(app::slideshow_caption(2, 5, c.secs), std::string("Slide 2 of 5  ·  ") + c.time + " in") << c.secs;
}

TEST(SlideshowPreview, LoadingIsSaidOnlyWhileTheShowHasSlides) {
    app_test::Headless context;
    PanelRunner runner(400, 400, std::nullopt, false);
    app::ui::Recorder drawn;
    app::SlideshowPreviewInputs in;
    in.available_h = 300;
    float position = 0;
    auto body = [&] {
        app::ui::SlideshowRequests requests;
        app::slideshow_preview(in, position, requests);
    };
    runner.frame(body, drawn);
    EXPECT_FALSE(drawn.has("loading…")) << "no slides: the black frame alone";
    EXPECT_TRUE(drawn.labels("text").empty()) << "and no caption";
    in.slides = 3;
    // The preview counts slides from 0 and the caption from 1, so 1 reads as slide 2.
    in.current = 1;
    in.elapsed = 12.2f;
    runner.frame(body, drawn);
    EXPECT_TRUE(drawn.has("loading…"));
    EXPECT_TRUE(drawn.has("Slide 2 of 3  ·  12s in"));
}

TEST(StageLookPreview, BannerTilesAreHalfTheRowAndAFifthOfThatHigh) {
    // The tile is the row less the 8 passed in and another 14, halved: (300 − 22) / 2 = 139. A
    // fifth of that is 27.8, which comes out as 28.
    EXPECT_EQ(app::banner_tile_size(300, 8), std::pair(139.0f, 28.0f));
    EXPECT_EQ(app::banner_tile_size(120, 8), std::pair(49.0f, 18.0f)) << "18 high at least";
    // (10 − 22) / 2 is negative, so the width stops at 1.
    EXPECT_EQ(app::banner_tile_size(10, 8), std::pair(1.0f, 18.0f));
}

class StagePreview : public testing::Test {
protected:
    app_test::Headless context;
    PanelRunner runner{600, 500, std::nullopt, false};
    app::ui::Recorder drawn;
    settings::LiveStage stage;
    app::StageLookPreviewInputs in;
    std::vector<app::BannerPictureEntry> banners{{std::nullopt, "/m/gold.png", "Gold"}, {std::nullopt, "/m/blue.png", "Blue"}};
    app::StageLookPreviewReport report;

    void SetUp() override {
        in.width = 480;
        in.height = 270;
        // The preview reads the stage through this pointer, so a test can edit the stage between
        // frames without setting the input again.
        in.stage = &stage;
    }
    void frame() {
        runner.frame(
            [&] {
                // Reset before each drawing, so a banner picked in an earlier frame can't pass for
                // one picked now.
                report = {};
                app::stage_look_preview(in, report);
            },
            drawn);
    }
    // Labels come in the order drawn, so the comparisons check the order of the bands as well as
    // their names.
    std::vector<std::string> bands() const {
        std::vector<std::string> out;
        for (const auto& item : drawn.items)
            if (item.kind == "band") out.push_back(item.label);
        return out;
    }
};

TEST_F(StagePreview, WithNoGuestTheHintSaysWhatTheGreyBoxesAreInEachMode) {
    frame();
    EXPECT_TRUE(drawn.has(app::stage_hint_build));
    EXPECT_EQ(bands(), (std::vector<std::string>{"Host", "Guest"}));
    in.build_mode = false;
    frame();
    EXPECT_TRUE(drawn.has(app::stage_hint_show));
    in.guest_name = "Ana";
    frame();
    EXPECT_FALSE(drawn.has(app::stage_hint_show)) << "a guest in view";
    EXPECT_EQ(bands(), (std::vector<std::string>{"Host", "Ana"}));
}

TEST_F(StagePreview, OnlyTheHostsNameIsTrimmedAndABandThatIsOffIsNotDrawn) {
    // The host's name loses its outer spaces. The guest's is drawn as given: two spaces are not
    // empty, so they don't fall back to "Guest".
    stage.host_name = "  Mara  ";
    in.guest_name = "  ";
    frame();
    EXPECT_EQ(bands(), (std::vector<std::string>{"Mara", "  "}));
    // Trimmed, this name is empty and falls back to "Host". The guest's band is switched off, so
    // one band is left even with the guest filling the picture.
    stage.host_name = " ";
    stage.guest_name_on = false;
    in.guest_main = true;  // the guest fills the picture, the host is in the box
    frame();
    EXPECT_EQ(bands(), (std::vector<std::string>{"Host"}));
}

TEST_F(StagePreview, TheBannerRowCountsTheLibrarysBannersAndAClickPicksOne) {
    in.banners = &banners;
    // The chosen banner is matched by its path, while the presses below name the tile by its
    // label.
    in.banner_chosen = "/m/gold.png";
    frame();
    const auto* heading = drawn.find("Banners in the Library · 2");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->hover, "Pictures at least four times as wide as they are tall. Click one to put it behind the names.");
    drawn.press = {"Gold"};
    frame();
    EXPECT_FALSE(report.banner_picked) << "the one behind the names already";
    drawn.press = {"Blue"};
    frame();
    EXPECT_EQ(report.banner_picked, "/m/blue.png");
}

TEST_F(StagePreview, TheCornersRowChangesOnlyWhileEnabledAndHoldsItsRange) {
    float corners = 0.2f;
    bool changed = false, enabled = false;
    auto body = [&] { app::stage_corners_row(enabled, corners, changed); };
    drawn.enter = {{"stage_corners", 0.3f}};
    runner.frame(body, drawn);
    EXPECT_FALSE(changed) << "nothing behind the names: nothing to round";
    EXPECT_FLOAT_EQ(corners, 0.2f);
    enabled = true;
    drawn.enter = {{"stage_corners", 0.9f}};
    runner.frame(body, drawn);
    EXPECT_TRUE(changed);
    // 0.9 was typed, but the row stops at 0.5 and still reports a change.
    EXPECT_FLOAT_EQ(corners, 0.5f);
}

TEST(PartsWindow, ItOpensLeftOfTheMonitorElseRightElseBelow) {
    struct Case {
        const char* what;
        std::optional<app::PartsArea> area;
        app::PartsWindowSpot spot;
    };
    const Case cases[] = {
        {"room on the left", app::PartsArea{400, 50, 600, 400}, {102, 50}},
        {"just room on the left", app::PartsArea{302, 50, 500, 400}, {4, 50}},
        {"less than 302 points on the left: the right", app::PartsArea{301, 50, 500, 400}, {508, 50}},
        {"neither side: below", app::PartsArea{200, 50, 1500, 400}, {200, 408}},
        {"no area: by the anchor", std::nullopt, {700 - 298, 58}},
    };
    // On the left the window starts 298 points before the area: 302 − 298 = 4 still fits, but 301
    // does not. On the right it starts 8 after the area, 500 + 8 = 508, and below it 8 under, 400
    // + 8 = 408. Without an area the anchor at (700, 50) gives 402 and 58.
    for (const auto& c : cases) EXPECT_EQ(app::parts_window_place(c.area, 0, 1600, 700, 50), c.spot) << c.what;
}

}  // namespace
