// ui rows-panel: the Build rows panel (header, rows list, tiles) over a show a scenario builds,
// its buttons pressed (or right-clicked) by label; --dump prints the drawn items, status lines are
// printed as they come, --png draws the panel into a picture. --canvas WxH gives OBS's canvas
// (1920x1080 otherwise; 1080x1920 is a 9:16 show). --build draws it as Build mode does while the
// rundown's first cue is built with a picture: the layout card with Build's own editing (names,
// changes, waiting boxes), the badge and sound rows only.
#include "ui_panels.h"

#include "app/build/build_desk.h"
#include "app/build/new_group_popup.h"
#include "app/build/rows_header_requests.h"
#include "app/build/rows_panel.h"
#include "app/harness/panel_runner.h"
#include "geometry_args.h"
#include "panel_show.h"
#include "settings/app_settings.h"

#include <fmt/format.h>

#include <cstdio>

int ui_rows_panel(const std::vector<std::string>& args) {
    const auto opts =
        geometry_args::options(args, 1, {"--size", "--scenario", "--press", "--rclick", "--png", "--canvas"},
                               {"--dump", "--build", "--no-browser-source"});
    if (!opts) return 2;
    const auto [width, height] = panel_size(*opts, {900, 600});
    PanelShow show;
    show.cue_hooks.current = app::AppMode::Show;
    if (auto canvas = opts->value("--canvas")) {
        const auto [w, h] = geometry_args::size(*canvas);
        if (w == 0 || h == 0) return 2;
        show.shot_obs.canvas = {static_cast<float>(w), static_cast<float>(h)};
    }
    PanelBuildHooks build_hooks;
    build_hooks.cue_hooks = &show.cue_hooks;
    app::BuildDesk build(show.model, show.desk, build_hooks);
    show.services.build = &build;
    if (auto file = opts->value("--scenario"))
        if (!show.run_scenario(*file, [&](app::ScenarioContext& context) { context.build = &build; })) return 1;

    std::optional<std::filesystem::path> png;
    if (auto file = opts->value("--png")) png = *file;
    PanelRunner runner(width, height, png);
    if (runner.failure()) {
        std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str());
        return 1;
    }
    app::ui::RowsPanelInputs inputs;
    inputs.no_browser_source = opts->flag("--no-browser-source");  // as an OBS without one said
    inputs.cue_building = opts->flag("--build");
    // The show's 9:16 fill, with the 9:16 monitor open, as Build keeps them.
    std::optional<show::Rgb> portrait_background;
    if (inputs.cue_building) {
        show.cue_hooks.current = app::AppMode::Build;
        inputs.first_cue = true;
        inputs.cue_has_picture = !show.model.layout_groups.empty();
        inputs.portrait_background = &portrait_background;
        inputs.tall_monitor_open = true;
    }
    const auto canvas = show.model.obs().canvas_size();
    inputs.header.landscape = canvas.width >= canvas.height;
    auto& model = show.model;
    app::ui::Recorder drawn;
    auto body = [&] {
        const auto header = app::ui::rows_panel(build, inputs);
        (void)header;
        build.take_layout_choice();
        app::ui::group_chooser_window(build);
        app::new_group_popup_frame(build);
        app::ui::rename_group_window(build);
        if (model.guest_layout().apply_layout_open) app::ui::record_item({"window", "📐 Apply Layout…", true, ""});
    };
    runner.frame(body, drawn);
    for (const auto& label : opts->all("--press")) {
        drawn.press.insert(label);
        runner.frame(body, drawn);
        runner.frame(body, drawn);
    }
    for (const auto& label : opts->all("--rclick")) {
        drawn.right_press.insert(label);
        runner.frame(body, drawn);
        runner.frame(body, drawn);
    }
    runner.frame(body, drawn);
    if (opts->flag("--dump")) print_drawn_items(drawn);
    if (png && !runner.write_png()) return 1;
    return 0;
}
