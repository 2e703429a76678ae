#pragma once
// What the main window's own windows keep between frames: the Start screen, the Pre-show window,
// the show form and the flags the menu bar sets. The windows draw from it; the frame acts on
// what they report after each one is drawn.
#include "settings/folder_setting.h"
#include "app/ui/menu_bar_rules.h"
#include "app/show/show_form_values.h"
#include "app/show/show_structure.h"
#include "app/show/show_preview.h"
#include "app/ui/show_dialogs.h"
#include "show_format/show_calendar.h"
#include "show_format/show_list.h"
#include "show_format/show_list_rows.h"
#include "platform/folder_watch.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace app {

struct MainWindows {
    // The Start screen, opened once at the first connection; answered once closed or chosen.
    bool start_screen_open = false;
    bool start_answered = false;
    bool paths_revealed = false;
    // The monitors flag: whether the frame draws the Preview and Program monitors. They show from
    // the start; opening or creating a show turns them on, a change of OBS's video hides them
    // while it runs.
    bool monitors_shown = true;
    // Whether the sample show is there, looked for at most once a second while Start is open.
    std::optional<std::pair<std::chrono::steady_clock::time_point, bool>> sample_seen;

    // The Pre-show window and its list of saved shows.
    bool preshow_open = false;
    std::vector<show_format::SavedShow> listed_shows;
    std::optional<std::size_t> preshow_selected;
    bool preshow_delete_confirm = false;
    bool preshow_checks_expanded = false;  // the box lists every check, not only the issues
    float preshow_start_row = 0;           // the height its start row took last frame
    // The selected show's preview, read again when the file or its write time changes.
    struct ShownPreview {
        std::filesystem::path file;
        std::filesystem::file_time_type written;
        ShowPreview preview;
    };
    std::optional<ShownPreview> preshow_preview;
    // The list's rows with each show's summary and write time, looked up again (a file-system
    // call per saved show) at once when the listed shows change, else only when the shows folder
    // changed, which is looked at once a second.
    struct ShownListing {
        std::vector<show_format::SavedShow> shows;  // the listed shows they were made for
        std::vector<show_format::PreshowItem> items;
        std::vector<std::optional<show_format::ShowFormat>> summaries;
        std::vector<std::optional<std::filesystem::file_time_type>> written;
        std::chrono::steady_clock::time_point at;
        std::shared_ptr<platform::FolderWatch> watch;  // the shows folder, from before the look
    };
    std::optional<ShownListing> preshow_listing;
    // The calendar's month (from this one) and picked day, the day the hour grid last showed,
    // and the list's mode, filter, search and order. Kept while the App runs, never saved.
    std::int32_t preshow_month_offset = 0;
    std::optional<show_format::LocalDay> preshow_day;
    std::optional<show_format::LocalDay> preshow_hours_day;
    bool preshow_list_mode = false;
    show_format::ShowListFilter show_list_filter = show_format::ShowListFilter::OneTime;
    std::string show_list_search;
    show_format::ShowListColumn show_list_sort_column = show_format::ShowListColumn::LastSaved;
    bool show_list_sort_descending = true;

    std::optional<ShowForm> show_form;

    // What waits behind "Unsaved changes": nothing, a show file to open, or a show form to create.
    std::variant<std::monostate, std::filesystem::path, ShowForm> pending_show_action;
    // "✓ Show created" while set; "Clear this show's content?" while the flag is.
    std::optional<ui::ShowCreated> show_created;
    bool clear_content_open = false;
    // File › Check Media…
    bool missing_media_open = false;

    // Set by the menu bar; their windows come with their own subsystems.
    bool preflight_open = false;
    bool stream_monitor_open = false;
    bool stream_health_report_open = false;
    bool quick_start_open = false;  // Help › Quick Start Guide
    bool mock_monitors_pinned = false;
    std::optional<Area> open_menu_area;  // the open menu of the bar, as last drawn
    bool confirm_clear_residual = false;  // "Clear Residual Shots" asked while live
    bool obs_video_open = false;          // the "🎞 OBS video" window (Monitors menu)

    // A picked folder waiting for the operator's "Use new location", or why one was refused.
    std::optional<PendingFolderChange> pending_folder_change;
    std::optional<FolderRejection> folder_rejection;

    // The 9:16 monitor as it was before Build.
    bool portrait_monitor_before_build = false;
};

}  // namespace app
