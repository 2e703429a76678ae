#pragma once
// What other desks ask of the main windows desk: the state of its windows, the Preflight, Start,
// Pre-show, Stream Monitor and Stream Health Report windows opened and closed, the folder
// settings' picker, the Show Structure window, the portrait monitor as Build found it, and the
// window's close agreed to.
#include "app/desk_hooks/main_windows_state.h"
#include "settings/folder_setting.h"

namespace app {

class MainWindowsPort {
public:
    virtual ~MainWindowsPort() = default;
    virtual const MainWindows& windows() const = 0;

    virtual void open_preflight() = 0;
    virtual void close_preflight() = 0;
    // Put away unanswered (a tour, a tutorial run).
    virtual void close_start_screen() = 0;
    virtual void close_preshow() = 0;
    // The Stream Monitor's own close, and the Stream Health Report it opens.
    virtual void close_stream_monitor() = 0;
    virtual void open_stream_health_report() = 0;
    virtual void close_stream_health_report() = 0;
    // The Show Structure window for the loaded show.
    virtual void open_show_structure() = 0;
    // The portrait monitor's state as Build found it, for its end.
    virtual void keep_portrait_monitor_before_build(bool open) = 0;

    // The picker for one of the folder settings, its pick checked once chosen; one at a time.
    virtual bool place_pick_open() const = 0;
    virtual void start_place_pick(FolderKind kind) = 0;

    // The window closes without asking first (a tutorial run that ran out of time).
    virtual void confirm_close() = 0;
};

}  // namespace app
