// The File menu: shows opened, saved, packed and checked; each item opens what another part of
// the window draws.
#include "app/app.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/settings_window/settings_window_desk.h"
#include "app/show_files/show_file_desk.h"

#include "app/main_windows/menu_items.h"
#include "app/show/show_model.h"
#include "app/show_files/media_gathering.h"

#include <imgui.h>

void App::file_menu() {
    app::FileMenuFacts facts;
    facts.show_name = show_file_desk().show_name();
    facts.show_has_file = settings_.last_show_path.has_value() && !settings_.last_show_path->empty();
    facts.travel_job_running = show_file_desk().travel_pack_running();
    if (auto action = app::draw_menu_items(app::file_menu_items(facts))) {
        ImGui::CloseCurrentPopup();
        file_menu_action(*action);
    }
}

void App::file_menu_action(app::MenuAction action) {
    using app::MenuAction;
    switch (action) {
        case MenuAction::NewShow: show_file_desk().reset_show_schedule(false); break;
        case MenuAction::OpenShow:
        case MenuAction::PreShow:
            main_windows_desk().windows().listed_shows = show_file_desk().saved_shows();
            select_listed_show();
            main_windows_desk().windows().preshow_open = true;
            break;
        case MenuAction::SaveShow: show_file_desk().save_show(); break;
        case MenuAction::SaveShowAs:
            show_file_desk().show_file().save_as_prompt = std::string();
            show_file_desk().show_file().save_as_refusal.reset();
            break;
        case MenuAction::PackForTravel: pack_travel_dialog(); break;
        case MenuAction::UnpackTravelPack: unpack_travel_pack_dialog(); break;
        case MenuAction::ShowStructure:
            main_windows_desk().windows().structure_show_path.reset();
            main_windows_desk().windows().structure_open = true;
            break;
        case MenuAction::ClearShowContent: main_windows_desk().windows().clear_content_open = true; break;
        case MenuAction::ShowContent: main_windows_desk().windows().show_content_open = true; break;
        case MenuAction::CheckMedia:
            show_file_desk().show_file().missing_media = app::MissingMedia::collect(show_->layers);
            main_windows_desk().windows().missing_media_open = true;
            break;
        case MenuAction::Settings: settings_window_desk().open_settings_window(); break;
        default: break;
    }
}
