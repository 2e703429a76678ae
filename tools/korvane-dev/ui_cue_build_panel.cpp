// ui cue-build-panel: the cue Build panel over a show that a scenario builds (its rows, groups
// and steps, run against the OBS stand-in), with a shot selected when asked; --dump prints the
// drawn items, --png draws the panel into a picture.
#include "ui_panels.h"

#include "app/build/build_desk.h"
#include "app/staging/recording_staging_obs.h"
#include "app/staging/scenario.h"
#include "app/staging/silent_shot_obs.h"
#include "app/ui/cue_build_panel.h"
#include "app/ui/panel_runner.h"
#include "geometry_args.h"
#include "input_file.h"
#include "json/json.h"

#include <fmt/format.h>

#include <cstdio>

namespace {

class ScenarioBuildHooks : public app::BuildHooks {
public:
    app::ScenarioCueHooks* cue_hooks = nullptr;
    void set_status(const std::string& text) override { fmt::print("status: {}\n", text); }
    app::AppMode mode() const override { return cue_hooks->current; }
};

bool load_scenario(const std::string& file, app::ShowModel& model, nlohmann::json& script) {
    auto text = read_input_text(file);
    if (!text) {
        std::fprintf(stderr, "%s\n", text.error().c_str());
        return false;
    }
    auto parsed = json::parse(*text);
    if (!parsed || !parsed->is_object()) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), parsed ? "a scenario is a JSON object" : parsed.error().c_str());
        return false;
    }
    script = *parsed;
    auto rows = app::scenario_rows(script.value("rows", nlohmann::json()));
    if (!rows) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), rows.error().c_str());
        return false;
    }
    model.set_layers(std::move(*rows));
    if (auto groups = app::add_scenario_groups(model, script.value("groups", nlohmann::json::array())); !groups) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), groups.error().c_str());
        return false;
    }
    return true;
}

}  // namespace

int ui_cue_build_panel(const std::vector<std::string>& args) {
    const auto opts = geometry_args::options(args, 1, {"--size", "--scenario", "--select", "--png"}, {"--dump"});
    if (!opts) return 2;
    float width = 420, height = 700;
    if (auto size = opts->value("--size")) {
        const auto [w, h] = geometry_args::size(*size);
        width = static_cast<float>(w);
        height = static_cast<float>(h);
    }
    auto channel = std::make_shared<obs::UiEventChannel>();
    app::RecordingStagingObs obs{obs::UiEventSender(channel)};
    app::SilentShotObs shot_obs;
    app::ShowServices services;
    app::ShowModel model(shot_obs, services);
    app::StagingHooks staging_hooks;
    app::StagingClock::time_point clock{};
    app::StagingDesk desk(model, obs, staging_hooks, [&] { return clock; });
    app::ScenarioCueHooks cue_hooks;
    cue_hooks.current = app::AppMode::Build;
    ScenarioBuildHooks build_hooks;
    build_hooks.cue_hooks = &cue_hooks;
    app::BuildDesk build(model, desk, build_hooks);
    model.set_layers(app::ShowModel::default_layers());
    if (auto file = opts->value("--scenario")) {
        nlohmann::json script;
        if (!load_scenario(*file, model, script)) return 1;
        obs.hold_items_of(model.layers);
        app::ScenarioContext context;
        context.model = &model;
        context.desk = &desk;
        context.build = &build;
        context.cue_hooks = &cue_hooks;
        context.events = channel.get();
        context.clock = &clock;
        context.run_obs = [&] { obs.run_queue(); };
        for (const auto& step : script.value("steps", nlohmann::json::array()))
            if (auto ran = app::run_scenario_step(context, step); !ran) {
                std::fprintf(stderr, "%s: %s\n", file->c_str(), ran.error().c_str());
                return 1;
            }
    }
    if (auto select = opts->value("--select")) {
        const auto at = geometry_args::numbers(*select, 2);
        const auto row = static_cast<std::size_t>(at[0]);
        const auto shot = static_cast<std::size_t>(at[1]);
        if (at[0] < 0 || at[1] < 0 || row >= model.layers.size() || shot >= model.layers[row].shots.size()) {
            std::fprintf(stderr, "ui: no shot at %s\n", select->c_str());
            return 1;
        }
        app::RowsPanelRequests requests;
        requests.select_shot = app::RowShot{row, shot};
        build.carry_out(requests);
    }

    std::optional<std::filesystem::path> png;
    if (auto file = opts->value("--png")) png = *file;
    PanelRunner runner(width, height, png);
    if (runner.failure()) {
        std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str());
        return 1;
    }
    app::ui::CueBuildPanelState state;
    app::ui::CueBuildInputs inputs;
    app::ui::Recorder drawn;
    auto body = [&] {
        app::ui::CueBuildReports reports;
        app::ui::cue_build_panel(state, build, inputs, reports);
    };
    runner.frame(body, drawn);
    runner.frame(body, drawn);
    if (opts->flag("--dump"))
        for (const auto& item : drawn.items) {
            if (item.kind == "picture") {
                fmt::print("picture\t{}\n", item.label);
                continue;
            }
            fmt::print("{}\t{}\t{}\n", item.kind, item.label, item.enabled ? "enabled" : "disabled");
        }
    if (png && !runner.write_png()) return 1;
    return 0;
}
