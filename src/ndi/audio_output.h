#pragma once
// Where received NDI sound is played: the machine's audio outputs behind one small interface,
// ALSA in the program, an in-process host in tests (there is no sound card to test against).
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ndi {

struct OutputConfig {
    std::uint32_t sample_rate = 0;
    std::uint16_t channels = 0;
};

// Fills one buffer of interleaved 32-bit float samples; runs on the output's own thread.
using FillBuffer = std::function<void(std::span<float> buffer)>;

// An output stream plays from `play` until it is dropped.
class OutputStream {
public:
    virtual ~OutputStream() = default;
    virtual std::expected<void, std::string> play() = 0;
    // Told, on the output's thread, when the stream fails and can't recover; set before `play`.
    virtual void on_error(std::function<void(const std::string&)> report) { (void)report; }
};

class OutputDevice {
public:
    virtual ~OutputDevice() = default;
    virtual std::string name() const = 0;
    virtual bool supports_output() const { return true; }
    virtual std::optional<OutputConfig> default_config() const = 0;
    virtual std::expected<std::unique_ptr<OutputStream>, std::string> build_stream(OutputConfig config,
                                                                                    FillBuffer fill) = 0;
};

class AudioHost {
public:
    virtual ~AudioHost() = default;
    virtual std::shared_ptr<OutputDevice> default_output() = 0;
    virtual std::expected<std::vector<std::shared_ptr<OutputDevice>>, std::string> devices() = 0;
};

// The machine's audio host (ALSA).
std::shared_ptr<AudioHost> audio_host();
// Tests: this host from now on (none: the machine's again).
void install_audio_host_for_tests(std::shared_ptr<AudioHost> host);

// The device to play on: the default one for no name (none when the machine has none), else the
// output device of exactly that name; failures are the texts the receivers show.
using DeviceChoice = std::expected<std::shared_ptr<OutputDevice>, std::string>;
DeviceChoice output_device(const std::optional<std::string>& name);

}  // namespace ndi
