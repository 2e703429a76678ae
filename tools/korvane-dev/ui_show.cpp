// ui show: the main window's Show mode over a show that a scenario builds and stages: the show
// control column at the left, the rundown panel along the bottom (the monitors' place is left
// empty). Each --press clicks an item by its label in a frame of its own, lets two seconds pass
// and prints what the click asked of OBS; --dump prints the items of the last frame, --png draws it.
#include "ui_panels.h"

#include "app/cues/cue_cards.h"
#include "app/cues/cue_desk.h"
#include "app/monitors/monitor_layout.h"
#include "app/ui/panel_runner.h"
#include "app/ui/rundown_panel.h"
#include "app/ui/show_control_column.h"
#include "geometry_args.h"
#include "panel_show.h"

#include <fmt/format.h>
#include <imgui.h>

#include <cstdio>

namespace {

class PrintingColumnActions : public app::ShowColumnActions {
public:
    std::vector<std::string> calls;
    void start_stream() override { calls.push_back("start stream"); }
    void stop_stream() override { calls.push_back("stop stream"); }
    void start_recording() override { calls.push_back("start record"); }
    void stop_recording() override { calls.push_back("stop record"); }
    void start_replay_buffer() override { calls.push_back("start replay buffer"); }
    void stop_replay_buffer() override { calls.push_back("stop replay buffer"); }
    void save_replay() override { calls.push_back("save replay"); }
    void set_transition(const std::string& name) override { calls.push_back("set transition " + name); }
    void set_transition_duration(std::uint64_t ms) override {
        calls.push_back(fmt::format("set transition duration {}", ms));
    }
};

}  // namespace

int ui_show(const std::vector<std::string>& args) {
    const auto opts = geometry_args::options(args, 1, {"--size", "--scenario", "--press", "--png"}, {"--dump"});
    if (!opts) return 2;
    const auto [width, height] = panel_size(*opts, {1100, 620});
    PanelShow show;
    auto& model = show.model;
    app::CueDesk cues(model, show.desk, show.obs, show.cue_hooks);
    app::SlideTimers slides;
    if (auto file = opts->value("--scenario"))
        if (!show.run_scenario(*file, [&](app::ScenarioContext& context) {
                context.cues = &cues;
                context.slides = &slides;
                context.staging_obs = &show.obs;
            }))
            return 1;

    std::optional<std::filesystem::path> png;
    if (auto file = opts->value("--png")) png = *file;
    PanelRunner runner(width, height, png);
    if (runner.failure()) {
        std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str());
        return 1;
    }
    app::RundownPanelState panel;
    PrintingColumnActions actions;
    app::ui::Recorder drawn;
    auto body = [&] {
        app::Transport transport{model, show.desk, cues, slides, show.obs, show.clock};
        const ImVec2 top = ImGui::GetCursorScreenPos();
        const float rundown_height = app::rundown_panel_height(&panel);
        ImGui::BeginChild("##show_control_bar", ImVec2(app::show_control_width, height - rundown_height - 24), false,
                          ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground);
        app::show_control_column(transport, {}, actions);
        ImGui::EndChild();
        ImGui::SetCursorScreenPos(ImVec2(top.x, top.y + height - rundown_height - 18));
        ImGui::BeginChild("##rundown_row", ImVec2(0, rundown_height), false,
                          ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground);
        app::ui::rundown_panel(cues, panel, {app::build_rules(show.cue_hooks), false, {}});
        ImGui::EndChild();
    };
    runner.frame(body, drawn);
    runner.frame(body, drawn);
    for (const auto& label : opts->all("--press")) {
        actions.calls.clear();
        show.obs.calls.clear();
        drawn.press = {label};
        runner.frame(body, drawn);
        if (!drawn.press.empty()) {
            std::fprintf(stderr, "ui: no item \"%s\" in the window\n", label.c_str());
            return 1;
        }
        // Two seconds pass after each press, long enough for the fades a TAKE starts.
        show.clock += std::chrono::seconds(2);
        show.desk.frame_tick();
        show.obs.run_queue();
        fmt::print("pressed {}\n", label);
        for (const auto& call : actions.calls) fmt::print("  obs: {}\n", call);
        for (const auto& call : show.obs.calls) fmt::print("  obs: {}\n", call);
        runner.frame(body, drawn);
    }
    runner.frame(body, drawn);
    if (opts->flag("--dump")) print_drawn_items(drawn);
    if (png && !runner.write_png()) return 1;
    return 0;
}
