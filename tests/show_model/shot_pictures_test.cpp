// The pictures of a shot drawn from the input stills: which stills a kind uses, the boxes they
// fill, and the pictures that keep their own pixel size.
#include "app/show/shot_pictures.h"
#include "fixture.h"

#include <gtest/gtest.h>

namespace {

using app::InputStills;
using app::Shot;
using show::Placement;
using show::SourceType;

// The pixels are four bytes each, all 255, so a still is opaque white and the tests tell stills
// apart by size alone. The cast to size_t comes before the multiplications, so the byte count is
// worked out in size_t and not in 32 bits.
obs::StillPicture still(std::uint32_t w, std::uint32_t h) {
    return obs::StillPicture{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4, 255)};
}

// Four edges as fractions of the frame, not a position with a size. A placement of {0.1, 0.7, 0.8,
// 0.2} is therefore expected here as {0.1, 0.7, 0.9, 0.9}.
struct Rect {
    float left, top, right, bottom;
};

void expect_rect(const app::ShotPicture& picture, Rect want) {
    EXPECT_NEAR(picture.left, want.left, 1e-5f);
    EXPECT_NEAR(picture.top, want.top, 1e-5f);
    EXPECT_NEAR(picture.right, want.right, 1e-5f);
    EXPECT_NEAR(picture.bottom, want.bottom, 1e-5f);
}

TEST(ShotPictures, LowerThirdGivesBackingThenBandAtItsOwnSize) {
    auto shot = Shot::make("Ada", SourceType::LowerThird, "");
    shot.placement = Placement::Custom{0.1f, 0.7f, 0.8f, 0.2f};
    InputStills stills;
    EXPECT_TRUE(app::shot_generated_images(stills, shot, 1920, 1080).empty());

    // The band's still is looked up under the shot's own input name and the backing's under
    // background_input_name. Setting them one at a time shows that each picture appears as soon as
    // its own still is there.
    stills.set(shot.input_name, still(960, 108));
    auto pictures = app::shot_generated_images(stills, shot, 1920, 1080);
    ASSERT_EQ(pictures.size(), 1u) << "the band does not wait for its backing";
    EXPECT_EQ(pictures[0].input_name, shot.input_name);
    // Centred on the box centre (0.5, 0.8): 960 × 108 is 0.5 × 0.1 of the frame.
    expect_rect(pictures[0], {0.25f, 0.75f, 0.75f, 0.85f});

    // A 10 × 10 still makes the difference visible: the backing is stretched over the whole box,
    // while the band keeps its pixels. The backing comes first in the list, so the band moves from
    // index 0 to index 1.
    stills.set(shot.background_input_name, still(10, 10));
    pictures = app::shot_generated_images(stills, shot, 1920, 1080);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].input_name, shot.background_input_name);
    expect_rect(pictures[0], {0.1f, 0.7f, 0.9f, 0.9f});
    EXPECT_EQ(pictures[1].input_name, shot.input_name);
    ASSERT_TRUE(pictures[1].texture);
    EXPECT_EQ(pictures[1].texture->width, 960u);
}

// The box is a limit and not a target. A still of 1920 × 216 meets a box 960 wide, so the scale is
// 960 / 1920 = 0.5 and the height becomes 108, a tenth of the frame. In both cases it is the width
// that decides, since 216 and 108 are well below the box's 540.
TEST(ShotPictures, TitlesAreScaledDownToTheirBoxNeverUp) {
    auto shot = Shot::make("Welcome", SourceType::Title, "");
    shot.placement = Placement::Custom{0.25f, 0.25f, 0.5f, 0.5f};  // 960 × 540 in 1920 × 1080
    InputStills stills;

    struct Case {
        std::uint32_t w, h;
        Rect want;
    };
    const Case cases[] = {
        // Twice the box's width: halved, aspect kept, centred on the box centre (0.5, 0.5).
        {1920, 216, {0.25f, 0.45f, 0.75f, 0.55f}},
        // Narrower than the box: its own 480 × 108 pixels.
        {480, 108, {0.375f, 0.45f, 0.625f, 0.55f}},
    };
    // One InputStills serves both cases: the second set replaces the first still under the same
    // name, so there is still one picture.
    for (const auto& c : cases) {
        stills.set(shot.input_name, still(c.w, c.h));
        auto pictures = app::shot_generated_images(stills, shot, 1920, 1080);
        ASSERT_EQ(pictures.size(), 1u);
        expect_rect(pictures[0], c.want);
    }
}

// The corner box takes 0.25 of the frame's width, 480, and gets 270 for its height. The still is
// square, so a picture that kept the still's shape could not pass.
TEST(ShotPictures, OtherKindsFillTheirBoxWhateverTheStillsSize) {
    auto shot = Shot::make("Cam", SourceType::Camera, "cam");
    shot.placement = Placement::Corner{show::Corner::BottomRight, 0.25f, {20.0f, 20.0f}};
    InputStills stills;
    EXPECT_TRUE(app::shot_generated_images(stills, shot, 1920, 1080).empty());
    stills.set(shot.input_name, still(64, 64));
    auto pictures = app::shot_generated_images(stills, shot, 1920, 1080);
    ASSERT_EQ(pictures.size(), 1u);
    // 480 × 270 with its bottom-right corner 20 px in from the frame's.
    expect_rect(pictures[0], {1420.0f / 1920, 790.0f / 1080, 1900.0f / 1920, 1060.0f / 1080});
}

// The title is 200 px wide in a box of 576, so it keeps its size. Its centre lies at 0.9 + 0.15 =
// 1.05, and half its width adds about 0.05, which puts the right edge near 1.10. The video fills
// its box and ends at 0.995 + 0.3 = 1.295. Code that uses these edges has to cope with values
// above 1.
TEST(ShotPictures, RectanglesPastTheFrameAreNotClamped) {
    auto title = Shot::make("Edge", SourceType::Title, "");
    title.placement = Placement::Custom{0.9f, 0.1f, 0.3f, 0.2f};
    auto video = Shot::make("Clip", SourceType::Video, "/clip.mp4");
    video.placement = Placement::Custom{0.995f, 0.1f, 0.3f, 0.2f};
    InputStills stills;
    stills.set(title.input_name, still(200, 50));
    stills.set(video.input_name, still(200, 50));
    EXPECT_GT(app::shot_generated_images(stills, title, 1920, 1080).at(0).right, 1.0f);
    EXPECT_GT(app::shot_generated_images(stills, video, 1920, 1080).at(0).right, 1.0f);
}

TEST(ShotPictures, BoxesAreFractionsButOwnSizePicturesDependOnTheFrame) {
    auto video = Shot::make("Clip", SourceType::Video, "/clip.mp4");
    video.placement = Placement::Custom{0.1f, 0.2f, 0.3f, 0.4f};
    auto title = Shot::make("Words", SourceType::Title, "");
    InputStills stills;
    stills.set(video.input_name, still(640, 360));
    stills.set(title.input_name, still(400, 100));

    const auto small = app::shot_generated_images(stills, video, 960, 540).at(0);
    const auto large = app::shot_generated_images(stills, video, 1920, 1080).at(0);
    EXPECT_NEAR(small.left, large.left, 1e-6f);
    EXPECT_NEAR(small.right, large.right, 1e-6f);
    EXPECT_NEAR(small.bottom, large.bottom, 1e-6f);

    // The title keeps its 400 pixels in both frames, so its share halves from about 0.417 to 0.208
    // as the frame doubles. This needs a default title box that holds 400 × 100 even in the
    // smaller frame, or the still would be scaled down.
    const auto title_small = app::shot_generated_images(stills, title, 960, 540).at(0);
    const auto title_large = app::shot_generated_images(stills, title, 1920, 1080).at(0);
    EXPECT_NEAR(title_small.right - title_small.left, 400.0f / 960, 1e-6f);
    EXPECT_NEAR(title_large.right - title_large.left, 400.0f / 1920, 1e-6f);
}

TEST(ShotPictures, ANewerStillReplacesTheEntryAndLeavesAHandedOutPictureWhole) {
    InputStills stills;
    stills.set("in", still(4, 4));
    // The held picture must survive the next set, so set has to put a new picture in the entry and
    // not write into the old one. The held one still has its 4 × 4 × 4 = 64 bytes.
    auto held = stills.find("in");
    stills.set("in", still(8, 2));
    EXPECT_EQ(held->width, 4u);
    EXPECT_EQ(held->rgba.size(), 64u);
    EXPECT_EQ(stills.size_of("in"), (std::pair<std::uint32_t, std::uint32_t>{8, 2}));
    // A name without a still gives an empty result, which is not the same as a size of 0 × 0.
    EXPECT_FALSE(stills.size_of("other"));
}

// The visible rectangle of a title follows its rendered words once their still is known.
class TitleVisibleRect : public show_model_test::ShowFixture {};

TEST_F(TitleVisibleRect, UsesTheStillsSizeScaledByTheBoxsShareOfTheFrame) {
    auto title = add(0, "Welcome", SourceType::Title);
    title.placement = Placement::Custom{0.25f, 0.25f, 0.5f, 0.5f};
    // With no still known yet, the visible rectangle is the placement itself, 0.5 wide.
    const auto without = model.shot_visible_rect(title);
    EXPECT_NEAR(without.w, 0.5f, 1e-6f);

    // The still is multiplied by the box's share of the frame, although its 960 pixels would fit
    // the 960 px box as they are. The left edge is 960 − 240 = 720 and the top is 540 − 54 = 486.
    model.take_still(title.input_name, still(960, 216));
    const auto r = model.shot_visible_rect(title);
    // Scale 0.5 (the box is half the frame wide): 480 × 108 centred on (960, 540).
    EXPECT_NEAR(r.x, 720.0f / 1920, 1e-6f);
    EXPECT_NEAR(r.y, 486.0f / 1080, 1e-6f);
    EXPECT_NEAR(r.w, 0.25f, 1e-6f);
    EXPECT_NEAR(r.h, 0.1f, 1e-6f);
}

}  // namespace
