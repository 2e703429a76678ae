// companion: talk to the companion plugin inside the running private OBS as the desk does,
// through obs-websocket's vendor requests and events.
#include "command.h"

#include "private_obs/websocket_config.h"
#include "support/obs_test_client.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

namespace {
using Json = nlohmann::json;

// Two layers to unwrap: the outer one fails when the configuration can't be read, the inner one is
// empty when no server is turned on. Each gets its own message, and callers need only turn nullopt
// into exit code 1.
std::optional<private_obs::WebsocketAccess> access_or_report() {
    auto access = private_obs::read_websocket_config();
    if (!access) {
        std::fprintf(stderr, "companion: %s\n", access.error().c_str());
        return std::nullopt;
    }
    if (!*access) {
        std::fprintf(stderr, "companion: the private OBS has no obs-websocket server turned on\n");
        return std::nullopt;
    }
    return **access;
}

// Sends one vendor request and prints the plugin's answer. args[0] is the word "call" itself, so
// two entries mean a request without data and three one with data. Returns 2 for bad arguments and
// 1 when there is no access or OBS refuses.
int call(const std::vector<std::string>& args) {
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: korvane-dev companion call REQUEST [JSON]\n");
        return 2;
    }
    Json data = Json::object();
    if (args.size() == 3) {
        // With exceptions turned off, broken text parses to a discarded value, which isn't an
        // object. One test therefore catches both bad JSON and valid JSON of another kind, such as
        // [1].
        data = Json::parse(args[2], nullptr, false);
        if (!data.is_object()) {
            std::fprintf(stderr, "companion: request data must be a JSON object\n");
            return 2;
        }
    }
    // Comes after the argument checks, so a mistyped request is reported even when no OBS is
    // running.
    auto access = access_or_report();
    if (!access) return 1;
    test_support::ObsTestClient client(access->port, access->password);
    Json request = {{"vendorName", "korvane"}, {"requestType", args[1]}};
    if (!data.empty()) request["requestData"] = data;  // obs-websocket 5.1 refuses an empty object
    Json reply = client.request("CallVendorRequest", request);
    // A status without `result` counts as refused.
    if (!reply["requestStatus"].value("result", false)) {
        std::fprintf(stderr, "companion: OBS refused the request: %s\n", reply["requestStatus"].dump().c_str());
        return 1;
    }
    // The names repeat because the answers are nested: the outer responseData belongs to
    // obs-websocket's reply, the inner one holds what the plugin returned. Without an inner one,
    // {} is printed.
    std::puts(reply["responseData"].value("responseData", Json::object()).dump(2).c_str());
    return 0;
}

// Prints each vendor event as one JSON line for about `seconds`, 3 by default. Events aren't
// filtered by vendor or type. The time is checked only between events, so the last wait can run
// past the end, and 2 seconds of silence end it with 1.
int levels(const std::vector<std::string>& args) {
    int seconds = args.size() > 1 ? std::atoi(args[1].c_str()) : 3;
    auto access = access_or_report();
    if (!access) return 1;
    test_support::ObsTestClient client(access->port, access->password, 1 << 9);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        auto event = client.wait_event("VendorEvent", std::chrono::seconds(2));
        if (!event) {
            std::fprintf(stderr, "companion: no vendor event within 2 seconds\n");
            return 1;
        }
        std::puts((*event)["eventData"].dump().c_str());
    }
    return 0;
}

// The first plugin event of that name, as one JSON line (its eventData).
int wait(const std::vector<std::string>& args) {
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: korvane-dev companion wait EVENT [SECONDS]\n");
        return 2;
    }
    int seconds = 10;
    if (args.size() == 3) {
        // strtol stops at the first character it can't use, so "10s" leaves `end` on the s and is
        // refused. Empty text would leave `end` on the terminator, hence its own test. A number
        // too large for long comes back as the largest long and fails the upper limit.
        char* end = nullptr;
        long parsed = std::strtol(args[2].c_str(), &end, 10);
        if (args[2].empty() || *end != '\0' || parsed <= 0 || parsed > 3600) {
            std::fprintf(stderr, "companion: SECONDS must be a whole number from 1 to 3600\n");
            return 1;
        }
        seconds = static_cast<int>(parsed);
    }
    auto access = access_or_report();
    if (!access) return 1;
    test_support::ObsTestClient client(access->port, access->password, 1 << 9);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (true) {
        // The time left is worked out afresh for each wait, so other events can't push the
        // deadline back: with 10 seconds and an unrelated event after 4, the next wait is at most
        // 6.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        auto event = client.wait_event("VendorEvent", left);
        if (!event) break;
        const Json& vendor_event = (*event)["eventData"];
        // Events from other vendors or with another name are skipped and the loop goes on waiting.
        // A vendor event that lacks these fields compares as empty text and is skipped as well.
        if (vendor_event.value("vendorName", "") == "korvane" && vendor_event.value("eventType", "") == args[1]) {
            std::puts(vendor_event.value("eventData", Json::object()).dump().c_str());
            return 0;
        }
    }
    std::fprintf(stderr, "companion: no \"%s\" event within %d seconds\n", args[1].c_str(), seconds);
    return 1;
}

DevCommand companion_command(
    "companion",
    "companion call REQUEST [JSON] | levels [SECONDS] | wait EVENT [SECONDS]   a vendor request to the plugin, "
    "or its events",
    [](const std::vector<std::string>& args) -> int {
        // Exceptions thrown by the client or by JSON access inside the subcommands end here as a
        // message and exit code 1.
        try {
            if (!args.empty() && args[0] == "call") return call(args);
            if (!args.empty() && args[0] == "levels") return levels(args);
            if (!args.empty() && args[0] == "wait") return wait(args);
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "companion: %s\n", failure.what());
            return 1;
        }
        // Reached with no subcommand or an unknown one.
        return 2;
    });

}  // namespace
