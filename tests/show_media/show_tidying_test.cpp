// Tidying an applied show: which shots several layout groups hold and can be copied, and cameras
// or guest pages sharing one OBS input.
#include "app/show/show_tidying.h"

#include <gtest/gtest.h>

namespace {

using show::SourceType;

// A part can name shots in two slots, shot and banner, and the sharing count has to look at both.
// The band below is a banner in two groups and a plain shot in a third.
app::GroupPart part_with(std::optional<app::ShotId> shot, std::optional<app::ShotId> banner = std::nullopt) {
    app::GroupPart part;
    part.shot = shot;
    part.banner = banner;
    return part;
}

// A shot's later groups are those after the first one that holds it. The video sits in groups 0
// and 1, which gives {1}; the band in 0, 1 and 2, which gives {1, 2}; the song first appears in
// group 1, which leaves {2}.
TEST(SharedGroupShots, CopyableShotsHeldByLaterGroupsAreListedOnce) {
    auto video = app::Shot::make("Clip", SourceType::Video, "/c.mov");
    auto camera = app::Shot::make("Cam", SourceType::Camera, "Webcam");
    auto band = app::Shot::make("Name", SourceType::LowerThird, "Ann");
    auto song = app::Shot::make("Song", SourceType::Audio, "/s.mp3");
    auto mic = app::Shot::make("Mic", SourceType::Audio, "Mic");
    // The song and the microphone have the same source type, so the capture mode alone tells a
    // file that can be copied from a live input that stays shared.
    mic.audio_capture_mode = show::AudioCaptureMode::MicInput;
    app::Layer row;
    row.shots = {video, camera, band, song, mic};
    std::vector<app::LayoutGroup> groups(3);
    groups[0].parts = {part_with(video.id, band.id), part_with(camera.id), part_with(mic.id)};
    groups[1].parts = {part_with(video.id), part_with(video.id), part_with(camera.id), part_with(song.id, band.id),
                       part_with(mic.id)};
    groups[2].parts = {part_with(band.id), part_with(song.id)};

    auto shared = app::shots_shared_by_groups({row}, groups);
    ASSERT_EQ(shared.size(), 3u) << "the camera and the microphone stay shared";
    EXPECT_EQ(shared[0].shot, video.id);
    EXPECT_EQ(shared[0].later_groups, std::vector<std::size_t>{1}) << "two parts of one group count once";
    EXPECT_EQ(shared[1].shot, band.id);
    EXPECT_EQ(shared[1].later_groups, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(shared[2].shot, song.id);
    EXPECT_EQ(shared[2].later_groups, std::vector<std::size_t>{2});

    auto copy = app::ShotId::new_v4();
    // Repointing changes the group in place and touches the references to the given id alone. Part
    // 3 holds the song as its shot and the band as its banner, so just the banner moves to the
    // copy.
    app::repoint_group(groups[1], band.id, copy);
    EXPECT_EQ(groups[1].parts[3].banner, copy);
    EXPECT_EQ(groups[1].parts[3].shot, song.id);
}

TEST(SharedInputs, TheFirstCameraOfADeviceOwnsItsInput) {
    auto first = app::Shot::make("Wide", SourceType::Camera, "Webcam");
    // Set on the first camera alone, so finding 0.5 on the second one later shows that the owner's
    // volume was carried over along with its input name.
    first.volume = 0.5f;
    auto second = app::Shot::make("Close", SourceType::Camera, "Webcam");
    auto other = app::Shot::make("Other", SourceType::Camera, "Capture card");
    // Both blanks have the same empty device name. Matching on the name alone would join them, so
    // an empty one must not count as a match.
    auto blank = app::Shot::make("Blank", SourceType::Camera, "");
    auto blank2 = app::Shot::make("Blank 2", SourceType::Camera, "");
    auto page = app::Shot::make("Page", SourceType::BrowserSource, "https://example.com/");
    auto page2 = app::Shot::make("Page 2", SourceType::BrowserSource, "https://example.com/");
    const std::string solo = "https://guests.korvane.app/?room=R&view=ab&solo";
    auto guest = app::Shot::make("Ann", SourceType::BrowserSource, solo);
    auto guest2 = app::Shot::make("Ann close", SourceType::BrowserSource, solo);
    other.shares_input = true;  // a stale mark goes
    app::Layer a, b;
    // The layers take copies of the shots, so first, blank, page and guest keep the input names
    // they were made with and serve as the reference below. Row order decides ownership: the first
    // camera is in layer 0, the second in layer 1.
    a.shots = {first, other, blank, page, guest};
    b.shots = {second, blank2, page2, guest2};
    std::vector<app::Layer> layers{a, b};
    app::link_shared_inputs(layers);
    const auto& close = layers[1].shots[0];
    EXPECT_EQ(close.input_name, first.input_name);
    EXPECT_EQ(close.volume, 0.5f);
    EXPECT_TRUE(close.shares_input);
    EXPECT_TRUE(layers[0].shots[0].shares_input) << "the owner carries the mark too";
    EXPECT_FALSE(layers[0].shots[1].shares_input);
    EXPECT_NE(layers[1].shots[1].input_name, blank.input_name) << "cameras without a device share nothing";
    EXPECT_NE(layers[1].shots[2].input_name, page.input_name) << "a page that is no guest's solo link";
    EXPECT_EQ(layers[1].shots[3].input_name, guest.input_name) << "one guest, one page in OBS";
}

}  // namespace
