// The machine's audio outputs through ALSA: the "default" PCM and the PCMs that ALSA's hints
// name for output. A stream writes one period at a time from a thread of its own.
#include "ndi/audio_output.h"

#include <alsa/asoundlib.h>
#include <fmt/format.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

namespace ndi {

namespace {

// What ALSA's plug layer converts from when a device names no configuration of its own.
constexpr OutputConfig alsa_default_config{48000, 2};
// At 48000 Hz this is 10 ms of sound.
constexpr unsigned alsa_period_frames = 480;

// Without a sound card ALSA writes each failed open to stderr; the receivers' texts say it.
void quiet_alsa_output(const char*, int, const char*, int, const char*, ...) {}
void quieten_alsa_output() {
    static std::once_flag quiet;
    std::call_once(quiet, [] { snd_lib_error_set_handler(quiet_alsa_output); });
}

// Owns the PCM and its writer thread. Call on_error before play, since the thread reads `report_`
// without a lock, and play only once, as assigning over a joinable thread ends the process.
class AlsaStream : public OutputStream {
public:
    AlsaStream(snd_pcm_t* pcm, OutputConfig config, FillBuffer fill) : pcm_(pcm), config_(config), fill_(std::move(fill)) {}
    // The thread has to be joined before the PCM is closed, as it may still be inside a write; the
    // drop then throws away what is buffered instead of playing it out.
    ~AlsaStream() override {
        running_.store(false);
        if (writer_.joinable()) writer_.join();
        snd_pcm_drop(pcm_);
        snd_pcm_close(pcm_);
    }
    std::expected<void, std::string> play() override {
        if (int e = snd_pcm_prepare(pcm_); e < 0) return std::unexpected(std::string(snd_strerror(e)));
        // Set before the thread starts, or its loop could end at once.
        running_.store(true);
        writer_ = std::thread([this] { write_periods(); });
        return {};
    }

private:
    void write_periods() {
        // One period, interleaved: 480 frames of 2 channels make 960 floats.
        std::vector<float> buffer(std::size_t(alsa_period_frames) * config_.channels);
        while (running_.load()) {
            fill_(buffer);
            // The PCM is opened in blocking mode, so this call waits for room in the device's
            // buffer and thereby paces the loop and the calls of `fill_`.
            snd_pcm_sframes_t written = snd_pcm_writei(pcm_, buffer.data(), alsa_period_frames);
            // After an underrun or a suspend that ALSA recovers from, the loop goes on with the
            // next period; the failed one isn't written again. An error that recovery hands back
            // is reported from this thread and ends it.
            if (written < 0)
                if (int e = snd_pcm_recover(pcm_, static_cast<int>(written), 1); e < 0) {
                    if (report_) report_(snd_strerror(e));
                    break;
                }
        }
    }
    std::function<void(const std::string&)> report_;

public:
    void on_error(std::function<void(const std::string&)> report) override { report_ = std::move(report); }

private:
    snd_pcm_t* pcm_;
    OutputConfig config_;
    FillBuffer fill_;
    std::atomic<bool> running_{false};
    std::thread writer_;
};

class AlsaDevice : public OutputDevice {
public:
    explicit AlsaDevice(std::string name) : name_(std::move(name)) {}
    std::string name() const override { return name_; }
    std::optional<OutputConfig> default_config() const override { return alsa_default_config; }
    std::expected<std::unique_ptr<OutputStream>, std::string> build_stream(OutputConfig config, FillBuffer fill) override {
        snd_pcm_t* pcm = nullptr;
        if (int e = snd_pcm_open(&pcm, name_.c_str(), SND_PCM_STREAM_PLAYBACK, 0); e < 0)
            return std::unexpected(std::string(snd_strerror(e)));
        // Lets ALSA resample where the device lacks the rate and asks for 100000 microseconds, a
        // latency of 100 ms. On failure the PCM is closed by hand, because no AlsaStream owns it
        // yet.
        if (int e = snd_pcm_set_params(pcm, SND_PCM_FORMAT_FLOAT_LE, SND_PCM_ACCESS_RW_INTERLEAVED, config.channels,
                                       config.sample_rate, 1, 100000);
            e < 0) {
            snd_pcm_close(pcm);
            return std::unexpected(std::string(snd_strerror(e)));
        }
        return std::make_unique<AlsaStream>(pcm, config, std::move(fill));
    }

private:
    std::string name_;
};

class AlsaHost : public AudioHost {
public:
    std::shared_ptr<OutputDevice> default_output() override {
        quieten_alsa_output();
        snd_pcm_t* pcm = nullptr;
        // Opened only to learn whether it works. Non-blocking, so a busy device fails at once
        // instead of making the caller wait; it then counts as no default output.
        if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
        snd_pcm_close(pcm);
        return std::make_shared<AlsaDevice>("default");
    }
    std::expected<std::vector<std::shared_ptr<OutputDevice>>, std::string> devices() override {
        quieten_alsa_output();
        void** hints = nullptr;
        if (int e = snd_device_name_hint(-1, "pcm", &hints); e < 0) return std::unexpected(std::string(snd_strerror(e)));
        std::vector<std::shared_ptr<OutputDevice>> found;
        // The list ends with a null pointer.
        for (void** hint = hints; *hint; ++hint) {
            char* name = snd_device_name_get_hint(*hint, "NAME");
            char* io = snd_device_name_get_hint(*hint, "IOID");
            // No IOID means both directions.
            if (name && (!io || std::strcmp(io, "Output") == 0)) found.push_back(std::make_shared<AlsaDevice>(name));
            // Both strings are the caller's to free, and AlsaDevice holds a copy of its own; free
            // accepts null.
            std::free(name);
            std::free(io);
        }
        snd_device_name_free_hint(hints);
        return found;
    }
};

std::mutex audio_host_lock;
std::shared_ptr<AudioHost> installed_audio_host;

}  // namespace

std::shared_ptr<AudioHost> audio_host() {
    std::lock_guard hold(audio_host_lock);
    // Made on first use, so a host installed earlier is kept; after a null one is installed, the
    // next call makes an ALSA host.
    if (!installed_audio_host) installed_audio_host = std::make_shared<AlsaHost>();
    return installed_audio_host;
}

void install_audio_host_for_tests(std::shared_ptr<AudioHost> host) {
    std::lock_guard hold(audio_host_lock);
    installed_audio_host = std::move(host);
}

DeviceChoice output_device(const std::optional<std::string>& name) {
    auto host = audio_host();
    // A missing default comes back as a null device, not as an error text.
    if (!name) return host->default_output();
    auto listed = host->devices();
    if (!listed) return std::unexpected(fmt::format("Could not read this machine's audio outputs: {}", listed.error()));
    for (auto& device : *listed)
        if (device->supports_output() && device->name() == *name) return device;
    return std::unexpected(fmt::format("Monitor output \"{}\" is not connected. Pick another under Monitor out.", *name));
}

}  // namespace ndi
