#pragma once
// An App connected to the fake OBS, with one frame per report so that each report goes through
// the frame's event pump, and OBS working off what staging asked of it meanwhile.
#include "fakes.h"

namespace app_test {

struct IntakeRig : Rig {
    Headless ui;
    explicit IntakeRig(std::optional<settings::AppSettings> settings = std::nullopt) : Rig(std::move(settings)) {
        ui.frame(*app);
        connect_now();
        ui.frame(*app);
    }
    void report(obs::UiEvent event) {
        obs->news.push_back(app::obs_news::Event{std::move(event)});
        ui.frame(*app);
        run_staging_obs();
    }
};

}  // namespace app_test
