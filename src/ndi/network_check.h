#pragma once
// Whether Korvane may use the local network: it announces an NDI test source of its own and
// looks for it with NDI discovery. Seeing a source of that name means discovery reaches this
// program; another computer's check seen at the same moment proves it as well, so the machine
// name in it isn't compared (NDI's machine name needn't be the one the system reports).
#include "base/channel.h"
#include "ndi/ndi_runtime.h"

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace ndi {

inline constexpr const char* network_check_name = "Korvane network check";

// The host name as NDI writes it in source names, for comparing: trailing dots and ".local"
// endings dropped, ASCII letters lower-cased.
std::string normalised_host(std::string_view host);
// Whether the source's machine part (the text before its last " (") is this host.
bool source_on_host(const NdiSource& source, std::string_view host);
// This machine's host name; none when the system gives none or only white space.
std::optional<std::string> this_host_name();

// The check itself: true when the test source was seen within about 30 seconds. `now` is the
// clock the 29-second limit is read from; a stop asked for ends it (false) before the next search.
bool run_network_check(Runtime* runtime, const std::function<std::chrono::steady_clock::time_point()>& now,
                       std::stop_token stop = {});

// The thread body: runs the check with the process's runtime, logs the outcome and sends it (a
// receiver that is gone is ignored). A check stopped before its end logs and sends nothing.
void network_check(Sender<bool> sender, std::stop_token stop = {});

}  // namespace ndi
