#pragma once
// Whether Korvane may use the local network: it announces an NDI test source of its own and
// looks for it with NDI discovery. Seeing it (from this machine, so that another computer's
// source of the same name can't pass the check) means local networking works.
#include "base/channel.h"
#include "ndi/ndi_runtime.h"

#include <chrono>
#include <functional>
#include <optional>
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
// clock the 29-second limit is read from; `host` none: any machine counts.
bool run_network_check(Runtime* runtime, const std::optional<std::string>& host,
                       const std::function<std::chrono::steady_clock::time_point()>& now);

// The thread body: runs the check with the process's runtime and this machine's host name,
// logs the outcome and sends it (a receiver that is gone is ignored).
void network_check(Sender<bool> sender);

}  // namespace ndi
