// What other desks and the menus open and close of the main window's own windows: the Start
// screen, the Pre-show window, the show form, the monitors, Missing Media, Preflight, the
// stream windows and Show Structure.
#include "app/main_windows/main_windows_desk.h"

#include "app/desk_hooks/show_file_port.h"
#include "app/desk_hooks/show_structure_port.h"

#include <utility>

// The saved shows are read again before the screen opens, so one saved or removed since the last
// listing is shown correctly.
void app::MainWindowsDesk::open_start_screen() {
    relist_saved_shows();
    windows_.start_screen_open = true;
}

void app::MainWindowsDesk::close_start_screen() { windows_.start_screen_open = false; }

// Unlike close_start_screen, this also records that the screen was answered.
void app::MainWindowsDesk::answer_start_screen() {
    windows_.start_screen_open = false;
    windows_.start_answered = true;
}

// The order matters: a selected row is an index into listed_shows, so the list is refreshed before
// a row is picked.
void app::MainWindowsDesk::open_preshow() {
    relist_saved_shows();
    select_listed_show();
    windows_.preshow_open = true;
}

void app::MainWindowsDesk::close_preshow() { windows_.preshow_open = false; }

void app::MainWindowsDesk::relist_saved_shows() { windows_.listed_shows = show_files_.saved_shows(); }

void app::MainWindowsDesk::select_listed_row(std::size_t index) {
    // A pending delete confirmation belongs to the row it was asked for. Going from row 2 to row 3
    // drops it, while selecting row 2 again keeps it.
    if (index != windows_.preshow_selected) windows_.preshow_delete_confirm = false;
    windows_.preshow_selected = index;
}

void app::MainWindowsDesk::open_show_form(ShowForm form) { windows_.show_form = std::move(form); }

void app::MainWindowsDesk::close_show_form() { windows_.show_form.reset(); }

// Stores the form as the pending action and doesn't open it; show_form is left as it is.
void app::MainWindowsDesk::ask_unsaved_first(ShowForm form) { windows_.pending_show_action = std::move(form); }

void app::MainWindowsDesk::announce_show_created(ui::ShowCreated created) { windows_.show_created = std::move(created); }

// Returns whether the monitors were shown until now, so a caller can bring back just what it hid.
// A second call in a row returns false.
bool app::MainWindowsDesk::hide_monitors() { return std::exchange(windows_.monitors_shown, false); }

void app::MainWindowsDesk::show_monitors() { windows_.monitors_shown = true; }

void app::MainWindowsDesk::keep_portrait_monitor_before_build(bool open) { windows_.portrait_monitor_before_build = open; }

void app::MainWindowsDesk::open_missing_media() { windows_.missing_media_open = true; }

void app::MainWindowsDesk::close_missing_media() { windows_.missing_media_open = false; }

void app::MainWindowsDesk::open_preflight() { windows_.preflight_open = true; }

void app::MainWindowsDesk::close_preflight() { windows_.preflight_open = false; }

void app::MainWindowsDesk::close_stream_monitor() { windows_.stream_monitor_open = false; }

void app::MainWindowsDesk::open_stream_health_report() { windows_.stream_health_report_open = true; }

void app::MainWindowsDesk::close_stream_health_report() { windows_.stream_health_report_open = false; }

void app::MainWindowsDesk::toggle_paths_revealed() { windows_.paths_revealed = !windows_.paths_revealed; }

// Sets a fixed state instead of toggling, so calling it twice still leaves the paths short.
void app::MainWindowsDesk::shorten_paths() { windows_.paths_revealed = false; }

// This window is opened through show_structure_, so no flag in windows_ changes here.
void app::MainWindowsDesk::open_show_structure() { show_structure_.open_window(std::nullopt); }
