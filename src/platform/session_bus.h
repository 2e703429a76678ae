#pragma once
// The user's D-Bus session bus, and keeping the program and what it starts from making one of
// their own: without a bus, D-Bus "autolaunches" a bus (and the bus the keyring daemon), and
// these outlive the program that asked.
#include <map>
#include <optional>
#include <string>

namespace session_bus {

// Whether a session bus is there to reach: DBUS_SESSION_BUS_ADDRESS names one, or the bus socket
// of XDG_RUNTIME_DIR exists. "disabled:" names none.
bool present();

// The environment a program started from here gets so that it does not autolaunch a bus when
// there is none: DBUS_SESSION_BUS_ADDRESS set to "disabled:"; nothing when a bus is present.
std::map<std::string, std::optional<std::string>> child_environment();

}  // namespace session_bus
