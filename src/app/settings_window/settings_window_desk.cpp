#include "app/settings_window/settings_window_desk.h"

#include "app/desk_context.h"

namespace app {

SettingsWindowDesk::SettingsWindowDesk(DeskContext& context, SettingsWindowHooks& hooks)
    : ctx_(context), hooks_(hooks) {}

}  // namespace app
