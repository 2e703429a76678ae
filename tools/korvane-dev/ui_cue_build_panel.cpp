// ui cue-build-panel: the cue Build panel over a show that a scenario builds (its rows, groups
// and steps, run against the OBS stand-in), with a shot selected when asked; --dump prints the
// drawn items, --png draws the panel into a picture. --pick FILE is a click on that Library file
// (the panel shows it for the selection), --trash FILE its pending Trash question.
#include "ui_panels.h"

#include "app/build/build_desk.h"
#include "app/build/cue_build_panel.h"
#include "app/build/part_header_row.h"
#include "app/library/file_view.h"
#include "app/harness/panel_runner.h"
#include "geometry_args.h"
#include "library/library_tab_state.h"
#include "media/media_kind.h"
#include "panel_show.h"

#include <fmt/format.h>

#include <cstdio>
#include <utility>

namespace {

class ScenarioBuildHooks : public app::BuildHooks {
public:
    app::ScenarioCueHooks* cue_hooks = nullptr;
    void set_status(const std::string& text) override { fmt::print("status: {}\n", text); }
    app::AppMode mode() const override { return cue_hooks->current; }
};

}  // namespace

int ui_cue_build_panel(const std::vector<std::string>& args) {
    const auto opts =
        geometry_args::options(args, 1, {"--size", "--scenario", "--select", "--png", "--pick", "--trash"}, {"--dump"});
    if (!opts) return 2;
    const auto [width, height] = panel_size(*opts, {420, 700});
    PanelShow show;
    auto& model = show.model;
    show.cue_hooks.current = app::AppMode::Build;
    ScenarioBuildHooks build_hooks;
    build_hooks.cue_hooks = &show.cue_hooks;
    app::BuildDesk build(model, show.desk, build_hooks);
    show.services.build = &build;
    if (auto file = opts->value("--scenario"))
        if (!show.run_scenario(*file, [&](app::ScenarioContext& context) { context.build = &build; })) return 1;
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
    // A Library click: the file listed alone and focused, picked for what is selected now.
    library_table::LibraryTab library;
    if (auto pick = opts->value("--pick")) {
        std::error_code ec;
        const auto path = std::filesystem::absolute(*pick, ec);
        const auto kind = media::media_kind_of(path);
        if (ec || !kind) return std::fprintf(stderr, "ui: %s is no media file the Library lists\n", pick->c_str()), 1;
        library_table::LibraryItem item;
        item.path = path;
        item.file_name = path.filename().string();
        item.display_name = path.stem().string();
        item.kind = *kind;
        library.items.push_back(item);
        library.focused = path;
        inputs.library = &library;
        inputs.draw_file_view = [&library](const app::ui::FileFor& target, float action_height,
                                           std::optional<std::filesystem::path>& pending_removal,
                                           app::ui::LibraryEvents& events, app::MediaHost* media,
                                           std::optional<app::ui::FileTextPreview>* text_preview) {
            return app::ui::file_view(library, target, action_height, pending_removal, events, media, text_preview);
        };
        app::ui::FileViewTarget target;
        if (model.selection().is_shot()) target.shot = std::pair{model.selection().row, model.selection().shot};
        target.for_draft = model.shot_draft().has_value();
        inputs.file_view = target;
    }
    if (auto trash = opts->value("--trash")) state.pending_removal = std::filesystem::path(*trash);
    app::ui::Recorder drawn;
    // Properties' first row as the App draws it; a kind chosen for an empty box is carried out.
    app::ui::PropertiesBodies bodies;
    app::RowsPanelRequests box_requests;
    bool change = false;
    bodies.header_control = [&] {
        (void)app::ui::part_header_control(model, true, change, box_requests);
    };
    auto body = [&] {
        app::ui::CueBuildReports reports;
        app::ui::cue_build_panel(state, build, model, inputs, reports, bodies);
        if (!box_requests.box_kind) return;
        auto requests = std::exchange(box_requests, {});
        build.carry_out(requests);
    };
    runner.frame(body, drawn);
    runner.frame(body, drawn);
    if (opts->flag("--dump"))
        for (const auto& item : drawn.items) {
            if (item.kind == "picture") {
                fmt::print("picture\t{}\n", item.label);
                continue;
            }
            fmt::print("{}\t{}\t{}{}\n", item.kind, item.label, item.enabled ? "enabled" : "disabled",
                       item.hover.empty() ? "" : "\t" + item.hover);
        }
    if (png && !runner.write_png()) return 1;
    return 0;
}
