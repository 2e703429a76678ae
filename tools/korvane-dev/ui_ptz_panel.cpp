// ui ptz-panel: a camera shot's PTZ panel in its editor view, as a shot's Properties draws it,
// over a camera with pan, tilt and a manual focus of 0 to 1023; --sweeping shows the focus row
// while an autofocus sweep runs, --map-running while a focus map does. --dump prints the focus
// row's buttons, --png draws the panel.
#include "ui_panels.h"

#include "app/harness/panel_runner.h"
#include "app/ptz/ptz_panel.h"
#include "app/ui/widgets.h"
#include "geometry_args.h"
#include "panel_show.h"

#include <fmt/format.h>
#include <imgui.h>

#include <cstdio>

int ui_ptz_panel(const std::vector<std::string>& args) {
    const auto opts = geometry_args::options(args, 1, {"--size", "--png"}, {"--sweeping", "--map-running", "--wide", "--dump"});
    if (!opts) return 2;
    const auto [width, height] = panel_size(*opts, {640, 300});
    app::PtzPanelView view;
    ptz::PtzCameraState state;
    state.pan_range = {-34.0f, 34.0f};
    state.tilt_range = {-19.0f, 19.0f};
    state.step = 1;
    state.focus = ptz::UvcRange{0, 1023, 300};
    state.autofocus = false;
    view.state = state;
    view.shown_slot = 1;
    view.cue_slot = 1;
    view.lens_focus = 300;
    view.zoom_shown = 1;
    view.focus_sweep_on = opts->flag("--sweeping");
    view.focus_sweep_frames = view.focus_sweep_on ? 12 : 0;
    view.focus_map_run_on = opts->flag("--map-running");
    view.focus_map_total = 24;
    view.wide = opts->flag("--wide");  // the Feeds tab's editor, with the preset row in its header
    show::ShotSettings shot;
    shot.ptz_presets[0] = show::Pair{12.0f, 3.0f};
    shot.ptz_names[1] = "Pulpit";
    std::optional<std::filesystem::path> png;
    if (auto file = opts->value("--png")) png = *file;
    PanelRunner runner(float(width), float(height), png, true);
    if (runner.failure()) return std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str()), 1;
    app::ui::Recorder drawn;
    app::PtzPanelReport report;
    for (int frame = 0; frame < 3; ++frame)
        runner.frame([&] { report = app::ptz_panel(view, app::PtzSlotFields::of(shot)); }, drawn);
    (void)report;
    if (opts->flag("--dump"))
        for (const auto& item : drawn.items)
            if (item.kind == "button") std::printf("button: %s%s\n", item.label.c_str(), item.enabled ? "" : " (disabled)");
    if (png && !runner.write_png()) return 1;
    return 0;
}
