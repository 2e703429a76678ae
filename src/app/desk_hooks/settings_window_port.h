#pragma once
// What other desks ask of the Settings window desk: the window opened (on the tab it showed last,
// or on one), a folder setting's field showing the stored path again, and the Settings and
// "Video tools needed" windows drawn.
#include "settings/folder_setting.h"

#include <cstdint>
#include <string>

namespace app {

enum class SettingsTab : std::uint8_t { Basic, Advanced, Diagnostics, Midi };

class SettingsWindowPort {
public:
    virtual ~SettingsWindowPort() = default;
    virtual void open_settings_window() = 0;
    virtual void open_settings_window(SettingsTab tab) = 0;
    // A change applied, or thrown away.
    virtual void show_stored_path(FolderKind kind, const std::string& path) = 0;
    // Each while it is open.
    virtual void draw_settings_window() = 0;
    virtual void video_tools_window() = 0;
};

}  // namespace app
