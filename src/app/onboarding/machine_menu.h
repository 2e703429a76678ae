#pragma once
// The Preflight window's "Machine ▾" menu: the busiest background applications, and the stream
// history's count-again and two-step forget. The window owns the flags and acts on the requests.
#include "platform/machine_load.h"

#include <cstddef>
#include <optional>

namespace app {

struct MachineMenuModel {
    std::optional<platform::BusyApps> busy;  // none: still measuring
    std::size_t left_out = 0;                // streams set aside with "Don't count this stream"
    std::size_t history = 0;                 // streams in the stream history
    bool armed = false;                      // the forget waits for its confirmation
    bool count_again = false;                // requests the window acts on
    bool forget = false;
};

// The menu's body inside the open menu; true when a choice closes the menu.
bool machine_menu(MachineMenuModel& model);
// The "Machine ▾" button and its menu; the armed forget is cleared whenever the menu is not open.
void machine_menu_button(MachineMenuModel& model);

}  // namespace app
