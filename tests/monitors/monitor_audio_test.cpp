// Monitor audio on an in-process NDI runtime and an in-process audio output (this machine has
// neither an NDI runtime nor a sound card): the receivers' sound, level, mute and gain, the
// resampling onto the device's rate and channels, and the monitor speaker's search for the
// plugin's sender.
#include "app/monitors/monitor_audio_retry.h"
#include "ndi/monitor_audio.h"
#include "ndi/ndi_receiver.h"
#include "ndi/network_check.h"
#include "support/eventually.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <mutex>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// An output device that plays nothing: the test drains its buffers itself.
struct DrainedDevice : ndi::OutputDevice {
    std::string device_name = "Desk speakers";
    ndi::OutputConfig config{48000, 2};
    // Guards fill, which build_stream sets on whichever thread opens the output while the test
    // thread drains.
    std::mutex lock;
    ndi::FillBuffer fill;
    std::string name() const override { return device_name; }
    std::optional<ndi::OutputConfig> default_config() const override { return config; }
    struct Stream : ndi::OutputStream {
        std::expected<void, std::string> play() override { return {}; }
    };
    std::expected<std::unique_ptr<ndi::OutputStream>, std::string> build_stream(ndi::OutputConfig,
                                                                                 ndi::FillBuffer f) override {
        std::lock_guard hold(lock);
        // Only the latest callback is kept, so after a reconnect drain() hears the newest stream.
        // Destroying a Stream does not clear it; the next build_stream replaces it.
        fill = std::move(f);
        return std::make_unique<Stream>();
    }
    // One buffer of `frames` frames as the device would ask for it; empty before a stream exists.
    std::vector<float> drain(std::size_t frames) {
        std::lock_guard hold(lock);
        // The buffer starts at −1 so that a sample the callback leaves unwritten cannot pass for
        // silence. Its size is frames × channels: 64 frames on stereo are 128 samples.
        std::vector<float> buffer(frames * config.channels, -1.0f);
        if (!fill) return {};
        // The callback runs with the lock held, so a stream being opened at the same moment waits
        // until this buffer is full.
        fill(buffer);
        return buffer;
    }
};

struct DrainedHost : ndi::AudioHost {
    std::shared_ptr<DrainedDevice> device = std::make_shared<DrainedDevice>();
    std::shared_ptr<ndi::OutputDevice> default_output() override { return device; }
    std::expected<std::vector<std::shared_ptr<ndi::OutputDevice>>, std::string> devices() override {
        return std::vector<std::shared_ptr<ndi::OutputDevice>>{device};
    }
};

// Senders on the network and the sound they send: mono 44.1 kHz frames of 441 samples at 0.5.
struct SoundRuntime : ndi::Runtime {
    // Guards sources, which a test may fill while a search on another thread is reading it. The
    // sending flag is atomic instead and needs no lock.
    std::mutex lock;
    std::vector<ndi::NdiSource> sources;
    std::atomic<bool> sending{true};
    std::vector<ndi::NdiSource> find_sources(std::chrono::milliseconds duration) override {
        // The whole duration is slept, so the caller's timing sets the pace of the searches. The
        // list is read after the sleep, so a sender added during a search is found by that same
        // search.
        std::this_thread::sleep_for(duration);
        std::lock_guard hold(lock);
        return sources;
    }
    struct Pictures : ndi::VideoLink {
        std::optional<ndi::Picture> capture(std::chrono::milliseconds wait) override {
            std::this_thread::sleep_for(std::min(wait, 20ms));
            // Four pixels in 16 bytes, four bytes each. Pictures keep coming whatever the sound
            // does, which lets a test tell a lost sound from a lost feed.
            return ndi::Picture{2, 2, std::vector<std::uint8_t>(16, 200)};
        }
    };
    std::expected<std::unique_ptr<ndi::VideoLink>, std::string> open_video(const ndi::NdiSource&) override {
        return std::make_unique<Pictures>();
    }
    struct Sound : ndi::AudioLink {
        // A plain reference to the runtime that opened the link, so the runtime must outlive it;
        // the fixture's shared_ptr holds it through the test body.
        SoundRuntime& owner;
        explicit Sound(SoundRuntime& o) : owner(o) {}
        std::expected<std::optional<ndi::AudioFrame>, std::string> capture(std::chrono::milliseconds wait) override {
            std::this_thread::sleep_for(std::min(wait, 10ms));
            // An empty optional inside a successful result means no sound arrived within the wait.
            // It is not an error, so the link counts as still open.
            if (!owner.sending) return std::optional<ndi::AudioFrame>{};
            // 441 samples at 44.1 kHz are 10 ms, which become 480 samples at the device's 48 kHz.
            return std::optional<ndi::AudioFrame>(ndi::AudioFrame{1, 44100, {std::vector<float>(441, 0.5f)}});
        }
    };
    std::expected<std::unique_ptr<ndi::AudioLink>, std::string> open_audio(const ndi::NdiSource&) override {
        return std::make_unique<Sound>(*this);
    }
};

// Only the default output is missing; devices() still lists the inherited device. It therefore
// exercises a receiver that names no device.
struct NoOutputs : DrainedHost {
    std::shared_ptr<ndi::OutputDevice> default_output() override { return nullptr; }
};

struct AudioRig : ::testing::Test {
    std::shared_ptr<DrainedHost> host = std::make_shared<DrainedHost>();
    std::shared_ptr<SoundRuntime> runtime = std::make_shared<SoundRuntime>();
    void SetUp() override {
        // The test body's receivers are destroyed before TearDown, so the fakes stay installed for
        // as long as any receiver of the body can use them.
        ndi::install_audio_host_for_tests(host);
        ndi::install_runtime_for_tests(runtime);
    }
    void TearDown() override {
        ndi::install_runtime_for_tests(nullptr);
        ndi::install_audio_host_for_tests(nullptr);
    }
    // States and levels are asked for at a given time, so each poll takes a fresh one.
    static auto now() { return std::chrono::steady_clock::now(); }
};

}  // namespace

TEST(ResampleLinear, LengthsAndValues) {
    const std::vector<float> ramp{0.0f, 1.0f};
    struct Case {
        std::vector<float> in;
        // Output sample i is read at position i × from / to. From 24000 to 48000 the positions are
        // 0, 0.5, 1 and 1.5, giving 0, 0.5, 1 and the last sample again. To half the rate they are
        // 0 and 2, giving 1 and 3 with no averaging. A rate of 0 returns the input unchanged.
        std::uint32_t from, to;
        std::vector<float> out;
    } cases[] = {
        {{}, 44100, 48000, {}},
        {ramp, 48000, 48000, ramp},
        {ramp, 0, 48000, ramp},
        {ramp, 24000, 48000, {0.0f, 0.5f, 1.0f, 1.0f}},  // the last sample has no right neighbour
        {{1.0f, 2.0f, 3.0f, 4.0f}, 48000, 24000, {1.0f, 3.0f}},
    };
    // Exact comparison works because each expected value can be held in a float without rounding.
    for (const auto& c : cases) EXPECT_EQ(ndi::resample_linear(c.in, c.from, c.to), c.out) << c.from << "→" << c.to;
    EXPECT_EQ(ndi::resample_linear(std::vector<float>(441, 0.25f), 44100, 48000).size(), 480u);
}

TEST(MonitorAudioSource, ThisMachinesSenderWithTheHighestPort) {
    using S = ndi::NdiSource;
    // The host's ".local" ending and letter case must not matter: both "STUDIO-MAC" and
    // "STUDIO-MAC.LOCAL" in a source name match it.
    const std::string host = "Studio-Mac.local";
    struct Case {
        std::vector<S> sources;
        // Without a host name a sender on any machine is accepted, as "OTHER" shows, but the name
        // must still have the "machine (sender)" form: the bare sender name is refused.
        std::optional<std::string> host;
        // Senders of the same name differ only in their address, so that is what is compared. The
        // highest port wins in either list order; when neither has a port, the later one is taken.
        std::optional<std::string> chosen;
    } cases[] = {
        {{{"OTHER (Korvane-Monitor-preview)", "10.0.0.9:5961"}}, host, std::nullopt},
        {{{"STUDIO-MAC.LOCAL (Korvane-Monitor-preview)", "10.0.0.2:5961"}}, host, "10.0.0.2:5961"},
        {{{"STUDIO-MAC (Korvane-Monitor-preview)", "a:5961"}, {"STUDIO-MAC (Korvane-Monitor-preview)", "b:5962"}},
         host, "b:5962"},
        {{{"STUDIO-MAC (Korvane-Monitor-preview)", "a:5962"}, {"STUDIO-MAC (Korvane-Monitor-preview)", "b:5961"}},
         host, "a:5962"},
        {{{"STUDIO-MAC (Korvane-Monitor-preview)", "a"}, {"STUDIO-MAC (Korvane-Monitor-preview)", "b"}}, host, "b"},
        {{{"Korvane-Monitor-preview", "a:1"}}, std::nullopt, std::nullopt},
        {{{"OTHER (Korvane-Monitor-preview)", "c:7"}}, std::nullopt, "c:7"},
        {{{"STUDIO-MAC (Korvane-Monitor-program)", "a:1"}}, host, std::nullopt},
    };
    for (const auto& c : cases) {
        auto chosen = ndi::monitor_audio_source(c.sources, c.host);
        EXPECT_EQ(chosen ? std::optional(chosen->address) : std::nullopt, c.chosen) << c.sources.front().name;
    }
    // An empty machine name before the bracket matches no host.
    EXPECT_FALSE(ndi::source_on_host({" (Korvane-Monitor-preview)", ""}, "x"));
    EXPECT_EQ(ndi::source_port("192.168.1.20:5961"), 5961);
    // Anything after the port's digits, such as a path, is ignored. A colon with no digits after
    // it gives no port, and neither does 65536, one more than 16 bits can hold.
    EXPECT_EQ(ndi::source_port("192.168.1.20:5961/x"), 5961);
    EXPECT_EQ(ndi::source_port("192.168.1.20"), std::nullopt);
    EXPECT_EQ(ndi::source_port("http://:/x"), std::nullopt);
    EXPECT_EQ(ndi::source_port("h:65536"), std::nullopt);
}

TEST_F(AudioRig, AReceiverPlaysMonoOnBothChannelsAtTheDevicesRateAndMeasuresWhileMuted) {
    ndi::NdiReceiver receiver;
    receiver.connect({"STUDIO (OBS PGM)", ""});
    // connect() returns before any picture or sound has arrived, so the state is Connecting and
    // there is no level yet, rather than a level of silence.
    EXPECT_EQ(receiver.feed_state(now()), ndi::NdiFeedState::Connecting);
    EXPECT_EQ(receiver.audio_level(now()), std::nullopt);
    ASSERT_TRUE(test_support::eventually([&] { return receiver.audio_level(now()).has_value(); }));
    // The samples are a constant 0.5, so the level is 20 × log10(0.5), about −6.02 dB.
    EXPECT_NEAR(*receiver.audio_level(now()), 20 * std::log10(0.5f), 0.01);

    // Both channels carry the mono samples; an empty queue plays silence, never old samples.
    auto heard = host->device->drain(64);
    ASSERT_EQ(heard.size(), 128u);
    EXPECT_EQ(heard[0], 0.5f);
    EXPECT_EQ(heard[1], 0.5f);
    // Gain has to act on the very next sample drained, including sound already queued: 0.5 × 0.5 =
    // 0.25. The mute below is held to the same.
    receiver.set_gain(0.5f);
    EXPECT_EQ(host->device->drain(1)[0], 0.25f);
    receiver.set_muted(true);
    EXPECT_EQ(host->device->drain(1)[0], 0.0f);
    EXPECT_TRUE(receiver.audio_level(now()).has_value()) << "a muted receiver still measures";
    runtime->sending = false;
    ASSERT_TRUE(test_support::eventually([&] {
        auto buffer = host->device->drain(24000);
        return !buffer.empty() && buffer.back() == 0.0f;
    }));

    // Reconnecting keeps the volume and the mute.
    receiver.disconnect();
    // Disconnecting drops the level at once, so a meter does not go on showing the last sound.
    EXPECT_EQ(receiver.audio_level(now()), std::nullopt);
    receiver.connect({"STUDIO (OBS PGM)", ""});
    EXPECT_TRUE(receiver.muted());
    EXPECT_EQ(receiver.gain(), 0.5f);
}

TEST_F(AudioRig, AnOutputThatIsNotConnectedIsNamedAndStopsThePicturesToo) {
    ndi::NdiReceiver receiver;
    // The host lists only "Desk speakers", so this name cannot be found. It is set before
    // connect() so that the connection opens with it.
    receiver.output_device = "USB headset";
    receiver.connect({"STUDIO (OBS PGM)", ""});
    ASSERT_TRUE(test_support::eventually([&] { return receiver.last_error().has_value(); }));
    EXPECT_EQ(*receiver.last_error(), "Monitor output \"USB headset\" is not connected. Pick another under Monitor out.");
    // That something does not happen cannot be polled for, since the check would pass at once. The
    // wait gives pictures time to arrive if they were still being received.
    std::this_thread::sleep_for(1500ms);
    EXPECT_NE(receiver.feed_state(now()), ndi::NdiFeedState::Live);

    // Without any output device the sound is missing but the pictures keep coming.
    ndi::install_audio_host_for_tests(std::make_shared<NoOutputs>());
    ndi::NdiReceiver silent;
    silent.connect({"STUDIO (OBS PGM)", ""});
    ASSERT_TRUE(test_support::eventually([&] { return silent.last_error().has_value(); }));
    EXPECT_EQ(*silent.last_error(), "No audio output device found");
    // The same wait after the error shows that the feed is still Live then and had not merely been
    // so before the sound failed.
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(silent.feed_state(now()), ndi::NdiFeedState::Live);
}

TEST_F(AudioRig, TheMonitorSpeakerWaitsForThePluginsSenderThenPlaysIt) {
    // Timings well below a second let the run pass through its waiting message and give up
    // quickly.
    const ndi::MonitorAudioTiming quick{400ms, 50ms};
    {
        ndi::MonitorAudio monitor(quick);
        monitor.start(std::nullopt);
        EXPECT_FALSE(monitor.is_playing(now()));
        EXPECT_EQ(monitor.last_error(), std::nullopt);
        ASSERT_TRUE(test_support::eventually([&] { return monitor.last_error().has_value(); }));
        EXPECT_EQ(*monitor.last_error(), "Waiting for NDI source 'Korvane-Monitor-preview'…");
        // The final message is read only after running() turns false; until then the waiting
        // message may still stand.
        ASSERT_TRUE(test_support::eventually([&] { return !monitor.running(); }));
        EXPECT_EQ(*monitor.last_error(),
                  "No monitor audio: OBS's Korvane plugin couldn't start an NDI sender. Installing the NDI Runtime "
                  "usually fixes this.");
        // A run that gave up by itself still counts as started, which tells it apart from a
        // speaker that was never asked to play. stop() then clears the message.
        EXPECT_TRUE(monitor.started());
        monitor.stop();
        EXPECT_EQ(monitor.last_error(), std::nullopt);
    }
    // The array is zeroed and one byte is held back, so the name ends in a zero even if it is cut
    // short.
    char name[256] = {};
    ASSERT_EQ(::gethostname(name, sizeof name - 1), 0);
    {
        std::lock_guard hold(runtime->lock);
        // The sender has to carry this machine's own name, because senders of other hosts are not
        // chosen.
        runtime->sources = {{std::string(name) + " (Korvane-Monitor-preview)", "127.0.0.1:5961"}};
    }
    ndi::MonitorAudio monitor(quick);
    EXPECT_TRUE(monitor.muted()) << "silent until the audio monitoring turns it on";
    monitor.start("Desk speakers");
    ASSERT_TRUE(test_support::eventually([&] { return monitor.is_playing(now()); }));
    // The speaker counts as playing while it is muted: sound arrives, but the device gets zeros
    // until set_muted(false).
    EXPECT_EQ(host->device->drain(1)[0], 0.0f);
    monitor.set_muted(false);
    EXPECT_EQ(host->device->drain(1)[0], 0.5f);
    EXPECT_TRUE(monitor.running());
    EXPECT_EQ(monitor.last_error(), std::nullopt);
}

TEST_F(AudioRig, TheSpeakerThatStoppedIsStartedAgainOnTheDeviceNamedLast) {
    app::MonitorAudioRetry speaker({400ms, 50ms});
    // The asker only names the device, as the frame does each time; the worker starts the runs.
    const auto says = [&](const std::optional<std::string>& device, std::string_view start) {
        // Each poll names the device again before reading the message, so the polling itself is
        // what keeps the speaker asked for. No message yet counts as no match.
        speaker.keep_running(device);
        const auto text = speaker.audio().last_error();
        return text && text->starts_with(start);
    };
    ASSERT_TRUE(test_support::eventually([&] { return says(std::nullopt, "No monitor audio"); }))
        << "the first run gives up without the plugin's sender";
    EXPECT_FALSE(speaker.audio().running());

    // The sender appears; the next run, 3 s after the first, goes to the device named since.
    char name[256] = {};
    ASSERT_EQ(::gethostname(name, sizeof name - 1), 0);
    {
        // The speaker's worker may be in a search at this moment, so the list is changed under the
        // runtime's lock.
        std::lock_guard hold(runtime->lock);
        runtime->sources = {{std::string(name) + " (Korvane-Monitor-preview)", "127.0.0.1:5961"}};
    }
    // Reaching this message shows two things: the run found the sender, and it used the device
    // named since the first run, not the default that run was given.
    ASSERT_TRUE(test_support::eventually([&] { return says("USB headset", "Monitor output \"USB headset\" is not connected"); }));
    EXPECT_FALSE(speaker.audio().running());
    ASSERT_TRUE(test_support::eventually([&] {
        speaker.keep_running("Desk speakers");
        return speaker.audio().is_playing(now());
    })) << "the run after the device's failure plays";
    EXPECT_TRUE(speaker.audio().running());
}

// Without an NDI runtime the plugin's sender can never be found: the speaker says so, and why,
// at once, rather than waiting for it.
TEST(MonitorAudioWithoutNdi, SaysNdiIsMissingRatherThanWaiting) {
    ndi::install_runtime_for_tests(nullptr);
    // The result is kept because its error text is the second half of the message expected below.
    const auto found = ndi::runtime();
    if (found) GTEST_SKIP() << "this machine has an NDI runtime";
    ndi::MonitorAudio monitor({400ms, 50ms});
    monitor.start(std::nullopt);
    // The run has to end by itself; the message is compared only then, and it must be the missing
    // runtime, not the waiting line.
    ASSERT_TRUE(test_support::eventually([&] { return !monitor.running(); }));
    EXPECT_EQ(monitor.last_error(), std::optional<std::string>(std::string(ndi::no_ndi_monitor_audio) + found.error()));
    monitor.stop();
}
