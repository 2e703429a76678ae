// ptz: runs the real "ptz" thread against a camera, one command after another, and prints the
// camera's reports.
#include "command.h"
#include "ptz_sweep_run.h"

#include "ptz/camera_id.h"
#include "ptz/ptz_thread.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Takes the text only when all of it is a number that fits a float; "12deg" and an empty word give
// nullopt. Negative values pass, and no range is checked here.
std::optional<float> ptz_number(const std::string& text) {
    float value = 0;
    auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || rest != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string range_text(const char* name, std::pair<float, float> range) {
    return fmt::format("{} {}..{}", name, range.first, range.second);
}

// Prints just what the camera has reported. Pan and tilt share one part and need both ranges;
// zoom, focus and autofocus each appear on their own. With none of them known, the line is only
// "State DEVICE:".
std::string ptz_state_text(const std::string& device, const ptz::PtzCameraState& s) {
    std::string text = fmt::format("State {}:", device);
    if (s.pan_range && s.tilt_range)
        text += fmt::format(" {} {} at {},{} step {}", range_text("pan", *s.pan_range), range_text("tilt", *s.tilt_range),
                            s.pan, s.tilt, s.step);
    if (s.zoom) text += fmt::format(" zoom {}..{}@{}", s.zoom->min, s.zoom->max, s.zoom->current);
    if (s.focus) text += fmt::format(" focus {}..{}@{}", s.focus->min, s.focus->max, s.focus->current);
    if (s.autofocus) text += fmt::format(" autofocus {}", *s.autofocus ? "on" : "off");
    return text;
}

// The report's line, and whether it ends the command it answers.
std::pair<std::string, bool> report_line(const std::string& device, const ptz::PtzEvent& e) {
    // The three reports tested by get_if end the wait for a command. What is left must be a
    // StandInPose, because std::get below throws on any other kind: a new kind of event needs its
    // own test before that line. A StandInPose is printed, but the wait goes on after it.
    if (auto* s = std::get_if<ptz::event::State>(&e)) return {ptz_state_text(device, s->state), true};
    if (auto* f = std::get_if<ptz::event::Failed>(&e)) return {fmt::format("Failed {}: {}", device, f->message), true};
    if (auto* l = std::get_if<ptz::event::LensRefused>(&e))
        return {fmt::format("LensRefused {}: {}", device, l->message), true};
    const auto& pose = std::get<ptz::event::StandInPose>(e);
    return {fmt::format("StandInPose {} {}", pose.pan, pose.tilt), false};
}

// The commands count only when error is empty and usage is false. A parse that stops early leaves
// the ones read so far in the list, so check both before sending anything.
struct Parsed {
    std::vector<ptz::PtzCommand> commands;
    std::string error;  // a bad number
    bool usage = false;
};

// Reads the words after the device name, hence the start at 1. The whole line is parsed before the
// caller starts the thread, so a mistake in the last command means that none of them reaches the
// camera.
Parsed parse_ptz_commands(const ptz::UsbCameraId& camera, const std::vector<std::string>& args) {
    Parsed parsed;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const auto& word = args[i];
        if (word == "watch") {
            parsed.commands.push_back(ptz::command::Watch{camera});
        } else if (word == "aim" && i + 2 < args.size()) {
            // For "aim 10 -5" with "aim" at index 1, the numbers are at 2 and 3. Adding 2 to i
            // leaves it on the "-5", and the loop's own step then moves to the next command at 4.
            auto pan = ptz_number(args[i + 1]), tilt = ptz_number(args[i + 2]);
            if (!pan || !tilt) {
                parsed.error = fmt::format("aim takes two numbers of degrees, not \"{} {}\"", args[i + 1], args[i + 2]);
                return parsed;
            }
            parsed.commands.push_back(ptz::command::Aim{camera, *pan, *tilt});
            i += 2;
        } else if (word == "lens" && i + 1 < args.size()) {
            const auto& value = args[++i];
            if (value == "auto") {
                // An empty focus stands for "auto", which keeps it apart from 0, a focus that can
                // be asked for.
                parsed.commands.push_back(ptz::command::Lens{camera, std::nullopt});
                continue;
            }
            // Parsed into a wider type than the command carries, so that the range can be tested
            // before the cast: 70000 is refused here, where a bare cast to 16 bits would turn it
            // into 4464. A minus sign is refused too, as from_chars takes none for an unsigned
            // type.
            unsigned focus = 0;
            auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), focus);
            if (error != std::errc() || rest != value.data() + value.size() || focus > 65535) {
                parsed.error = fmt::format("lens takes a focus of 0 to 65535 or \"auto\", not \"{}\"", value);
                return parsed;
            }
            parsed.commands.push_back(ptz::command::Lens{camera, std::uint16_t(focus)});
        } else {
            parsed.usage = true;
            return parsed;
        }
    }
    // A device with no command after it is a usage mistake, not an empty run.
    if (parsed.commands.empty()) parsed.usage = true;
    return parsed;
}

DevCommand ptz_command(
    "ptz",
    "ptz DEVICE CMD...  run the PTZ thread on a camera; CMD: watch | aim PAN TILT | lens FOCUS|auto; or "
    "ptz focus-sweep --synthetic BEST [--range LO-HI] [--view N] [--box X,Y,W,H] [--oval]  the autofocus sweep on a "
    "synthetic picture sharpest at BEST: each lens value, each pass and the status line",
    [](const std::vector<std::string>& args) -> int {
        if (args.empty()) return 2;
        // Tested before the word is looked up as a device. The sweep gets the arguments without
        // this word, so its own parsing starts at index 0.
        if (args[0] == "focus-sweep") return run_ptz_focus_sweep(std::vector<std::string>(args.begin() + 1, args.end()));
        const auto& device = args[0];
        auto camera = ptz::usb_camera_id(device);
        if (!camera) {
            std::fprintf(stderr, "ptz: \"%s\" names no USB camera here\n", device.c_str());
            return 1;
        }
        auto parsed = parse_ptz_commands(*camera, args);
        if (parsed.usage) return 2;
        if (!parsed.error.empty()) {
            std::fprintf(stderr, "ptz: %s\n", parsed.error.c_str());
            return 1;
        }
        auto ptz = ptz::start(ptz::system_cameras());
        for (const auto& command : parsed.commands) {
            // Commands go out one at a time: the next is sent only after a report ends this one's
            // wait or the 2 s have run out. Running out is not an error, and the loop simply moves
            // on.
            ptz.commands.send(command);
            // Up to 2 s for what the command causes; a Lens of an unread camera causes nothing.
            const auto until = std::chrono::steady_clock::now() + 2s;
            bool answered = false;
            while (!answered && std::chrono::steady_clock::now() < until) {
                auto event = ptz.events->try_recv();
                if (!event) {
                    std::this_thread::sleep_for(5ms);
                    continue;
                }
                auto [line, ends] = report_line(device, *event);
                std::printf("%s\n", line.c_str());
                // Flushed per line so that a report shows at once even when the output goes to a
                // pipe, where stdout is usually buffered in blocks.
                std::fflush(stdout);
                answered = ends;
            }
        }
        // Reached whatever the camera answered: a Failed or LensRefused report is seen in the
        // printed lines, not in the exit code.
        return 0;
    });

}  // namespace
