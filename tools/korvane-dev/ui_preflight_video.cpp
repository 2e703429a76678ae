// ui preflight-video: the Preflight Video tab's grid for one canvas, output size and frame rate,
// drawn as the tab draws it; each --pick chooses an entry of the Output, Canvas or FPS list by
// its label, and the settings and the Output list are printed after each.
#include "ui_panels.h"

#include "app/harness/panel_runner.h"
#include "app/onboarding/preflight_video_grid.h"
#include "app/onboarding/preflight_video_rules.h"
#include "app/ui/combo_choice_lists.h"
#include "geometry_args.h"
#include "settings/video_choices.h"

#include <fmt/format.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <tuple>

namespace {

// "1920x1080" read as "1920×1080" too.
std::string with_times_sign(std::string label) {
    // Only the first x is looked at, and only when a digit stands before it, so a label that
    // merely contains the letter is left alone. In "1920x1080" it is at 4, after a 0. The cast is
    // needed because isdigit is undefined for negative char values.
    if (const auto x = label.find('x'); x != std::string::npos && x > 0 && std::isdigit(static_cast<unsigned char>(label[x - 1])))
        label.replace(x, 1, "×");
    return label;
}

// The combo and the position in it of the entry labelled `label`: the Output list first, then the
// canvases, then the frame rates. A size may be given without its " (no scaling)" note.
std::optional<std::pair<std::string, std::size_t>> entry_named(const app::VideoSettings& edit, const std::string& label) {
    // The order decides ties: a size that matches in both the Output and the Canvas list picks the
    // output.
    const auto wanted = with_times_sign(label);
    const auto outputs = app::output_size_entries(edit.base_width, edit.base_height, 0, 0);
    for (std::size_t i = 0; i < outputs.size(); ++i)
        if (outputs[i].label == wanted || fmt::format("{}×{}", outputs[i].width, outputs[i].height) == wanted)
            return std::pair{std::string("video_output"), i};
    const auto canvases = app::canvas_choices();
    for (std::size_t i = 0; i < canvases.size(); ++i)
        if (canvases[i].label == wanted || fmt::format("{}×{}", canvases[i].width, canvases[i].height) == wanted)
            return std::pair{std::string("video_canvas"), i};
    // Compared with the label as typed, since frame rates have no times sign to swap in.
    for (std::size_t i = 0; i < settings::standard_frame_rates.size(); ++i)
        if (settings::standard_frame_rates[i].label == label) return std::pair{std::string("video_fps"), i};
    return std::nullopt;
}

// The settings line comes out every time; the combos and the Output list need --dump. The combos
// are those recorded in `drawn`, while the Output list is worked out afresh from the settings,
// with the current output size marked.
void print_video(const app::VideoSettings& edit, bool dump, const app::ui::Recorder& drawn) {
    fmt::print("canvas {}x{} output {}x{} fps {}/{}\n", edit.base_width, edit.base_height, edit.output_width,
               edit.output_height, edit.fps_numerator, edit.fps_denominator);
    if (!dump) return;
    for (const auto& item : drawn.items)
        if (item.kind == "combo") fmt::print("combo {}: {}\n", item.label, item.value);
    for (const auto& entry : app::output_size_entries(edit.base_width, edit.base_height, edit.output_width, edit.output_height))
        fmt::print("output {}{}\n", entry.label, entry.selected ? " (selected)" : "");
}

// Throws on 0, so neither half of the frame rate can be zero. The caller catches it along with the
// other parsing errors.
std::uint32_t positive(const std::string& text) {
    const auto value = geometry_args::pixels(text);
    if (value == 0) throw std::invalid_argument(text);
    return value;
}

}  // namespace

int ui_preflight_video(const std::vector<std::string>& args) {
    constexpr const char* usage =
        "usage: korvane-dev ui preflight-video --canvas WxH --output WxH --fps N/D [--pick LABEL]... [--dump] "
        "[--png FILE]\n";
    const auto opts = geometry_args::options(args, 1, {"--canvas", "--output", "--fps", "--pick", "--png"}, {"--dump"});
    // A missing required option shows the usage and returns 2; an option with an unreadable value
    // returns 1 further down.
    if (!opts || !opts->value("--canvas") || !opts->value("--output") || !opts->value("--fps"))
        return std::fputs(usage, stderr), 2;
    app::VideoSettings edit;
    try {
        std::tie(edit.base_width, edit.base_height) = geometry_args::size(*opts->value("--canvas"));
        std::tie(edit.output_width, edit.output_height) = geometry_args::size(*opts->value("--output"));
        const auto fps = *opts->value("--fps");
        // "30000/1001" splits at 5 into 30000 and 1001. A rate without a slash, such as "30", is
        // refused.
        const auto slash = fps.find('/');
        if (slash == std::string::npos) throw std::invalid_argument(fps);
        edit.fps_numerator = positive(fps.substr(0, slash));
        edit.fps_denominator = positive(fps.substr(slash + 1));
    } catch (const std::exception&) {
        return std::fprintf(stderr, "ui: sizes are WxH in whole pixels and the frame rate N/D, both above 0\n"), 1;
    }
    const auto png = opts->value("--png");
    PanelRunner runner(520, 260, png ? std::optional<std::filesystem::path>(*png) : std::nullopt);
    if (runner.failure()) return std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str()), 1;
    app::ui::Recorder drawn;
    // The grid edits `edit` in place, so whatever a frame changes is there for the next frame and
    // for print_video.
    auto body = [&] { app::video_edit_grid(edit); };
    runner.frame(body, drawn);
    print_video(edit, opts->flag("--dump"), drawn);
    for (const auto& label : opts->all("--pick")) {
        // Looked up inside the loop because the Output list is built from the current canvas:
        // after a canvas is picked, the next label is matched against that canvas's outputs.
        const auto entry = entry_named(edit, label);
        // An unknown label stops the run here, so later picks are skipped and no picture is
        // written.
        if (!entry) return std::fprintf(stderr, "ui: no entry \"%s\" in the Output, Canvas or FPS list\n", label.c_str()), 1;
        // Keyed by the combo's name, with the entry's position as the value to enter in the coming
        // frame.
        drawn.enter[entry->first] = static_cast<float>(entry->second);
        runner.frame(body, drawn);
        // Cleared so the choice is entered for one frame only. The second frame draws the grid
        // with the changed settings, and that is what --dump and --png then show.
        drawn.enter.clear();
        runner.frame(body, drawn);
        fmt::print("picked {}\n", label);
        print_video(edit, opts->flag("--dump"), drawn);
    }
    if (png && !runner.write_png()) return 1;
    return 0;
}
