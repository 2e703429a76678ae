// The Tools menu in the App: the facts its items show, and its requests, carried out once the
// top bar is drawn so that status lines and OBS commands never run inside the menu's drawing.
#include "app/app.h"
#include "app/deck/deck_desk.h"
#include "app/library/library_desk.h"
#include "app/show/show_model.h"
#include "app/staging/staging_desk.h"

#include "app/tools/resync_all.h"
#include "obs/obs_handle.h"

app::ToolsMenuFacts App::tools_menu_facts() const {
    app::ToolsMenuFacts facts;
    facts.rehearsing = obs_.rehearse_on_air_rules;
    facts.obs_connected = services_.obs->is_connected();
    for (const auto& slot : show_->program.rows) facts.layers_live += slot.has_value();
    facts.drifted = media_reports_.on_air_drift.size();
    facts.deck_connected = deck_desk_->deck_connected();
    return facts;
}

void App::carry_out_tools_requests() {
    const auto asked = std::exchange(tools_asked_, {});
    if (asked.resync_all) resync_all_shots();
    if (asked.rehearse_toggled) {
        obs_.rehearse_on_air_rules = !obs_.rehearse_on_air_rules;
        say(app::rehearse_toggled_text(obs_.rehearse_on_air_rules, obs_.streaming || obs_.recording,
                                       !staging_->ptz_placeholders.empty()));
    }
    if (asked.clear_to_standby) staging_->clear_to_standby();
    if (asked.level_sound) open_level_window();
    if (asked.refresh_library) library_desk().rescan_media_library();
    if (asked.deck_keys_window) deck_desk().open_deck_keys_window();
    if (asked.deck_connect) deck_desk().connect_deck();
    if (asked.deck_disconnect) deck_desk().disconnect_deck();
}

void App::resync_all_shots() {
    auto* handle = services_.obs->handle();
    // Without a handle nothing can go out: saying "Resynced" would claim work that wasn't done.
    if (!handle) {
        set_status("Not connected to OBS — nothing was resynced.", true);
        return;
    }
    auto plan = app::resync_plan(*show_);
    for (auto shot : plan.shots) handle->resync_shot_settings(std::move(shot), app::resync_fields);
    app::keep_drift_on_air(media_reports_.on_air_drift, plan.on_air);
    say(app::resync_status(plan.shots.size(), plan.on_air.size()));
}
