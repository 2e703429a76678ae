// ui level-show: the "Level the show's sound" window's body over a show that a scenario builds:
// one row per live input with its levelling state and the guidance line above them. --dump
// prints the items of the frame, --png draws it.
#include "ui_panels.h"

#include "app/audio/level_window.h"
#include "app/harness/panel_runner.h"
#include "geometry_args.h"
#include "panel_show.h"

#include <cstdio>

int ui_level_show(const std::vector<std::string>& args) {
    const auto opts = geometry_args::options(args, 1, {"--size", "--scenario", "--png"}, {"--dump"});
    if (!opts) return 2;
    const auto file = opts->value("--scenario");
    if (!file) {
        std::fputs("usage: korvane-dev ui level-show --scenario FILE [--size WxH] [--dump] [--png FILE]\n", stderr);
        return 2;
    }
    const auto [width, height] = panel_size(*opts, {640, 360});
    PanelShow show;
    if (!show.run_scenario(*file)) return 1;
    std::optional<std::filesystem::path> png;
    if (auto out = opts->value("--png")) png = *out;
    PanelRunner runner(width, height, png);
    if (runner.failure()) {
        std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str());
        return 1;
    }
    app::SetLevelRuns runs;
    app::LevelWindowInputs inputs;
    inputs.rows = app::level_rows(show.model, runs, std::chrono::steady_clock::now());
    inputs.skipped = &runs.skipped;
    app::LevelWindowOutputs outputs;
    app::ui::Recorder drawn;
    auto body = [&] { app::ui::level_window_body(inputs, outputs); };
    runner.frame(body, drawn);
    runner.frame(body, drawn);
    if (opts->flag("--dump")) print_drawn_items(drawn);
    if (png && !runner.write_png()) return 1;
    return 0;
}
