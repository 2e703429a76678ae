#pragma once
// Who listens on a TCP port of this machine: the private OBS's process, another program, or
// nobody. A free port can be taken between its choice and OBS's start, and OBS then runs
// without its WebSocket server while another program answers on the port.
#include <sys/types.h>

#include <cstdint>
#include <string_view>

namespace private_obs {

enum class PortOwner { Nobody, Process, Other, Unknown };

// Nobody when nothing listens on the port, Process when a listening socket is open in `pid`,
// Other when only other processes listen, Unknown when the tables can't be read.
PortOwner port_owner(std::uint16_t port, pid_t pid);

// Whether OBS's log text says its WebSocket server could not listen.
bool websocket_listen_failed(std::string_view log_text);

}  // namespace private_obs
