// The main window's own windows, in their order (Show Structure, show form, Start, Pre-show),
// the File menu's show items and the residual-shot sweep the Monitors menu asks for.
#include "app/main_windows/main_windows_desk.h"

#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/desk_hooks/obs_connection_port.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/desk_hooks/bulk_media_port.h"
#include "app/desk_hooks/settings_window_port.h"
#include "app/desk_hooks/show_structure_port.h"

#include "app/main_windows/menu_items.h"
#include "app/main_windows/quick_start_window.h"
#include "app/ui/window_frame.h"
#include "app/ui/widgets.h"
#include "obs/shots/reconcile.h"

#include <fmt/format.h>

#include <algorithm>

// Called for every frame; the windows decide for themselves whether to show, as
// draw_clear_residual_confirm does by returning at once while its flag is off. A flag raised by
// one call is seen by the calls after it in the same frame, and by the earlier ones a frame later.
void app::MainWindowsDesk::draw_main_windows() {
    show_structure_.draw_structure_window();
    draw_show_form_window();
    draw_start_window();
    draw_preshow_window();
    draw_show_dialogs();
    hooks_.draw_rundown_sheet_window();
    hooks_.draw_level_window();
    draw_clear_residual_confirm();
    draw_obs_video_window();
    settings_window_.draw_settings_window();
    settings_window_.video_tools_window();
    bulk_media_.draw_bulk_media_window();
    bulk_media_.draw_media_preview_window();
    hooks_.generate_image_window();
    folder_change_dialogs();
    draw_show_utility_windows();
    travel_pack_upkeep();
}

void app::MainWindowsDesk::draw_quick_start_window() {
    if (app::quick_start_window(windows_.quick_start_open))
        open_help_page("the User Manual", app::user_manual_address(ctx_.settings().maker_web_site));
}

void app::MainWindowsDesk::clear_residual_shots() {
    auto* handle = ctx_.obs_control().handle();
    if (!handle) {
        ctx_.set_status("Not connected to OBS", true);
        return;
    }
    // Every OBS input a shot of the show uses is kept; every other shot input goes.
    obs::remove_orphan_sources(*handle, show_.inputs_in_obs());
}

// Leftovers {a, b} with b used by the show leave {a} to reconcile. If the show uses both, nothing
// is left, and the noted list is emptied so that later calls return at the first check. Without a
// connection the list stays as it is.
void app::MainWindowsDesk::reconcile_leftover_shots() {
    const auto& residual = obs_connection_.live_leftovers();
    if (residual.empty()) return;
    const auto known = show_.inputs_in_obs();
    std::vector<std::string> left;
    for (const auto& name : residual)
        if (std::find(known.begin(), known.end(), name) == known.end()) left.push_back(name);
    if (left.empty()) {
        obs_connection_.take_live_leftovers({});
        return;
    }
    if (auto* handle = ctx_.obs_control().handle()) obs::reconcile_scene_items(*handle, std::move(left), known);
}

// The buttons only note the answer; the sweep runs after ImGui::End, which has to be called
// whatever begin_centred_window returned. Cancel and the window's own close both end with open
// false, and either answer lowers the flag, so the question is put once per request.
void app::MainWindowsDesk::draw_clear_residual_confirm() {
    auto& w = windows_;
    if (!w.confirm_clear_residual) return;
    bool open = true;
    bool sweep = false;
    if (app::begin_centred_window("Clear Residual Shots?", open, 420, false)) {
        ImGui::PushTextWrapPos(0);
        app::ui::text("OBS is streaming or recording: the sweep also removes shots that are on air now.");
        ImGui::PopTextWrapPos();
        if (app::ui::button("Cancel")) open = false;
        ImGui::SameLine();
        if (app::ui::button("Clear them anyway")) sweep = true;
    }
    ImGui::End();
    if (sweep) clear_residual_shots();
    if (sweep || !open) w.confirm_clear_residual = false;
}
