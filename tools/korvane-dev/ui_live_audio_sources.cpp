// ui live-audio-sources: the "🔊 Live Audio Sources" body over a show that a scenario builds and
// stages (its steps, audio steps included, run against the OBS stand-ins). Each --press clicks a
// button by its label in a frame of its own and prints what reached OBS; --dump prints the items
// of the last frame, --png draws it.
#include "ui_panels.h"

#include "app/audio/audio_desk.h"
#include "app/audio/live_audio_panel.h"
#include "app/audio/recording_audio_obs.h"
#include "app/harness/panel_runner.h"
#include "geometry_args.h"
#include "panel_show.h"

#include <fmt/format.h>

#include <cstdio>

int ui_live_audio_sources(const std::vector<std::string>& args) {
    const auto opts = geometry_args::options(args, 1, {"--size", "--scenario", "--press", "--png"}, {"--dump"});
    if (!opts) return 2;
    const auto [width, height] = panel_size(*opts, {560, 420});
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
    app::LiveAudioHold hold;
    app::ui::Recorder drawn;
    auto body = [&] { app::ui::live_audio_sources_body(model, audio_obs, hold); };
    runner.frame(body, drawn);
    for (const auto& label : opts->all("--press")) {
        audio_obs.calls.clear();
        drawn.press = {label};
        runner.frame(body, drawn);
        if (!drawn.press.empty()) {
            std::fprintf(stderr, "ui: no button \"%s\" in the window\n", label.c_str());
            return 1;
        }
        fmt::print("pressed {}\n", label);
        for (const auto& call : audio_obs.calls) fmt::print("  obs: {}\n", call);
    }
    runner.frame(body, drawn);
    if (opts->flag("--dump"))
        for (const auto& item : drawn.items)
            fmt::print("{}\t{}\t{}{}\n", item.kind, item.label, item.enabled ? "enabled" : "disabled",
                       item.selected ? "\ton" : "");
    if (png && !runner.write_png()) return 1;
    return 0;
}
