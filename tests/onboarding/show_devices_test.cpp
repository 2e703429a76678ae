// The cameras and microphones a show uses: one group per device, labelled by the first shot
// that uses it itself, a camera's own microphone joining the microphone used directly.
#include "app/show/show_devices.h"

#include <gtest/gtest.h>

namespace {

// Builds a camera shot, with its own microphone if one is given. Leaving mic out means no
// microphone, while passing "" gives an optional that holds an empty identifier; the "No id" shot
// uses this to check that an empty identifier makes no group.
app::Shot camera(std::string name, std::string id, std::string device, std::optional<std::string> mic = std::nullopt,
                 std::string mic_name = {}) {
    auto shot = app::Shot::make(std::move(name), show::SourceType::Camera, std::move(id));
    shot.device_name = std::move(device);
    shot.mic_device = std::move(mic);
    shot.mic_device_name = std::move(mic_name);
    return shot;
}

// The id is a device identifier or a file path, and the mode tells which: "Song" has Mode::File,
// so its path must not become a microphone.
app::Shot microphone(std::string name, std::string id, std::string device, show::AudioCaptureMode mode) {
    auto shot = app::Shot::make(std::move(name), show::SourceType::Audio, std::move(id));
    shot.device_name = std::move(device);
    shot.audio_capture_mode = mode;
    return shot;
}

app::Layer row(std::vector<app::Shot> shots) {
    app::Layer layer;
    layer.shots = std::move(shots);
    return layer;
}

// Host cam opens the group cam-1 and then, through its own microphone, mic-1. Wide joins cam-1,
// and Podium opens mic-2, which makes three groups.
TEST(ShowDevices, EachDeviceIsOneGroupInTheOrderFirstMet) {
    using Mode = show::AudioCaptureMode;
    const std::vector<app::Layer> rows{
        row({camera("Host cam", "cam-1", "", "mic-1", "USB Mic"), camera("Wide", "cam-1", "Studio Cam"),
             camera("No id", "", "Lost Cam", "", "")}),
        row({microphone("Podium", "mic-2", "Podium Mic", Mode::MicInput),
             microphone("Song", "/media/song.mp3", "", Mode::File)})};
    const auto groups = hardware::show_devices(rows);
    // An assertion that stops the test, because the lines below index the groups.
    ASSERT_EQ(groups.size(), 3u) << "no group for an empty identifier or a sound file";

    EXPECT_FALSE(groups[0].is_mic);
    EXPECT_EQ(groups[0].device_id, "cam-1");
    EXPECT_EQ(groups[0].label, "Host cam") << "the first shot's name";
    // Label and device name can come from different shots: Host cam has no display name, so Wide
    // supplies it.
    EXPECT_EQ(groups[0].device_name, "Studio Cam") << "the first display name that is not empty";
    // The numbers are the row and the position within it, both from 0; the flag marks use through
    // a camera's own microphone.
    EXPECT_EQ(groups[0].uses, (std::vector<hardware::ShowDeviceShot>{{"Host cam", 0, 0, false}, {"Wide", 0, 1, false}}));

    EXPECT_TRUE(groups[1].is_mic);
    EXPECT_EQ(groups[1].label, "Host cam mic") << "only a camera's own microphone uses it";
    EXPECT_EQ(groups[1].device_name, "USB Mic");
    EXPECT_EQ(groups[1].uses, (std::vector<hardware::ShowDeviceShot>{{"Host cam", 0, 0, true}}));

    EXPECT_EQ(groups[2].device_id, "mic-2");
    EXPECT_EQ(groups[2].uses, (std::vector<hardware::ShowDeviceShot>{{"Podium", 1, 0, false}}));
}

// Host cam meets mic-1 first, which fixes the group's place, yet Voice gives the label because it
// uses the microphone directly. Both count as uses.
TEST(ShowDevices, AMicrophoneUsedDirectlyIsLabelledByThatShotAndACameraOfTheSameIdStaysApart) {
    const std::vector<app::Layer> rows{row({camera("Host cam", "dev-1", "Cam", "mic-1", "USB Mic"),
                                            microphone("Voice", "mic-1", "", show::AudioCaptureMode::MicInput),
                                            camera("Odd", "mic-1", "Same id cam")})};
    const auto groups = hardware::show_devices(rows);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_TRUE(groups[1].is_mic);
    EXPECT_EQ(groups[1].label, "Voice");
    EXPECT_EQ(groups[1].uses.size(), 2u);
    EXPECT_FALSE(groups[2].is_mic) << "a camera and a microphone never share a group";
}

}  // namespace
