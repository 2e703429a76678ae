// midi: the ALSA sequencer's input ports, and the real controller run for a while with each of
// its events printed, as the App would take them.
#include "command.h"
#include "interrupt.h"

#include "midi/input_ports.h"
#include "midi/midi_controller.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>
#include <optional>
#include <type_traits>
#include <variant>

namespace {

// Offers the midi command in two forms: one prints the sequencer's input ports, the other runs a
// MidiController for a while and prints what it reports. The handler at the end picks the function
// by the first argument and leaves that argument in args, so both functions treat index 0 as their
// own name. A result of 2 means a wrong command line and 1 a bad number of seconds.
int midi_ports(const std::vector<std::string>& args) {
    if (args.size() != 1) return 2;
    auto ports = midi::input_ports_with_addresses();
    if (!ports) {
        // No sequencer is a state of the machine, not a failure of the command.
        std::printf("%s\n", ports.error().c_str());
        return 0;
    }
    for (const auto& port : *ports) std::printf("%d:%d\t%s\n", port.client, port.port, port.name.c_str());
    return 0;
}

// Reads every option before the controller starts, so a mistyped command line starts nothing. An
// option that comes last without its value fails the i + 1 test and ends in the usage result 2.
int midi_watch(const std::vector<std::string>& args) {
    int seconds = 10;
    std::optional<std::string> device;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--seconds" && i + 1 < args.size()) {
            const std::string& text = args[++i];
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
            // from_chars stops at the first character it can't use, so the comparison with the end
            // is what refuses 10s or 2.5. Zero passes and ends the watch at once.
            if (ec != std::errc() || end != text.data() + text.size() || seconds < 0)
                return std::fprintf(stderr, "midi watch: --seconds takes whole seconds, not '%s'\n", text.c_str()), 1;
        } else if (args[i] == "--device" && i + 1 < args.size()) device = args[++i];
        else return 2;
    }
    stop_on_interrupt();
    midi::MidiController controller;
    controller.start(device);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!interrupted() && std::chrono::steady_clock::now() < until) {
        // Waits in slices of at most 200 ms, so Ctrl+C is noticed even when no event comes. The
        // min keeps the last slice inside the time asked for: with 50 ms left it waits 50.
        auto event = controller.next_event(std::min(until, std::chrono::steady_clock::now() + std::chrono::milliseconds(200)));
        if (!event) continue;
        std::visit(
            [](const auto& e) {
                using T = std::decay_t<decltype(e)>;
                // The last else takes whatever type remains and reads controller and value from
                // it, so a new event type without those members stops the build until it gets a
                // branch here.
                if constexpr (std::is_same_v<T, midi::event::Connected>) std::printf("connected %s\n", e.port.c_str());
                else if constexpr (std::is_same_v<T, midi::event::Disconnected>) std::printf("disconnected\n");
                else if constexpr (std::is_same_v<T, midi::event::Failed>) std::printf("failed %s\n", e.message.c_str());
                else if constexpr (std::is_same_v<T, midi::event::Status>) std::printf("status %s\n", e.text.c_str());
                else std::printf("cc %u %u\n", unsigned(e.controller), unsigned(e.value));
            },
            *event);
        // Without this, output sent to a pipe or file would wait in the buffer instead of showing
        // each event as it comes.
        std::fflush(stdout);
    }
    controller.stop();
    return 0;
}

const DevCommand midi_command("midi",
                              "midi ports | midi watch [--seconds N] [--device NAME]   (the real controller's events: "
                              "connected PORT, cc CONTROL VALUE, status …)",
                              [](const std::vector<std::string>& args) -> int {
                                  if (args.empty()) return 2;
                                  if (args[0] == "ports") return midi_ports(args);
                                  if (args[0] == "watch") return midi_watch(args);
                                  return 2;
                              });

}  // namespace
