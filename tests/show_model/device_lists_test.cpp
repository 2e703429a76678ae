// Device lists OBS reported, taken into the show: the shots' device names and the microphones
// waiting to be paired with a camera.
#include "fixture.h"
#include "app/show/edited_copies.h"

namespace {

using namespace show_model_test;
using obs::InputRole;

// Hands the model device lists as OBS would report them and checks what the shots take from them.
// Cameras are made before the microphone list arrives, so a remembered microphone has to wait as a
// pending pairing, which the list then settles or drops. The fake OBS records its calls, which
// shows when settling a pairing also sends an update.
class DeviceListsTest : public ShowFixture {
protected:
    const std::vector<app::NamedDevice> microphones = {
        {"Built-in Audio Analog Stereo", "alsa_input.pci-0000_00_1f.3.analog-stereo"},
        {"USB Audio (Studio Cam Microphone)", "alsa_input.usb-studio-cam.mono"},
        {"Desk Mic", "alsa_input.usb-desk-mic.mono"},
    };

    // The reference points into the row, so the tests use it before they add another shot.
    const app::Shot& camera(std::size_t row, const std::string& name, const std::string& device) {
        add(row, name, show::SourceType::Camera, device);
        return model.layers[row].shots.back();
    }
};

TEST_F(DeviceListsTest, CamerasAndMicrophonesGiveTheirShotsTheDeviceNames) {
    const app::Shot& cam = camera(0, "Wide", "/dev/video0");
    // A camera shot has two devices, its own and its microphone, and each list fills in the name
    // of one of them.
    app::edit_shot_copy(model, cam.id, [&](app::Shot& edited) { edited.mic_device = "alsa_input.usb-desk-mic.mono"; });
    model.add_shot(0, app::Shot::make("Voice", show::SourceType::Audio, "alsa_input.usb-desk-mic.mono"));
    const app::Shot& mic = model.layers[0].shots.back();
    app::edit_shot_copy(model, mic.id, [&](app::Shot& edited) {
        edited.audio_capture_mode = show::AudioCaptureMode::MicInput;
    });
    // Song has the same device id as Voice but is not set to microphone input, so the microphone
    // list must leave its name empty.
    model.add_shot(0, app::Shot::make("Song", show::SourceType::Audio, "alsa_input.usb-desk-mic.mono"));
    const app::Shot& song = model.layers[0].shots.back();

    model.take_device_list(InputRole::Camera, {{"Studio Cam", "/dev/video0"}, {"Other", "/dev/video2"}});
    EXPECT_EQ(model.layers[0].shots[0].device_name, "Studio Cam");
    ASSERT_TRUE(model.camera_devices());
    EXPECT_EQ(model.camera_devices()->size(), 2u);
    EXPECT_FALSE(model.audio_inputs()) << "a camera list says nothing about microphones";

    model.take_device_list(InputRole::Microphone, microphones);
    EXPECT_EQ(model.layers[0].shots[0].mic_device_name, "Desk Mic");
    EXPECT_EQ(model.layers[0].shots[1].device_name, "Desk Mic");
    EXPECT_EQ(model.layers[0].shots[2].device_name, "") << "a sound file plays no device";
    EXPECT_EQ(model.audio_inputs(), microphones);
    (void)song;

    model.take_device_list(InputRole::Title, {{"x", "y"}});
    EXPECT_EQ(model.audio_inputs(), microphones) << "other roles are not the show's";
    EXPECT_EQ(model.camera_devices()->size(), 2u);
}

struct PairingCase {
    const char* name;
    std::optional<std::string> remembered;  // what the camera's source remembers
    std::string camera_name;
    std::optional<std::string> paired;  // the microphone the camera ends with
};

class WaitingPairing : public DeviceListsTest, public ::testing::WithParamInterface<PairingCase> {};

TEST_P(WaitingPairing, ACameraGetsItsMicrophoneOnceTheListArrives) {
    const PairingCase& c = GetParam();
    SCOPED_TRACE(c.name);
    // Has to come before the pairing, which looks up what is remembered for this device.
    model.remember_camera_microphone("/dev/video0", c.remembered);
    const app::Shot& cam = camera(0, "Wide", "/dev/video0");
    app::edit_shot_copy(model, cam.id, [&](app::Shot& edited) { edited.item_a = 11; });
    app::edit_shot_copy(model, cam.id, [&](app::Shot& edited) { edited.item_b = 12; });
    // The pairing works on the copy being edited. With no microphone list yet, it leaves an entry
    // in pending_mic_pairings.
    app::edit_shot_copy(model, cam.id, [&](app::Shot& edited) { model.pair_camera_microphone(edited, c.camera_name); });
    ASSERT_EQ(model.pending_mic_pairings().size(), 1u) << "the remembered microphone is not listed yet";
    // Another shot of the same camera input.
    auto twin = model.layers[0].shots[0];
    // The twin needs an id of its own, since edits find shots by id, while shares_input on both
    // marks them as one camera input.
    twin.id = app::ShotId{};
    twin.id.bytes[0] = 7;
    twin.shares_input = true;
    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) { shot_copy.shares_input = true; });
    model.add_shot(0, twin);

    // Counted beforehand, so that the check at the end sees just the pushes caused by the list.
    const auto pushes = obs.calls_of("update_shot_sources").size();
    model.take_device_list(InputRole::Microphone, microphones);
    EXPECT_TRUE(model.pending_mic_pairings().empty());
    EXPECT_EQ(model.layers[0].shots[0].mic_device, c.paired);
    EXPECT_EQ(model.layers[0].shots[1].mic_device, c.paired) << "the camera's other shot";
    // "desk mic" ending as the listed id is a change and is pushed; a remembered id that is found
    // as it stands is not. Both shots change, but they share an input, so one push is enough.
    const bool changed = c.paired != c.remembered;
    EXPECT_EQ(obs.calls_of("update_shot_sources").size() - pushes, changed ? 1u : 0u);
}

// In the third case nothing listed fits "gone-mic", so the camera's name decides: "Studio Cam
// Camera" and the bracketed "Studio Cam Microphone" both come down to "studio cam". In the fourth
// the camera's name fits nothing either, and the remembered value is kept instead of being
// cleared.
INSTANTIATE_TEST_SUITE_P(
    Remembered, WaitingPairing,
    ::testing::Values(
        PairingCase{"remembered by id", "alsa_input.usb-desk-mic.mono", "Studio Cam", "alsa_input.usb-desk-mic.mono"},
        PairingCase{"remembered by name, loosely", "desk mic", "Studio Cam", "alsa_input.usb-desk-mic.mono"},
        PairingCase{"the camera's own name against the bracketed one, less its kind", "gone-mic", "Studio Cam Camera",
                    "alsa_input.usb-studio-cam.mono"},
        PairingCase{"nothing matches: the remembered one stays", "gone-mic", "Nobody", "gone-mic"}));

TEST_F(DeviceListsTest, AWaitingPairingForAShotThatIsGoneIsDropped) {
    model.remember_camera_microphone("/dev/video0", "gone-mic");
    const app::Shot& cam = camera(0, "Wide", "/dev/video0");
    // "Desk Mic" is in the list to come, so this pairing would succeed if the shot were still
    // there.
    app::edit_shot_copy(model, cam.id, [&](app::Shot& edited) { model.pair_camera_microphone(edited, "Desk Mic"); });
    // The shot goes while its pairing waits. The list must then drop the entry without sending
    // anything to OBS.
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.shots.clear(); });
    model.take_device_list(InputRole::Microphone, microphones);
    EXPECT_TRUE(model.pending_mic_pairings().empty());
    EXPECT_TRUE(obs.calls_of("update_shot_sources").empty());
}

}  // namespace
