/*
 * Sends a test source and searches the network for it until it turns up, time runs out or a stop
 * is asked for. network_check takes the process's runtime, hands it to run_network_check with the
 * steady clock, then logs and sends the answer. The host-name functions take no part in that; they
 * bring names to one form for comparing.
 */
#include "ndi/network_check.h"

#include "diagnostics/log.h"
#include "ndi/ndi_finder.h"

#include <fmt/format.h>
#include <unistd.h>

#include <climits>

namespace ndi {

using namespace std::chrono_literals;

// Dots go first, since a final dot would hide the ending: "Studio.local." becomes "Studio.local",
// then "studio".
std::string normalised_host(std::string_view host) {
    while (!host.empty() && host.back() == '.') host.remove_suffix(1);
    while (host.ends_with(".local")) host.remove_suffix(6);
    while (host.ends_with(".LOCAL")) host.remove_suffix(6);
    std::string lower(host);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

bool source_on_host(const NdiSource& source, std::string_view host) {
    std::string_view name = source.name;
    // The last " (" is the split, so "PC (2) (Cam)" gives the machine "PC (2)"; without one the
    // whole name is compared.
    auto open = name.rfind(" (");
    std::string machine = normalised_host(open == std::string_view::npos ? name : name.substr(0, open));
    return !machine.empty() && machine == normalised_host(host);
}

bool run_network_check(Runtime* runtime, const std::function<std::chrono::steady_clock::time_point()>& now,
                       std::stop_token stop) {
    if (!runtime || stop.stop_requested()) return false;
    // The handle keeps the source announced, so it must live until the search ends.
    auto feed = runtime->announce(network_check_name);
    if (!feed) {
        diagnostics::log(fmt::format("Permissions: Korvane's NDI test feed couldn't be sent: {}", feed.error()));
        return false;
    }
    const std::string suffix = fmt::format("({})", network_check_name);
    const auto began = now();
    while (!stop.stop_requested()) {
        for (const auto& source : runtime->find_sources(2s))
            if (source_name_ends_with(source.name, suffix)) return true;
        // Read after a search, so at least one runs.
        if (now() - began >= 30s) return false;
    }
    return false;
}

std::optional<std::string> this_host_name() {
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name) != 0) return std::nullopt;
    std::string text(name);
    if (text.find_first_not_of(" \t") == std::string::npos) return std::nullopt;
    return text;
}

void network_check(Sender<bool> sender, std::stop_token stop) {
    const auto started = std::chrono::steady_clock::now();
    auto loaded = runtime();
    const bool seen = loaded && run_network_check(loaded->get(), [] { return std::chrono::steady_clock::now(); }, stop);
    // A stopped check also gives false, which must not be reported as a network that failed.
    if (stop.stop_requested()) return;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    diagnostics::log(fmt::format("Permissions: local network {} after {} ms",
                                 seen ? "works (Korvane's NDI test feed seen)" : "not working (Korvane's NDI test feed not seen)",
                                 ms));
    sender.send(seen);
}

}  // namespace ndi
