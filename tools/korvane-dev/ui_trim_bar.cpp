// ui trim: the Trim tab's bar for a clip of a given length, drawn as the tab draws it, with the
// handles dragged by a script of {"drag": "in"|"out", "dx": POINTS} steps; after each step the
// points the bar stores, "in=S out=S|none".
#include "ui_panels.h"

#include "app/harness/panel_runner.h"
#include "app/library/trim_bar.h"
#include "ui/texture_host.h"
#include "geometry_args.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace {

// One scripted drag: out picks the Out handle, otherwise In, and dx is the sideways way in points,
// negative to the left.
struct DragStep {
    bool out = false;
    float dx = 0;
};

// Reads the whole script before anything is drawn. One bad step rejects the file: the result is
// then empty and why holds the message for the caller to print. An empty list is a good script
// with no drags.
std::optional<std::vector<DragStep>> read_drag_script(const std::string& file, std::string& why) {
    std::ifstream in(file);
    // The comma form sets why first and then returns nullopt; the refusals below do the same.
    if (!in) return why = fmt::format("{} can't be read", file), std::nullopt;
    // The false turns off parse exceptions. Broken JSON comes back as a discarded value, which is
    // no array, so it ends in the same message as a file that holds, say, an object.
    const auto steps = nlohmann::json::parse(in, nullptr, false);
    if (!steps.is_array()) return why = fmt::format("{} is no list of drags", file), std::nullopt;
    std::vector<DragStep> script;
    for (const auto& step : steps) {
        // The order of these tests matters: step is const, and operator[] on a const object must
        // not be given a missing key, so each contains comes before its lookup, and each type test
        // before the value is used.
        const bool shaped = step.is_object() && step.contains("drag") && step["drag"].is_string() &&
                            (step["drag"] == "in" || step["drag"] == "out") && step.contains("dx") &&
                            step["dx"].is_number() && std::isfinite(step["dx"].get<double>());
        if (!shaped)
            return why = fmt::format("{}: each step is {{\"drag\": \"in\"|\"out\", \"dx\": POINTS}}", file), std::nullopt;
        // The check above leaves just "in" and "out", so whatever is not "out" here means the In
        // handle.
        script.push_back({step["drag"] == "out", step["dx"].get<float>()});
    }
    return script;
}

std::string points_text(const app::ui::TrimRows& rows) {
    return fmt::format("in={:.3f} out={}", rows.in, rows.out_set ? fmt::format("{:.3f}", rows.out) : "none");
}

// Eight made-up frames across the clip, one hue each, for a picture of the In/Out tiles.
struct MadeUpFrames {
    // The pointers in frames come from this host, so the two are kept together.
    std::unique_ptr<app::TextureHost> host;
    std::vector<void*> frames;
    float duration = 0;
    // Appends eight textures, so it is meant to be called once per object; at() counts on the last
    // index being 7.
    void make(float length) {
        host = app::gl_texture_host();
        duration = length;
        constexpr std::uint32_t w = 64, h = 36;
        for (int f = 0; f < 8; ++f) {
            std::vector<unsigned char> pixels(w * h * 4);
            for (std::uint32_t i = 0; i < w * h; ++i) {
                const float x = static_cast<float>(i % w) / w, y = static_cast<float>(i / w) / h;
                // Red tells the frames apart: 40 for the first, 40 + 25 * 7 = 215 for the last,
                // which still fits a byte. Green grows to the right and blue fades downwards, the
                // same in each frame.
                pixels[i * 4] = static_cast<unsigned char>(40 + 25 * f);
                pixels[i * 4 + 1] = static_cast<unsigned char>(80 + 120 * x);
                pixels[i * 4 + 2] = static_cast<unsigned char>(200 - 120 * y);
                pixels[i * 4 + 3] = 255;
            }
            frames.push_back(host->create(fmt::format("trim-frame-{}", f), w, h, pixels.data()));
        }
    }
    // Picks the frame nearest to a time. With a duration of 10, 5 seconds gives 0.5 * 7 = 3.5,
    // which lround takes to frame 4; times before the start or past the end get frame 0 or 7. The
    // 0.001 floor keeps a zero length from dividing by zero.
    ImTextureID at(float seconds) const {
        if (frames.empty()) return nullptr;
        const float f = std::clamp(seconds / std::max(duration, 0.001f), 0.0f, 1.0f) * 7.0f;
        return static_cast<ImTextureID>(frames[static_cast<std::size_t>(std::lround(f))]);
    }
};

}  // namespace

// Returns 2 with the usage text for bad arguments, 1 when the script, the level count, the runner
// or the picture fails, and 0 otherwise.
int ui_trim_bar(const std::vector<std::string>& args) {
    constexpr const char* usage =
        "usage: korvane-dev ui trim --duration S [--in S] [--out S] [--sound S] [--levels N] [--previews] "
        "[--script FILE] [--dump] [--png FILE]\n";
    const auto opts = geometry_args::options(args, 1, {"--duration", "--in", "--out", "--sound", "--levels", "--script", "--png"},
                                             {"--previews", "--dump"});
    if (!opts || !opts->value("--duration")) return std::fputs(usage, stderr), 2;
    app::ui::TrimRows rows;
    rows.clip_path = "clip.mp4";
    app::ui::TrimTrack track;
    std::vector<float> levels;
    try {
        rows.length = geometry_args::number(*opts->value("--duration"));
        if (auto in = opts->value("--in")) rows.in = geometry_args::number(*in);
        // Out starts at the clip's end but counts as unset until --out is given, so the length has
        // to be read first.
        rows.out = rows.length;
        if (auto out = opts->value("--out")) rows.out = geometry_args::number(*out), rows.out_set = true;
        track.sound_length = opts->value("--sound") ? geometry_args::number(*opts->value("--sound")) : rows.length;
        if (auto count = opts->value("--levels")) {
            const float n = geometry_args::number(*count);
            // Written as a negated range so that NaN is refused too, and done before the cast to
            // int, which is undefined for values an int can't hold.
            if (!(n >= 0 && n <= 100000)) return std::fprintf(stderr, "ui: --levels takes 0 to 100000\n"), 1;
            // Made-up loudness between 0.2 and 1.0, the same on each run; the first level is 0.2
            // because sin(0) is 0.
            for (int k = 0; k < static_cast<int>(n); ++k)
                levels.push_back(0.2f + 0.8f * std::abs(std::sin(static_cast<float>(k) * 0.37f)) * std::abs(std::cos(k * 0.05f)));
        }
    } catch (const std::invalid_argument&) {
        return std::fputs(usage, stderr), 2;
    }
    track.levels = levels;
    std::vector<DragStep> script;
    if (auto file = opts->value("--script")) {
        std::string why;
        auto read = read_drag_script(*file, why);
        if (!read) return std::fprintf(stderr, "ui: %s\n", why.c_str()), 1;
        script = std::move(*read);
    }
    const auto png = opts->value("--png");
    PanelRunner runner(560, opts->flag("--previews") ? 420 : 300, png ? std::optional<std::filesystem::path>(*png) : std::nullopt);
    if (runner.failure()) return std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str()), 1;
    MadeUpFrames frames;
    if (opts->flag("--previews")) {
        // The pictures are made just for a PNG. Without one frames stays empty and frame_at
        // answers nullptr, though it is still set.
        if (png) frames.make(app::ui::trim_bar_duration(rows.length));
        track.frame_at = [&frames](float at) { return frames.at(at); };
    }
    app::ui::Recorder drawn;
    // The one body for all frames. It works on rows and track by reference, so what a drag changes
    // in rows carries over to the next frame.
    auto body = [&] { app::ui::trim_bar(rows, track); };
    // This frame has to come before the script: the drags below are aimed with track.min and
    // track.max, which nothing in this function fills in itself.
    runner.frame(body, drawn);
    const bool dump = opts->flag("--dump");
    if (dump) {
        for (const auto& item : drawn.items)
            if (item.kind == "text" || item.kind == "button") fmt::print("{} {}\n", item.kind, item.label);
        fmt::print("track {:.0f}x{:.0f}\n", track.max.x - track.min.x, track.max.y - track.min.y);
        fmt::print("{}\n", points_text(rows));
    }
    for (const auto& step : script) {
        const float duration = app::ui::trim_bar_duration(rows.length);
        // An unset Out has its handle at the end of the bar, so the drag starts there and not at
        // rows.out.
        const float seconds = step.out ? (rows.out_set ? rows.out : duration) : rows.in;
        const float fraction = std::clamp(seconds / duration, 0.0f, 1.0f);
        // The point to grab, halfway down the track. For a track from x 100 to 500 and a duration
        // of 10, an In of 2.5 is a fraction of 0.25 and gives x 200.
        const ImVec2 at(track.min.x + fraction * (track.max.x - track.min.x), (track.min.y + track.max.y) * 0.5f);
        // The drags add up: each starts from the points the one before it left in rows.
        runner.drag(at, ImVec2(step.dx, 0), body, drawn);
        fmt::print("drag {} {:+.0f}: {}\n", step.out ? "out" : "in", step.dx, points_text(rows));
    }
    if (png) {
        // The tags show while a handle is hovered: rest the pointer on "out" for the picture.
        const float duration = app::ui::trim_bar_duration(rows.length);
        const float fraction = std::clamp((rows.out_set ? rows.out : duration) / duration, 0.0f, 1.0f);
        // The pointer is moved before the frame is drawn, and the picture is written after it; in
        // another order the PNG would miss the hover.
        runner.pointer(ImVec2(track.min.x + fraction * (track.max.x - track.min.x), (track.min.y + track.max.y) * 0.5f), false);
        runner.frame(body, drawn);
        if (!runner.write_png()) return 1;
    }
    return 0;
}
