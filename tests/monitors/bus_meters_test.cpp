// The bus meters and the monitor speaker in the real App frame, on an in-process NDI runtime
// and output (this machine has neither an NDI runtime nor a sound card): the Audio Out cards
// show what OBS's own NDI outputs carry, and the bus chips switch the monitor speaker.
#include "app/fakes.h"
#include "app/headless.h"
#include "app/monitors/bus_meters.h"
#include "app/monitors/monitor_desk.h"
#include "app/monitors/monitor_feeds.h"
#include "ndi/audio_output.h"
#include "ndi/ndi_runtime.h"
#include "support/eventually.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

// The fill callback is dropped as build_stream returns, so nothing ever pulls samples for
// playback. The levels these tests read must therefore come from what the receivers capture.
struct SilentSpeakers : ndi::OutputDevice {
    std::string name() const override { return "Desk speakers"; }
    std::optional<ndi::OutputConfig> default_config() const override { return ndi::OutputConfig{48000, 2}; }
    struct Stream : ndi::OutputStream {
        std::expected<void, std::string> play() override { return {}; }
    };
    std::expected<std::unique_ptr<ndi::OutputStream>, std::string> build_stream(ndi::OutputConfig,
                                                                                 ndi::FillBuffer) override {
        return std::make_unique<Stream>();
    }
};

struct SpeakersHost : ndi::AudioHost {
    // The default output and the device list are the same object, so naming "Desk speakers" and
    // naming no device both lead to it.
    std::shared_ptr<SilentSpeakers> device = std::make_shared<SilentSpeakers>();
    std::shared_ptr<ndi::OutputDevice> default_output() override { return device; }
    std::expected<std::vector<std::shared_ptr<ndi::OutputDevice>>, std::string> devices() override {
        return std::vector<std::shared_ptr<ndi::OutputDevice>>{device};
    }
};

// OBS's NDI outputs: Program's sound at 0.5 (−6 dB), Preview's at 0.25 (−12 dB).
struct ObsOutputsRuntime : ndi::Runtime {
    std::vector<ndi::NdiSource> find_sources(std::chrono::milliseconds duration) override {
        // The cap at 50 ms keeps a long search from slowing the test, and the sleep itself keeps a
        // caller that searches in a loop from spinning.
        std::this_thread::sleep_for(std::min(duration, std::chrono::milliseconds(50)));
        return {{"STUDIO (OBS PGM)", "127.0.0.1:5961"}, {"STUDIO (OBS Preview)", "127.0.0.1:5962"}};
    }
    struct NoPictures : ndi::VideoLink {
        // The link opens without error but never yields a picture, so whatever the cards show has
        // to come from the sound.
        std::optional<ndi::Picture> capture(std::chrono::milliseconds wait) override {
            std::this_thread::sleep_for(std::min(wait, 20ms));
            return std::nullopt;
        }
    };
    std::expected<std::unique_ptr<ndi::VideoLink>, std::string> open_video(const ndi::NdiSource&) override {
        return std::make_unique<NoPictures>();
    }
    struct Sound : ndi::AudioLink {
        float amplitude;
        explicit Sound(float a) : amplitude(a) {}
        std::expected<std::optional<ndi::AudioFrame>, std::string> capture(std::chrono::milliseconds wait) override {
            std::this_thread::sleep_for(std::min(wait, 10ms));
            // 480 samples at 48 kHz are 10 ms of sound, the same as the longest wait above, so
            // frames come at about real pace. The samples are constant, so peak and RMS agree: 20
            // × log10(0.5) is −6.02, drawn as "-6.0 dB".
            return std::optional<ndi::AudioFrame>(ndi::AudioFrame{1, 48000, {std::vector<float>(480, amplitude)}});
        }
    };
    std::expected<std::unique_ptr<ndi::AudioLink>, std::string> open_audio(const ndi::NdiSource& source) override {
        // Every name without the Program suffix gets the quieter sound. If both receivers opened
        // the same sender, one of the two readings the test looks for would be missing.
        return std::make_unique<Sound>(source.name.ends_with("(OBS PGM)") ? 0.5f : 0.25f);
    }
};

struct BusMeterRig : ::testing::Test {
    // The App connected, past the set-up screen, local network access asked already.
    std::unique_ptr<app_test::Rig> connected_app(app_test::Headless& ui) {
        settings::AppSettings settings;
        // This has to be set before the Rig is built, because the settings are handed to its
        // constructor.
        settings.local_network_asked = true;
        auto rig = std::make_unique<app_test::Rig>(settings);
        ui.frame(*rig->app);
        rig->connect_now();
        ui.frame(*rig->app);
        ui.frame(*rig->app, {"🔊 Audio"});  // the side dock's tab that holds the Audio Out cards
        return rig;
    }
    void SetUp() override {
        // Both fakes go in before the test body builds its App. The body's Rig is destroyed before
        // TearDown runs, so they are taken out again only once the App is gone.
        ndi::install_audio_host_for_tests(std::make_shared<SpeakersHost>());
        ndi::install_runtime_for_tests(std::make_shared<ObsOutputsRuntime>());
    }
    void TearDown() override {
        ndi::install_runtime_for_tests(nullptr);
        ndi::install_audio_host_for_tests(nullptr);
    }
};

}  // namespace

TEST(BusLevelReadings, TheLoudestOnceThePluginSendsLevelsElseTheReceiverAlone) {
    // The first value is the receiver's. With the flag true the loudest of the three wins, −6;
    // with it false the receiver's −12 is returned although −6 is louder.
    const app::BusLevelSources all{-12.0f, -6.0f, -20.0f};
    EXPECT_EQ(app::bus_level_of(all, true), -6.0f);
    EXPECT_EQ(app::bus_level_of(all, false), -12.0f);
    // Missing readings are passed over, so a single one is enough while the flag is true.
    EXPECT_EQ(app::bus_level_of({std::nullopt, std::nullopt, -20.0f}, true), -20.0f);
    // With the flag false a missing receiver level gives no level at all; the other reading is not
    // used in its place.
    EXPECT_EQ(app::bus_level_of({std::nullopt, -6.0f, std::nullopt}, false), std::nullopt);
    EXPECT_EQ(app::bus_level_of({}, true), std::nullopt);
}

TEST_F(BusMeterRig, TheAudioOutCardsShowWhatObsNdiOutputsCarry) {
    app_test::Headless ui;
    auto owned = connected_app(ui);
    auto& rig = *owned;
    EXPECT_EQ(rig.app->monitor_desk().monitor_bus_labels(), (std::pair<std::string, std::string>{"PROGRAM", "PREVIEW"}));
    // Levels exist only after a search, a connection and a first captured frame, so frames are
    // drawn until one of them holds both readings.
    ASSERT_TRUE(test_support::eventually([&] {
        ui.frame(*rig.app);
        return ui.drawn.find("-6.0 dB", "text") && ui.drawn.find("-12.0 dB", "text");
    })) << testing::PrintToString(ui.drawn.labels("text"));
    EXPECT_FALSE(ui.drawn.find("No audio", "text"));
    // The receivers measure; they are not what the operator hears.
    const auto& monitors = *rig.app->monitor_desk().monitors_if_made();
    EXPECT_TRUE(monitors.audio_receiver(app::MonitorBus::Program).muted());
    EXPECT_TRUE(monitors.audio_receiver(app::MonitorBus::Preview).muted());

    // A new monitor output device: the receivers connect again on it and keep measuring.
    rig.app->edit_settings().monitor_speaker_device = "Desk speakers";
    // One frame has to carry the new setting to the receiver's output_device; the sound may take
    // longer, hence the polling after it.
    ui.frame(*rig.app);
    EXPECT_EQ(monitors.audio_receiver(app::MonitorBus::Program).output_device, "Desk speakers");
    ASSERT_TRUE(test_support::eventually([&] {
        ui.frame(*rig.app);
        return ui.drawn.find("-6.0 dB", "text") != nullptr;
    }));
}

TEST_F(BusMeterRig, TheBusChipsUnmuteTheMonitorSpeakerOnlyWhileItPlaysPreview) {
    app_test::Headless ui;
    auto owned = connected_app(ui);
    auto& rig = *owned;
    const auto& speaker = rig.app->monitor_desk().monitors_if_made()->monitor_audio();
    EXPECT_TRUE(speaker.muted()) << "Program is what the speaker plays at start: OBS monitors it";
    // This one click must both turn the show's own monitoring off and unmute the speaker within
    // the frame it is drawn in, as neither check waits.
    ui.frame(*rig.app, {"🟢 Preview"});
    EXPECT_TRUE(rig.app->show().monitoring_off());
    EXPECT_FALSE(speaker.muted());
    ui.frame(*rig.app, {"🔴 Program"});
    EXPECT_TRUE(speaker.muted());
}
