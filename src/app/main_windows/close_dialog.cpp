// Closing the main window: a close is held back while the show has unsaved changes or the
// guest room runs, and the close dialog asks what to do.
#include "app/main_windows/close_dialog.h"
#include "app/ui/shared_widgets.h"

#include "app/main_windows/main_windows_desk.h"
#include "app/controllers.h"
#include "app/texts.h"
#include "app/ui/modal_dialog.h"
#include "app/ui/show_dialogs.h"
#include "app/ui/widgets.h"
#include "ui/colors.h"

#include <imgui.h>

namespace app {

void close_dialog_buttons(CloseChoice& choice, bool unsaved) {
    // The same row as every dialog in front of unsaved work.
    const auto decision = unsaved ? ui::unsaved_buttons(texts::close_without_saving, texts::save_and_close)
                                  : ui::unsaved_buttons(texts::disconnect_and_close, nullptr);
    if (choice != CloseChoice::None) return;
    switch (decision) {
    case ui::UnsavedDecision::None: break;
    case ui::UnsavedDecision::Cancel: choice = CloseChoice::Cancel; break;
    case ui::UnsavedDecision::Discard: choice = CloseChoice::Close; break;
    case ui::UnsavedDecision::Save: choice = CloseChoice::SaveThenClose; break;
    }
}

}  // namespace app

bool app::MainWindowsDesk::on_close_requested() {
    if (close_.confirmed) return true;
    if (hooks_.has_unsaved_changes() || hooks_.guest_room_blocks_close()) {
        close_.dialog_open = true;
        return false;
    }
    return true;
}

void app::MainWindowsDesk::close_requests() {
    // The close request itself arrives through on_close_requested, before the frame.
    if (close_.after_save && !hooks_.save_in_progress()) {
        close_.after_save = false;
        if (!hooks_.has_unsaved_changes()) {
            close_.confirmed = true;
            hooks_.request_close();
        }
    }
    if (close_.dialog_open) draw_close_dialog();
}

void app::MainWindowsDesk::draw_close_dialog() {
    namespace t = app::texts;
    bool unsaved = hooks_.has_unsaved_changes();
    bool room = hooks_.guest_room_running();
    bool live = hooks_.keeps_obs_live();

    std::string title = std::string(unsaved ? t::close_title_unsaved : t::close_title_plain) + "###close_dialog";
    bool open = true;
    app::CloseChoice choice = app::CloseChoice::None;
    if (app::ui::begin_modal(title.c_str(), &open)) {
        if (unsaved) app::ui::text(t::close_unsaved_line);
        if (room) {
            app::ui::text(t::close_room_line);
            if (live) app::ui::text(t::close_live_line, ImVec4(230 / 255.0f, 160 / 255.0f, 40 / 255.0f, 1));
        }
        ImGui::Spacing();
        app::close_dialog_buttons(choice, unsaved);
        // Escape is Cancel; Enter saves and closes, the dialog's first answer to unsaved work.
        if (choice == app::CloseChoice::None && app::ui::modal_key_pressed(ImGuiKey_Escape))
            choice = app::CloseChoice::Cancel;
        if (choice == app::CloseChoice::None && unsaved && app::ui::modal_key_pressed(ImGuiKey_Enter))
            choice = app::CloseChoice::SaveThenClose;
    }
    app::ui::end_modal();
    if (!open) choice = app::CloseChoice::Cancel;
    act_on_close_choice(static_cast<int>(choice));
}

void app::MainWindowsDesk::act_on_close_choice(int choice) {
    switch (static_cast<app::CloseChoice>(choice)) {
    case app::CloseChoice::None: return;
    case app::CloseChoice::Cancel: close_.dialog_open = false; return;
    case app::CloseChoice::Close:
        close_.dialog_open = false;
        close_.confirmed = true;
        hooks_.request_close();
        return;
    case app::CloseChoice::SaveThenClose:
        close_.dialog_open = false;
        switch (hooks_.save_show()) {
        case app::SaveOutcome::Saved:
            close_.confirmed = true;
            hooks_.request_close();
            break;
        case app::SaveOutcome::Pending: close_.after_save = true; break;
        case app::SaveOutcome::Failed: break;  // the save's own message says why; the window stays
        }
        return;
    }
}
