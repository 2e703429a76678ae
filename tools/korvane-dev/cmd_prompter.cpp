// prompter: the Teleprompter's output frame for a script file at a moment of its roll, written
// as a PNG (the transparent frame as it is sent, text white, its alpha the text's coverage).
#include "command.h"
#include "input_file.h"

#include "ndi/prompter.h"

#include <stb_image_write.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace {

// The whole text has to be a number: "12.5s" is refused because parsing stops before the "s".
// Writing the test as !(value >= 0) refuses NaN along with negatives, and the upper bound of 86400
// also refuses infinity.
std::optional<double> prompter_seconds(const std::string& text) {
    double value = 0;
    auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || rest != text.data() + text.size() || !(value >= 0) || value > 86400) return std::nullopt;
    return value;
}

// Returns 2 for arguments it can't use and 1, with a line on stderr, when a value, the input file,
// the renderer or the output fails.
int prompter(const std::vector<std::string>& args) {
    std::optional<std::string> text_file, out;
    std::optional<double> seconds;
    bool landscape = false, mirror = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool has_value = i + 1 < args.size();
        if (args[i] == "--text" && has_value) text_file = args[++i];
        else if (args[i] == "--out" && has_value) out = args[++i];
        else if (args[i] == "--seconds" && has_value) {
            seconds = prompter_seconds(args[++i]);
            if (!seconds) {
                std::fprintf(stderr, "prompter: not a number of seconds: %s\n", args[i].c_str());
                return 1;
            }
        } else if (args[i] == "--landscape") landscape = true;
        else if (args[i] == "--mirror") mirror = true;
        else return 2;
    }
    // All three are required, but in any order, so this can only be checked after the loop. A flag
    // left without its value as the last word has already returned 2 there.
    if (!text_file || !out || !seconds) return 2;
    auto text = read_input_text(*text_file);
    if (!text) {
        std::fprintf(stderr, "prompter: %s\n", text.error().c_str());
        return 1;
    }
    auto state = std::make_shared<ndi::PrompterState>();
    state->text = *text;
    state->mirror = mirror;
    // Width comes first: the frame is 1080x1920 unless --landscape swaps the two to 1920x1080.
    auto renderer = ndi::PrompterRenderer::make(state, landscape ? 1920 : 1080, landscape ? 1080 : 1920);
    if (!renderer) {
        std::fprintf(stderr, "prompter: %s\n", renderer.error().c_str());
        return 1;
    }
    // The first frame starts the clock; the one asked for comes S seconds of rolling later.
    const auto start = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    // This frame's pixels are dropped. Without the call, the render below would be the first one
    // and would show the start of the roll, whatever S is.
    renderer->render(start);
    // The cast cuts S down to whole ticks of the steady clock, since a time point of that clock
    // can't take a fractional double.
    auto frame = renderer->render(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                              std::chrono::duration<double>(*seconds)));
    // BGRA as sent; the PNG takes RGBA.
    for (std::size_t i = 0; i + 3 < frame.size(); i += 4) std::swap(frame[i], frame[i + 2]);
    const int w = static_cast<int>(renderer->width()), h = static_cast<int>(renderer->height());
    // The last argument is the length of a row in bytes: four per pixel and no padding, so 4320
    // for a width of 1080. A result of 0 means the file wasn't written.
    if (!stbi_write_png(out->c_str(), w, h, 4, frame.data(), w * 4)) {
        std::fprintf(stderr, "prompter: cannot write %s\n", out->c_str());
        return 1;
    }
    std::printf("prompter: %dx%d at %.2f s, scrolled %.1f px of %.1f\n", w, h, *seconds,
                static_cast<double>(renderer->scroll_offset()), static_cast<double>(renderer->content_height()));
    return 0;
}

const DevCommand prompter_command(
    "prompter", "prompter --text FILE [--landscape] [--mirror] --seconds S --out frame.png   the Teleprompter's output frame",
    prompter);

}  // namespace
