// ui status-bar: the main window's status bar after OBS statistics samples (the format of
// health-replay) with OBS connected; --dump prints each indicator with its colour and tooltip,
// --png draws it.
#include "stats_replay.h"
#include "ui_panels.h"

#include "app/going_live/status_bar.h"
#include "app/harness/panel_runner.h"
#include "geometry_args.h"
#include "input_file.h"
#include "panel_show.h"
#include "platform/platform.h"

#include <fmt/format.h>

#include <cstdio>

// Returns 2 for bad arguments without printing a usage text of its own, and 1 once a message about
// a failed file, runner or PNG is due.
int ui_status_bar(const std::vector<std::string>& args) {
    const auto opts = geometry_args::options(args, 1, {"--size", "--stats", "--png"}, {"--dump"});
    if (!opts || !opts->value("--stats")) return 2;
    const auto [width, height] = panel_size(*opts, {900, 60});
    auto text = read_input_text(*opts->value("--stats"));
    if (!text) return std::fprintf(stderr, "ui: %s\n", text.error().c_str()), 1;
    auto replay = replay_stats(*text, 0);
    if (!replay) return std::fprintf(stderr, "ui: %s: %s\n", opts->value("--stats")->c_str(), replay.error().c_str()), 1;

    app::StatusBarModel model;
    model.obs_connected = true;
    // The current figures and the frame counters come from the last sample alone. The rates and
    // the worst percentages below come from the statistics gathered over the replay.
    const auto& last = *replay->watch.last_stats;
    model.cpu_usage = last.cpu_usage;
    model.active_fps = last.active_fps;
    model.obs_memory_mb = last.memory_mb;
    model.render_skipped = last.render_skipped;
    model.render_total = last.render_total;
    model.output_skipped = last.output_skipped;
    model.output_total = last.output_total;
    // Read from the machine running the command and not from the file, so the memory figures can
    // differ between runs on the same samples. They are counted in MiB although the model's fields
    // end in mb.
    const auto memory = platform::memory_use();
    model.memory_used_mb = memory.used_mib;
    model.memory_total_mb = memory.total_mib;
    model.rates = replay->stats.window_rates();
    model.worst_render_pct = replay->stats.worst_render_pct;
    model.worst_encode_pct = replay->stats.worst_encode_pct;
    model.worst_congestion = replay->stats.worst_congestion;

    std::optional<std::filesystem::path> png;
    if (auto file = opts->value("--png")) png = *file;
    PanelRunner runner(width, height, png);
    if (runner.failure()) return std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str()), 1;
    // Worked out once before drawing; the frame only shows them, and a single frame is enough for
    // the dump.
    const auto indicators = app::status_indicators(model);
    app::ui::Recorder drawn;
    runner.frame([&] { app::draw_status_bar(indicators); }, drawn);
    if (opts->flag("--dump"))
        for (const auto& item : drawn.items) {
            // Other drawn items are left out, so the dump has one line for each indicator or
            // button, with a tooltip line only where there is one.
            if (item.kind != "indicator" && item.kind != "button") continue;
            fmt::print("{}\t{}\n", item.label, item.value);
            if (!item.hover.empty()) fmt::print("  tooltip: {}\n", item.hover);
        }
    if (png && !runner.write_png()) return 1;
    return 0;
}
