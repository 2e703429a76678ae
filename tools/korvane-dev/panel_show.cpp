/*
 * Sets up a command-line panel run and prints what it drew. A scenario file is parsed once: its
 * rows go into the model first, its groups and rundowns are added after them, and its steps then
 * run on the desk, clock and event channel that the PanelShow owns. The other helpers turn options
 * into a window size and a runner, and list the recorded items on standard output. Failures go to
 * standard error and come back as false or an empty pointer.
 */
#include "panel_show.h"

#include "app/ui/widgets.h"
#include "input_file.h"
#include "json/json.h"

#include <fmt/format.h>

#include <cstdio>

namespace {

// Hands the whole parsed object back through `script`, since run_scenario still needs its
// "transition" and "steps". A false answer can leave the model partly filled: accepted rows stay
// when the groups are refused.
bool load_panel_scenario(const std::string& file, app::ShowModel& model, nlohmann::json& script) {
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
    if (auto rundowns = app::add_scenario_rundowns(model, script.value("rundowns", nlohmann::json::array())); !rundowns) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), rundowns.error().c_str());
        return false;
    }
    return true;
}

}  // namespace

bool PanelShow::run_scenario(const std::string& file, const std::function<void(app::ScenarioContext&)>& more) {
    nlohmann::json script;
    if (!load_panel_scenario(file, model, script)) return false;
    // Comes after loading because it works from the model, which held only the default layers
    // until then.
    obs.hold_items_of(model);
    if (script.contains("transition")) app::set_scenario_transition(desk, script["transition"]);
    app::ScenarioContext context;
    context.model = &model;
    context.desk = &desk;
    context.cue_hooks = &cue_hooks;
    context.events = channel.get();
    context.clock = &clock;
    context.run_obs = [this] { obs.run_queue(); };
    // `more` runs last, so it can add to the context or replace what was set above before the
    // first step sees it.
    if (more) more(context);
    for (const auto& step : script.value("steps", nlohmann::json::array()))
        if (auto ran = app::run_scenario_step(context, step); !ran) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), ran.error().c_str());
            return false;
        }
    return true;
}

std::pair<float, float> panel_size(const geometry_args::Options& opts, std::pair<float, float> otherwise) {
    // "--size 900x420" gives {900, 420}; `otherwise` counts only when the option is absent.
    const auto size = opts.value("--size");
    if (!size) return otherwise;
    const auto [w, h] = geometry_args::size(*size);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void print_drawn_items(const app::ui::Recorder& drawn, const DrawnItemsPrint& how) {
    auto shown = [&](const std::string& text) { return how.shown ? how.shown(text) : text; };
    // A selected, enabled button "Go" without a value prints as button, Go, enabled, on, parted by
    // tabs. `shown` is applied to the label, value and tooltip, not to the kind.
    for (const auto& item : drawn.items)
        fmt::print("{}\t{}\t{}{}{}{}\n", item.kind, shown(item.label), item.enabled ? "enabled" : "disabled",
                   item.value.empty() ? "" : "\t" + shown(item.value), item.selected ? "\ton" : "",
                   how.hover && !item.hover.empty() ? "\thover: " + shown(item.hover) : "");
}

std::unique_ptr<PanelRunner> open_panel_runner(const geometry_args::Options& opts, float width, float height) {
    std::optional<std::filesystem::path> png;
    if (auto file = opts.value("--png")) png = *file;
    auto runner = std::make_unique<PanelRunner>(width, height, png);
    if (runner->failure()) {
        std::fprintf(stderr, "ui: %s\n", runner->failure()->c_str());
        return nullptr;
    }
    return runner;
}

void PanelBuildHooks::set_status(const std::string& text) { fmt::print("status: {}\n", text); }
