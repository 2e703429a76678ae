// The mask pictures a shot's OBS copy carries, and the band picture of a box waiting to be
// filled: the source size they are cut for, the kinds that take masks, and the files made.
#include "app/show/band_picture.h"
#include "app/show/mask_pictures.h"
#include "fixture.h"
#include "graphics/png_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <stb_image.h>

namespace {

using show::MaskShape;
using show::Placement;
using show::SourceType;

class MaskPictures : public show_model_test::ShowFixture {
protected:
    // Keeps the data folder under a folder of the test's own, so the masks and banners made here
    // can be checked by path below home.path().
    test_support::IsolatedHome home;
};

// The three sources of a size are tried in order, and each step below removes or adds one. The
// video's path leads nowhere, so until a size is reported for its id the canvas answers, with
// 1280.7 cut down to 1280.
TEST_F(MaskPictures, SourceSizeIsTheReportedOneThenTheImageFileThenTheCanvas) {
    auto video = add(0, "Clip", SourceType::Video, "/nowhere/clip.mp4");
    obs.canvas = {1280.7f, 720.0f};
    EXPECT_EQ(app::mask_source_size(model, video), (std::pair<std::uint32_t, std::uint32_t>{1280, 720}));
    model.note_source_size(video.id, {640, 480});
    EXPECT_EQ(app::mask_source_size(model, video), (std::pair<std::uint32_t, std::uint32_t>{640, 480}));

    // No size is reported for this shot, so the 30 × 20 of the picture itself has to win over the
    // canvas.
    const auto file = home.path() / "picture.png";
    ASSERT_TRUE(png_file::write_rgba(file, 30, 20, std::vector<std::uint8_t>(30 * 20 * 4, 9)));
    auto image = add(0, "Still", SourceType::Image, file.string());
    EXPECT_EQ(app::mask_source_size(model, image), (std::pair<std::uint32_t, std::uint32_t>{30, 20}));
    // The path stays the same while its content stops being a picture. The answer must go back to
    // the canvas, so a size read earlier from that path may not be kept.
    test_support::write_file(file, "not a picture any more");
    EXPECT_EQ(app::mask_source_size(model, image), (std::pair<std::uint32_t, std::uint32_t>{1280, 720}));

    // Zero and NaN both come out as 1, so a mask is never cut for a picture without width or
    // height.
    obs.canvas = {0.0f, std::numeric_limits<float>::quiet_NaN()};
    EXPECT_EQ(app::mask_source_size(model, image), (std::pair<std::uint32_t, std::uint32_t>{1, 1}));
}

TEST_F(MaskPictures, OnlyPicturesThatCanBeMaskedGetAMask) {
    struct Case {
        SourceType kind;
        bool solid_color;
        bool masked;
    };
    const Case cases[] = {
        {SourceType::Video, false, true},       {SourceType::Camera, false, true},
        {SourceType::NdiSource, false, true},   {SourceType::ScrollText, false, true},
        {SourceType::BrowserSource, false, true}, {SourceType::Image, false, true},
        {SourceType::Image, true, false},       {SourceType::Title, false, false},
        {SourceType::Audio, false, false},      {SourceType::LowerThird, false, false},
        {SourceType::ScreenCapture, false, false}, {SourceType::SlideShow, false, false},
    };
    // The shots are in no row and have no reported size: the kind, the image mode and the mask
    // shape decide. An image is masked as a file but not as a solid color, and without a shape
    // even the kinds that take masks give nothing.
    for (const auto& c : cases) {
        auto shot = app::Shot::make("Shot", c.kind, "");
        shot.image_mode = c.solid_color ? show::ImageMode::SolidColor : show::ImageMode::File;
        shot.mask = MaskShape::Circle;
        EXPECT_EQ(app::shot_mask_image(model, shot).has_value(), c.masked) << static_cast<int>(c.kind);
        shot.mask = MaskShape::None;
        EXPECT_FALSE(app::shot_mask_image(model, shot));
    }
}

TEST_F(MaskPictures, AFilledSquareBoxCutsTheMaskForTheWidenedCrop) {
    // A 1920 × 1080 video in a square box that crops to fill loses 420 pixels on each side.
    auto video = add(0, "Clip", SourceType::Video, "");
    // On a 1920 × 1080 canvas the box is 0.28125 × 1920 = 540 by 0.5 × 1080 = 540 pixels. The
    // video fills its height at half size, 960 × 540, so 210 pixels go on each side, which are 420
    // of the source. The change is made to the local copy, which is what the calls below are
    // given.
    video.placement = Placement::Custom{0.25f, 0.25f, 0.28125f, 0.5f};
    video.mask = MaskShape::Circle;
    model.note_source_size(video.id, {1920, 1080});
    EXPECT_EQ(app::effective_crop(model, video, 1920, 1080), (show::Crop{420, 420, 0, 0}));

    const auto path = app::shot_mask_image(model, video);
    ASSERT_TRUE(path);
    const auto file = std::filesystem::path(*path);
    EXPECT_EQ(file.parent_path(), home.path() / ".local/share/korvane/generated_masks");
    // The name carries what the mask was cut for, so another size or crop gets another file. After
    // the source size come the edges of the visible part in thousandths: 420 / 1920 = 0219 on the
    // left and 1500 / 1920 = 0781 on the right, with 0000 and 1000 for the uncropped height.
    EXPECT_EQ(file.filename().string(),
              "shape_circle_1920x1080_0219-0000-0781-1000-1000-1000-1000-0160-r0000.png");
    EXPECT_TRUE(std::filesystem::is_regular_file(file));

    // A corner box keeps the shot's own crop.
    video.placement = Placement::Corner{show::Corner::TopLeft, 0.3f, {20.0f, 20.0f}};
    EXPECT_EQ(app::effective_crop(model, video, 1920, 1080), show::Crop{});
}

TEST_F(MaskPictures, TheOutlinePairGoesToTheObsCopyUnderThenOver) {
    auto camera = add(0, "Cam", SourceType::Camera, "cam");
    camera.mask = MaskShape::Rounded;
    EXPECT_FALSE(app::shot_mask_line_image(model, camera)) << "no outline";
    camera.mask_fit.stroke = 0.02f;
    // The camera has no reported size, so the names below carry the 1920x1080 of the canvas. The
    // first path is the picture that goes under the shot and the second the one over it; swapping
    // them would swap the layers. The stroke of 0.02 shows up in the name as w0200.
    const auto pair = app::shot_mask_line_image(model, camera);
    ASSERT_TRUE(pair);
    EXPECT_TRUE(std::filesystem::path(pair->first).filename().string().starts_with("line_under_rounded_1920x1080_"));
    EXPECT_TRUE(std::filesystem::path(pair->second).filename().string().starts_with("line_over_rounded_1920x1080_"));
    EXPECT_TRUE(std::filesystem::path(pair->second).filename().string().ends_with("_w0200_ffffff.png"));
}

TEST_F(MaskPictures, BandPicturesAreAtLeastSixteenPixelsAndNamedByTheirLabel) {
    // The last two numbers are shares of the canvas: 0.4 × 1920 = 768 pixels wide and 0.1 × 1080 =
    // 108 high.
    const auto host = app::band_picture(model, std::string("Host"), 0.4f, 0.1f);
    ASSERT_FALSE(host.empty());
    EXPECT_EQ(std::filesystem::path(host).parent_path(), home.path() / ".local/share/korvane/generated_banners");
    int w = 0, h = 0, channels = 0;
    ASSERT_TRUE(stbi_info(host.c_str(), &w, &h, &channels));
    EXPECT_EQ(w, 768);
    EXPECT_EQ(h, 108);

    // 0.001 of the canvas would be about 2 × 1 pixels, so both sides are raised to 16. A box
    // without a label still gets a picture.
    const auto tiny = app::band_picture(model, std::nullopt, 0.001f, 0.001f);
    ASSERT_TRUE(stbi_info(tiny.c_str(), &w, &h, &channels));
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);

    // Size and place in the call are the same here, so the label alone must tell the two files
    // apart. Asking again with the same label and size gives the same path.
    EXPECT_NE(app::band_picture(model, std::string("Guest 1"), 0.4f, 0.1f), host);
    EXPECT_EQ(app::band_picture(model, std::string("Host"), 0.4f, 0.1f), host);
}

TEST(BandPictureFailure, AFolderThatCannotBeMadeGivesAnEmptyPath) {
    test_support::TempDir dir;
    test_support::write_file(dir / "blocker", "a file where the data folder would go");
    // A regular file stands where the data folder should be, so no folder can be made below it.
    // The failure has to come back as an empty path, which callers can test for, and not as an
    // exception.
    test_support::ScopedEnv env("XDG_DATA_HOME", (dir / "blocker").string());
    testing_support::RecordingShotObs obs;
    show_model_test::RecordingServices services;
    app::ShowModel model{obs, services};
    EXPECT_EQ(app::band_picture(model, std::string("Host"), 0.4f, 0.1f), "");
}

}  // namespace
