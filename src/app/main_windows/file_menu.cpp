// The File menu: shows opened, saved, packed and checked; each item opens what another part of
// the window draws.
#include "app/main_windows/main_windows_desk.h"

#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/show_model.h"
#include "app/desk_hooks/show_content_port.h"
#include "settings/app_settings.h"
#include "app/desk_hooks/settings_window_port.h"
#include "app/desk_hooks/show_file_port.h"

#include "app/main_windows/menu_items.h"
#include "app/show/media_gathering.h"

#include <imgui.h>

// The facts are gathered anew on each call, so the items match the show as it is now.
void app::MainWindowsDesk::file_menu() {
    app::FileMenuFacts facts;
    facts.show_name = show_files_.show_name();
    // A stored but empty path counts as no file, the same as a path never set.
    facts.show_has_file = ctx_.settings().last_show_path.has_value() && !ctx_.settings().last_show_path->empty();
    facts.travel_job_running = travel_pack_running();
    if (auto action = app::draw_menu_items(app::file_menu_items(facts))) {
        // The popup is closed before the action runs, while it is still the current one; an action
        // may open a window of its own.
        ImGui::CloseCurrentPopup();
        file_menu_action(*action);
    }
}

// Runs the one item chosen. Some items call another desk directly, others only raise a flag in
// windows_ that the drawing code picks up.
void app::MainWindowsDesk::file_menu_action(app::MenuAction action) {
    using app::MenuAction;
    switch (action) {
        case MenuAction::NewShow: show_files_.reset_show_schedule(false); break;
        // Both items lead to the same window.
        case MenuAction::OpenShow:
        case MenuAction::PreShow:
            open_preshow();
            break;
        case MenuAction::SaveShow: show_files_.save_show(); break;
        case MenuAction::SaveShowAs:
            show_files_.open_save_as();
            break;
        case MenuAction::PackForTravel: pack_travel_dialog(); break;
        case MenuAction::UnpackTravelPack: unpack_travel_pack_dialog(); break;
        case MenuAction::ShowStructure:
            open_show_structure();
            break;
        case MenuAction::ClearShowContent: windows_.clear_content_open = true; break;
        case MenuAction::ShowContent: show_content_.open_show_content(); break;
        case MenuAction::CheckMedia:
            // The search is started before the window's flag is raised, so the window doesn't open
            // ahead of it.
            show_files_.look_for_missing_media();
            windows_.missing_media_open = true;
            break;
        case MenuAction::Settings: settings_window_.open_settings_window(); break;
        // An action that has no case here is ignored.
        default: break;
    }
}
