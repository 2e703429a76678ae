#include "app/main_windows/main_windows_desk.h"

#include "app/desk_context.h"
#include "app/main_windows/folder_pick.h"

namespace app {

MainWindowsDesk::MainWindowsDesk(DeskContext& context, MainWindowsHooks& hooks, SettingsWindowDesk& settings_window)
    : ctx_(context), hooks_(hooks), settings_window_(settings_window) {}

MainWindowsDesk::~MainWindowsDesk() = default;

}  // namespace app
