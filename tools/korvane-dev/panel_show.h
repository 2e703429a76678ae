#pragma once
// The show a "korvane-dev ui" panel draws over: rows and groups from a scenario file, staged by
// its steps on the OBS stand-ins, with the clock the steps advance.
#include "app/build/build_desk.h"
#include "app/build/held_settings_hooks.h"
#include "app/harness/panel_runner.h"
#include "app/desk_hooks/recording_staging_obs.h"
#include "app/staging/scenario.h"
#include "app/staging/silent_shot_obs.h"
#include "app/staging/staging_desk.h"
#include "geometry_args.h"
#include "settings/app_settings.h"
#include "show_layout_services.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace app::ui {
struct Recorder;
}

struct PanelShow {
    std::shared_ptr<obs::UiEventChannel> channel = std::make_shared<obs::UiEventChannel>();
    app::RecordingStagingObs obs{obs::UiEventSender(channel)};
    app::SilentShotObs shot_obs;
    ShowLayoutServices services;
    app::ShowModel model{shot_obs, services};
    app::StagingHooks staging_hooks;
    app::StagingClock::time_point clock{};
    app::StagingDesk desk{model, obs, staging_hooks, [this] { return clock; }};
    app::ScenarioCueHooks cue_hooks;

    PanelShow() { model.set_layers(app::ShowModel::default_layers()); }
    // Loads the file and runs its steps; `more` adds what else the steps may use (Build, the
    // audio desk). False after saying on standard error why the file can't be used.
    bool run_scenario(const std::string& file, const std::function<void(app::ScenarioContext&)>& more = {});
};

// How --dump prints: with each item's tooltip, and through `shown`, which may hide a text part
// (a stream key shown in clear) before it is printed.
struct DrawnItemsPrint {
    bool hover = false;
    std::function<std::string(const std::string&)> shown;
};

// --dump: the items the last frame drew, one per line: kind, label, enabled, value, "on" when
// selected, and "hover: …" when asked.
void print_drawn_items(const app::ui::Recorder& drawn, const DrawnItemsPrint& how = {});

// The panel's size: --size WxH, else the command's own.
std::pair<float, float> panel_size(const geometry_args::Options& opts, std::pair<float, float> otherwise);

// The runner of a panel of this size, with a hidden window when --png asks for a picture; none
// after saying on standard error why the window could not be opened.
std::unique_ptr<PanelRunner> open_panel_runner(const geometry_args::Options& opts, float width, float height);

// Build's hooks for a panel: status lines printed as they come, the mode the scenario's cue hooks
// say, settings of the panel's own.
class PanelBuildHooks : public app::HeldSettingsBuildHooks {
public:
    app::ScenarioCueHooks* cue_hooks = nullptr;
    void set_status(const std::string& text) override;
    app::AppMode mode() const override { return cue_hooks->current; }
};
