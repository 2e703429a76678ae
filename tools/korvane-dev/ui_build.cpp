// ui build: the main window's Build mode over a show that a scenario builds: Edit › Undo, the
// rundown panel with the cue being built, the "🔨 Build" rows window and the cue Build panel
// beside it. Each --press clicks an item by its label in a frame of its own and prints what it
// asked of OBS; --dump prints the items of the last frame, --png draws it.
#include "ui_panels.h"

#include "app/build/build_desk.h"
#include "app/cues/cue_cards.h"
#include "app/cues/cue_desk.h"
#include "app/ui/cue_build_panel.h"
#include "app/ui/panel_runner.h"
#include "app/ui/rows_panel.h"
#include "app/ui/rundown_panel.h"
#include "app/ui/widgets.h"
#include "geometry_args.h"
#include "panel_show.h"

#include <fmt/format.h>
#include <imgui.h>

#include <cstdio>

namespace {

class PrintingBuildHooks : public app::BuildHooks {
public:
    // Borrowed and null until the owner sets it. mode() dereferences it without a check, so it has
    // to be set before a desk can ask for the mode.
    app::ScenarioCueHooks* cue_hooks = nullptr;
    app::SideTab tab = app::SideTab::Library;
    void set_status(const std::string& text) override { fmt::print("status: {}\n", text); }
    app::AppMode mode() const override { return cue_hooks->current; }
    app::SideTab side_tab() const override { return tab; }
    void set_side_tab(app::SideTab to) override { tab = to; }
};

}  // namespace

int ui_build(const std::vector<std::string>& args) {
    const auto opts = geometry_args::options(args, 1, {"--size", "--scenario", "--press", "--png"}, {"--dump"});
    if (!opts) return 2;
    const auto [width, height] = panel_size(*opts, {1280, 760});
    PanelShow show;
    auto& model = show.model;
    show.cue_hooks.current = app::AppMode::Build;
    app::CueDesk cues(model, show.desk, show.obs, show.cue_hooks);
    PrintingBuildHooks build_hooks;
    // Set before BuildDesk gets the hooks, so both desks read their mode from the one
    // ScenarioCueHooks.
    build_hooks.cue_hooks = &show.cue_hooks;
    app::BuildDesk build(model, show.desk, build_hooks);
    show.services.build = &build;
    if (auto file = opts->value("--scenario"))
        if (!show.run_scenario(*file, [&](app::ScenarioContext& context) {
                // The scenario's steps act on the same two desks the panels draw below, so what it
                // builds is what the frames show.
                context.cues = &cues;
                context.build = &build;
            }))
            return 1;
    // Set again because the scenario shares these hooks: whatever mode its steps end in, the
    // frames are drawn in Build.
    show.cue_hooks.current = app::AppMode::Build;

    std::optional<std::filesystem::path> png;
    if (auto file = opts->value("--png")) png = *file;
    PanelRunner runner(width, height, png);
    if (runner.failure()) {
        std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str());
        return 1;
    }
    // Panel state lives outside the body, so it carries over from one frame and press to the next.
    app::RundownPanelState rundown;
    app::ui::CueBuildPanelState side;
    app::ui::Recorder drawn;
    auto body = [&] {
        // Edit › Undo, as the menu bar offers it in Build.
        const bool undo_ready = cues.cue_undo_ready();
        // Undo is carried out before the panels are drawn, so they show its result in the same
        // frame.
        if (app::ui::button("Undo", undo_ready, "Edit › Undo (Ctrl+Z)")) cues.carry_out_cue_undo();
        const ImVec2 top = ImGui::GetCursorScreenPos();
        // Width 1280 gives 448 here and 808 for the rows; 1000 would give 350, raised to 380, and
        // 1600 would give 560, cut to 520.
        const float side_width = std::clamp(0.35f * width, 380.0f, 520.0f);
        const float rows_width = width - side_width - 24;
        const float rundown_height = app::rundown_panel_height(&rundown);
        ImGui::BeginChild("##rundown_row", ImVec2(rows_width, rundown_height), false,
                          ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground);
        app::ui::rundown_panel(cues, rundown, {app::build_rules(show.cue_hooks), true, {}});
        ImGui::EndChild();
        const float rows_top = top.y + rundown_height + 8;
        ImGui::SetNextWindowPos(ImVec2(top.x, rows_top));
        // With top.y 40 and a rundown 100 high, rows_top is 148 and the height 760 - 148 - 8 =
        // 604. The window ends at 752, level with the side panel.
        ImGui::SetNextWindowSize(ImVec2(rows_width, height - rows_top - 8));
        app::ui::note_window("🔨 Build");
        ImGui::Begin("🔨 Build###rows_docked", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
        app::ui::RowsPanelInputs inputs;
        inputs.cue_building = true;
        inputs.header.build_mode = true;
        app::ui::rows_panel(build, inputs);
        ImGui::End();
        ImGui::SetNextWindowPos(ImVec2(top.x + rows_width + 12, top.y));
        ImGui::SetNextWindowSize(ImVec2(side_width, height - top.y - 8));
        ImGui::Begin("##picture_editors", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
        // Fresh in each frame, so a press is reported to the desk once.
        app::ui::CueBuildReports reports;
        app::ui::cue_build_panel(side, build, {}, reports);
        ImGui::End();
        app::SidePanelRequests requests;
        requests.commit_draft = reports.create;
        requests.drop_draft = reports.discard;
        requests.kind_chosen = reports.chooser.kind_chosen;
        // Carried out after both windows are drawn, so the result first shows in the next frame.
        build.carry_out_side(requests);
    };
    runner.frame(body, drawn);
    runner.frame(body, drawn);
    for (const auto& label : opts->all("--press")) {
        // Drops the calls of the scenario and earlier presses, so the list printed below belongs
        // to this label alone.
        show.obs.calls.clear();
        drawn.press = {label};
        runner.frame(body, drawn);
        // The item that takes the press removes its label; one still here met no item that could
        // take it, and the run ends without dump or picture.
        if (!drawn.press.empty()) {
            std::fprintf(stderr, "ui: no item \"%s\" in the window\n", label.c_str());
            return 1;
        }
        // Queued work runs before the printing, so the OBS calls it makes are listed under this
        // press.
        show.obs.run_queue();
        fmt::print("pressed {}\n", label);
        for (const auto& call : show.obs.calls) fmt::print("  obs: {}\n", call);
        // Draws the outcome, so the next --press can find items this one brought up.
        runner.frame(body, drawn);
    }
    runner.frame(body, drawn);
    if (opts->flag("--dump")) print_drawn_items(drawn);
    if (png && !runner.write_png()) return 1;
    return 0;
}
