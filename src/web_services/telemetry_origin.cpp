/*
 * Settles which origin a post goes to. With no setting the shipped origin is returned as it is; a
 * setting loses its trailing slashes and must then pass the https test or the loopback test. A
 * refused setting comes back as an empty string, on which queue_ping sends nothing.
 */
#include "telemetry_origin.h"

#include "diagnostics/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <mutex>

namespace telemetry {

namespace {

// "http://" then a loopback host, then at most ":port".
bool loopback_http(std::string_view origin) {
    constexpr std::string_view scheme = "http://";
    if (!origin.starts_with(scheme)) return false;
    const std::string_view rest = origin.substr(scheme.size());
    constexpr std::array<std::string_view, 3> hosts = {"127.0.0.1", "[::1]", "localhost"};
    return std::ranges::any_of(hosts, [&](std::string_view host) {
        if (!rest.starts_with(host)) return false;
        const std::string_view port = rest.substr(host.size());
        if (port.empty()) return true;
        // Starting with a loopback name is not enough: "localhost:8080" passes, while
        // "localhost.example" and a bare "localhost:" fail here.
        return port.size() > 1 && port.front() == ':' &&
               std::ranges::all_of(port.substr(1), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    });
}

// Each refused setting is told in the log once, not on every frame that would have pinged.
void log_refused_once(const std::string& setting, std::string_view what) {
    static std::mutex lock;
    static std::string last;
    std::lock_guard hold(lock);
    // The service is part of the key, so one setting refused for two services is logged for both.
    const std::string key = fmt::format("{}\n{}", what, setting);
    if (last == key) return;
    last = key;
    diagnostics::log(fmt::format("{}: not sent to \"{}\" (only https, or http on this machine)", what, setting));
}

}  // namespace

std::string ping_origin(const std::optional<std::string>& setting, std::string_view shipped_origin) {
    return checked_origin(setting, shipped_origin, "set-up pings");
}

std::string checked_origin(const std::optional<std::string>& setting, std::string_view shipped_origin,
                           std::string_view what) {
    if (!setting) return std::string(shipped_origin);
    std::string_view origin = *setting;
    while (origin.ends_with('/')) origin.remove_suffix(1);
    constexpr std::string_view https = "https://";
    const bool secure = origin.starts_with(https) && origin.size() > https.size() &&
                        origin.substr(https.size()).find_first_of("/?# ") == std::string_view::npos;
    if (secure || loopback_http(origin)) return std::string(origin);
    log_refused_once(*setting, what);
    return {};
}

}  // namespace telemetry
