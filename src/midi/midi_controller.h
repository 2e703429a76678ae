#pragma once
// The MIDI control surface: one background thread finds the device among the ALSA sequencer's
// ports, connects to it, looks for it again when it goes away, forwards its Control Change
// messages and lights its buttons. The App drains the events each frame.
//
//     midi::MidiController midi;
//     midi.start(std::nullopt);                 // the nanoKONTROL2
//     while (auto e = midi.try_event()) ...     // every frame
//     midi.send_lights({{32, true}, {40, false}});
#include "base/channel.h"
#include "midi/control_map.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

namespace midi {

namespace event {
struct Connected {
    std::string port;
};
struct Disconnected {};
struct Failed {
    std::string message;
};
struct Status {
    std::string text;
    bool no_sequencer = false;  // this machine has no MIDI at all: no port can ever match
};
}  // namespace event
// Why no port matches on a machine without the ALSA sequencer.
inline constexpr const char* no_sequencer_reason = "no port matches: this machine has no MIDI sequencer";
using MidiEvent = std::variant<event::Connected, event::Disconnected, event::Failed, ControlChange, event::Status>;
using LightList = std::vector<std::pair<std::uint8_t, bool>>;

class MidiController {
public:
    MidiController();
    ~MidiController();
    MidiController(const MidiController&) = delete;
    MidiController& operator=(const MidiController&) = delete;

    // Stops a running thread first; `device` is the device setting (none: the nanoKONTROL2).
    void start(std::optional<std::string> device);
    // Waits for the thread's current tick to end (about half a second at most).
    void stop();
    bool running() const { return thread_.joinable(); }
    std::optional<MidiEvent> try_event() { return events_->try_recv(); }
    std::optional<MidiEvent> next_event(std::chrono::steady_clock::time_point deadline) {
        return events_->recv_until(deadline);
    }
    // Dropped while stopped, and by the thread while the device has no output port.
    void send_lights(LightList lights);

private:
    std::shared_ptr<Channel<MidiEvent>> events_;
    std::shared_ptr<Channel<LightList>> lights_;
    std::shared_ptr<std::atomic<bool>> running_;
    std::thread thread_;
};

// The names of the sequencer's input ports now ("client:port"); empty without a sequencer.
std::vector<std::string> list_input_ports();

}  // namespace midi
