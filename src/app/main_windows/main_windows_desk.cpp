/*
 * Ties the desk to the context, show model, hooks and ports it works through. They are held as
 * references, so they must outlive the desk. Pickers and the travel pack job start as null
 * pointers, which place_pick_open and travel_pack_running read as nothing running.
 */
#include "app/main_windows/main_windows_desk.h"

#include "app/desk_context.h"
#include "app/ui/folder_pick.h"
#include "app/main_windows/travel_pack_job.h"

namespace app {

MainWindowsDesk::MainWindowsDesk(DeskContext& context, ShowModel& show, MainWindowsHooks& hooks, SettingsWindowPort& settings_window,
                                 ObsConnectionPort& obs_connection, ShowFilePort& show_files, ToolsPort& tools,
                                 ShowStructurePort& show_structure, BulkMediaPort& bulk_media,
                                 ShowContentPort& show_content)
    : ctx_(context), show_(show), hooks_(hooks), settings_window_(settings_window), obs_connection_(obs_connection),
      show_files_(show_files), tools_(tools), show_structure_(show_structure), bulk_media_(bulk_media),
      show_content_(show_content) {}

MainWindowsDesk::~MainWindowsDesk() = default;

}  // namespace app
