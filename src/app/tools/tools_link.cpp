// The Tools menu in the App: the facts its items show, and its requests, carried out once the
// top bar is drawn so that status lines and OBS commands never run inside the menu's drawing.
#include "app/controllers.h"
#include "app/desk_hooks/library_port.h"
#include "app/desk_hooks/media_reports.h"
#include "app/tools/tools_desk.h"
#include "app/show/show_model.h"

#include "app/tools/resync_all.h"
#include "app/show/obs_shot_form.h"
#include "obs/hosted_pages.h"
#include "obs/obs_handle.h"

app::ToolsMenuFacts app::ToolsDesk::tools_menu_facts() const {
    app::ToolsMenuFacts facts;
    facts.rehearsing = hooks_.obs_view().rehearse_on_air_rules;
    facts.obs_connected = context_.obs_control().is_connected();
    for (const auto& slot : context_.show().program().rows) facts.layers_live += slot.has_value();
    facts.drifted = hooks_.media_reports().on_air_drift.size();
    facts.deck_connected = hooks_.deck_connected();
    return facts;
}

void app::ToolsDesk::tools_menu() { app::tools_menu_body(tools_menu_facts(), tools_asked_); }

void app::ToolsDesk::carry_out_tools_requests() {
    const auto asked = std::exchange(tools_asked_, {});
    if (asked.resync_all) resync_all_shots();
    if (asked.rehearse_toggled) {
        hooks_.toggle_rehearsal();
        const auto& obs = hooks_.obs_view();
        say(app::rehearse_toggled_text(obs.rehearse_on_air_rules, obs.streaming || obs.recording,
                                       hooks_.ptz_placeholders_staged()));
    }
    if (asked.clear_to_standby) hooks_.clear_to_standby();
    if (asked.level_sound) hooks_.open_level_window();
    if (asked.refresh_library) hooks_.rescan_media_library();
    if (asked.deck_keys_window) hooks_.open_deck_keys_window();
    if (asked.deck_connect) hooks_.connect_deck();
    if (asked.deck_disconnect) hooks_.disconnect_deck();
}

void app::ToolsDesk::resync_all_shots() {
    auto* handle = context_.obs_control().handle();
    // Without a handle nothing can go out: saying "Resynced" would claim work that wasn't done.
    if (!handle) {
        set_status("Not connected to OBS — nothing was resynced.", true);
        return;
    }
    auto plan = app::resync_plan(context_.show());
    for (auto shot : plan.shots) handle->resync_shot_settings(std::move(shot), app::resync_fields);
    std::vector<obs::ObsShot> pages;
    for (const auto& page : plan.pages) pages.push_back(app::to_obs_shot(page));
    const auto pages_taken = obs::resync_hosted_pages(*handle, std::move(pages));
    hooks_.keep_drift_on_air(plan.on_air);
    say(app::resync_status(plan.shots.size() + pages_taken.size(), app::skipped_on_air(plan.on_air, pages_taken)));
}
