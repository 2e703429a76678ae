// scenario FILE: a scripted show staged and taken step by step against the staging desk, with
// the recording OBS stand-in; prints OBS's calls and requests, status lines and the stagings
// after each step.
#include "command.h"
#include "show_document_arg.h"

#include "app/show/show_model.h"
#include "app/show_content.h"
#include "app/staging/recording_staging_obs.h"
#include "app/staging/scenario.h"
#include "app/staging/silent_shot_obs.h"
#include "files.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// The shots' own OBS work is not part of a scenario; what the TAKE asks of it is printed.
class NoShotObs : public app::SilentShotObs {
public:
    const app::RecordingStagingObs* scenes = nullptr;
    bool is_connected() const override { return true; }
    bool program_is_b() const override { return scenes && scenes->program_b; }
    void apply_shot_look(const app::Shot& shot, std::vector<app::SceneSide>, std::optional<show::Placement>,
                         bool) override {
        std::printf("  obs: look of %s\n", shot.input_name.c_str());
    }
    void remove_shot(std::string input, std::optional<app::ObsItemId>, std::optional<app::ObsItemId>,
                     std::optional<app::SecondInput>) override {
        std::printf("  obs: remove shot %s\n", input.c_str());
    }
};

class PrintingHooks : public app::StagingHooks {
public:
    std::vector<std::string> statuses;
    void set_status(const std::string& text, bool error) override { statuses.push_back(error ? "(error) " + text : text); }
    void log(const std::string& text) override { statuses.push_back("log: " + text); }
};

int scenario(const std::vector<std::string>& args) {
    if (args.empty()) return 2;
    auto text = files::read_text(args[0]);
    if (!text) {
        std::fprintf(stderr, "Couldn't read %s as text.\n", args[0].c_str());
        return 1;
    }
    nlohmann::json script;
    try {
        script = nlohmann::json::parse(*text);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s is not JSON: %s\n", args[0].c_str(), e.what());
        return 1;
    }

    auto channel = std::make_shared<obs::UiEventChannel>();
    app::RecordingStagingObs obs{obs::UiEventSender(channel)};
    NoShotObs shot_obs;
    shot_obs.scenes = &obs;
    app::ShowServices services;
    app::ShowModel model(shot_obs, services);
    PrintingHooks hooks;
    app::StagingClock::time_point clock{};
    app::StagingDesk desk(model, obs, hooks, [&] { return clock; });

    if (script.contains("show")) {
        const auto path = std::filesystem::path(args[0]).parent_path() / script["show"].get<std::string>();
        auto document = read_show_document_arg(path.string());
        if (!document) return 1;
        auto opened = app::open_project_file(*document, std::nullopt);
        model.set_layers(std::move(opened.content.layers));
        model.layout_groups = std::move(opened.content.layout_groups);
    } else {
        auto rows = app::scenario_rows(script.value("rows", nlohmann::json()));
        if (!rows) {
            std::fprintf(stderr, "%s\n", rows.error().c_str());
            return 1;
        }
        model.set_layers(std::move(*rows));
    }
    if (auto groups = app::add_scenario_groups(model, script.value("groups", nlohmann::json::array())); !groups) {
        std::fprintf(stderr, "%s\n", groups.error().c_str());
        return 1;
    }
    if (script.contains("transition")) app::set_scenario_transition(desk.take_state, script["transition"]);

    // The stand-in OBS holds every shot's items in both show scenes, hidden below the divider.
    obs.hold_items_of(model.layers);
    for (const auto& layer : model.layers)
        for (const auto& shot : layer.shots) {
            std::printf("shot %s: items %lld (Korvane A), %lld (Korvane B)\n", shot.name.c_str(),
                        static_cast<long long>(*shot.item_a), static_cast<long long>(*shot.item_b));
        }

    std::size_t calls_seen = 0;
    std::size_t requests_seen = 0;
    std::size_t log_seen = 0;
    app::ScenarioContext context;
    context.model = &model;
    context.desk = &desk;
    context.events = channel.get();
    context.clock = &clock;
    context.run_obs = [&] { obs.run_queue(); };
    context.take_statuses = [&] { return std::exchange(hooks.statuses, {}); };
    context.take_calls = [&] {
        std::vector<std::string> lines;
        for (; calls_seen < obs.calls.size(); ++calls_seen) lines.push_back(obs.calls[calls_seen]);
        for (; requests_seen < obs.requests.size(); ++requests_seen) lines.push_back("  " + obs.requests[requests_seen]);
        for (; log_seen < obs.log.size(); ++log_seen) lines.push_back("log: " + obs.log[log_seen]);
        return lines;
    };
    context.other_events = [&](obs::UiEvent& event) {
        if (auto* error = std::get_if<obs::ui_event::Error>(&event)) hooks.set_status("OBS error: " + error->text, true);
    };
    auto ran = app::run_scenario(context, script, [](const std::string& line) { std::printf("%s\n", line.c_str()); });
    for (int side = 0; side < 2; ++side) {
        std::printf("%s shows:", app::RecordingStagingObs::scene_name(side == 1));
        for (auto id : obs.shown(side == 1)) std::printf(" %lld", static_cast<long long>(id));
        std::printf("%s\n", (side == 1) == obs.program_b ? "  (Program)" : "  (Preview)");
    }
    return ran ? 0 : 1;
}

DevCommand scenario_command("scenario", "scenario FILE  a scripted show staged and taken against the OBS stand-in",
                            scenario);

}  // namespace
