// ui audio-out: the Audio Out tab over a show that a scenario builds and stages, in Build (the
// compact layout unless the scenario widens the mixer) or Show (the full layout). Each --press
// clicks a button by its label in a frame of its own and prints what reached OBS; --dump prints
// the items of the last frame, --png draws it.
#include "ui_panels.h"

#include "app/audio/audio_desk.h"
#include "app/audio/audio_out_tab.h"
#include "app/audio/recording_audio_obs.h"
#include "app/harness/panel_runner.h"
#include "geometry_args.h"
#include "panel_show.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>

int ui_audio_out(const std::vector<std::string>& args) {
    const auto opts = geometry_args::options(args, 1, {"--size", "--scenario", "--mode", "--press", "--png"}, {"--dump"});
    if (!opts) return 2;
    const std::string mode = opts->value("--mode").value_or("show");
    if (mode != "build" && mode != "show") {
        std::fprintf(stderr, "ui: --mode is build or show, not \"%s\"\n", mode.c_str());
        return 1;
    }
    const auto [width, height] = panel_size(*opts, {900, 420});
    PanelShow show;
    auto& model = show.model;
    app::RecordingAudioObs audio_obs{obs::UiEventSender(show.channel)};
    app::AudioDesk audio(model, show.desk, audio_obs, [&] { return show.clock; });
    if (auto file = opts->value("--scenario"))
        if (!show.run_scenario(*file, [&](app::ScenarioContext& context) { context.audio = &audio; })) return 1;

    std::optional<std::filesystem::path> png;
    if (auto file = opts->value("--png")) png = *file;
    PanelRunner runner(width, height, png);
    if (runner.failure()) {
        std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str());
        return 1;
    }
    app::ui::AudioOutFacts facts;
    facts.layer_mode = mode == "build";
    app::MonitorRowFacts monitor;
    monitor.status = app::monitor_output_status(std::nullopt, {}, std::nullopt, std::nullopt,
                                                std::chrono::steady_clock::now());
    app::ui::Recorder drawn;
    auto body = [&] {
        facts.compact = app::ui::audio_out_compact(facts.layer_mode, audio.wide_mixer());
        // Show's strips follow the sound list (no guest room here).
        if (!facts.layer_mode) facts.sound_list = app::audio_channels(model, {});
        app::ui::audio_out_tab(audio, facts, monitor, true);
    };
    runner.frame(body, drawn);
    for (const auto& label : opts->all("--press")) {
        audio_obs.calls.clear();
        drawn.press = {label};
        runner.frame(body, drawn);
        if (!drawn.press.empty()) {
            std::fprintf(stderr, "ui: no button \"%s\" in the tab\n", label.c_str());
            return 1;
        }
        fmt::print("pressed {}\n", label);
        for (const auto& call : audio_obs.calls) fmt::print("  obs: {}\n", call);
    }
    runner.frame(body, drawn);
    if (opts->flag("--dump")) print_drawn_items(drawn);
    if (png && !runner.write_png()) return 1;
    return 0;
}
