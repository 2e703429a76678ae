// guest-poll, guest-call: the guest service's API as the program uses it (KORVANE_GUESTS_SITE
// points it at a test server): the real guest-list poller, and one admit or hang-up.
#include "command.h"
#include "interrupt.h"

#include "vdo_ninja/guest_api.h"
#include "vdo_ninja/service_switch.h"

#include <fmt/format.h>

#include <cstdio>
#include <optional>
#include <string>

namespace {

using namespace vdo_ninja;

// Runs the guest service's poller and its admit and hang-up calls from the command line and turns
// their results into printed lines. Both commands read their options in pairs, check the ids, and
// only then choose the guest service from the environment, so a refused command line starts
// nothing. The poll command hands a shared state and the sending end of a channel to the poller,
// and prints what arrives at the other end until the time is up or it is interrupted.
void use_service_from_environment() {
    set_current_service(plain_vdo_ninja_requested() ? GuestService::VdoNinja : GuestService::Korvane);
}

// Turns one report into one line. A list of ab and cd gives: list: ab "Choir", cd "Bass", where
// entry 0 gets no comma. What is neither a list nor stats must be an error, since std::get throws
// for another alternative.
std::string message_line(const GuestListMsg& message) {
    if (const auto* list = std::get_if<guest_list_msg::List>(&message)) {
        if (list->entries.empty()) return "list: (empty)";
        std::string line = "list:";
        for (std::size_t i = 0; i < list->entries.size(); ++i)
            line += fmt::format("{} {} \"{}\"", i ? "," : "", list->entries[i].stream_id, list->entries[i].label);
        return line;
    }
    if (const auto* stats = std::get_if<guest_list_msg::Stats>(&message)) {
        std::string line = "stats:";
        for (std::size_t i = 0; i < stats->sizes.size(); ++i)
            line += fmt::format("{} {} {}x{}", i ? "," : "", stats->sizes[i].stream_id, stats->sizes[i].width,
                                stats->sizes[i].height);
        return line;
    }
    const auto& error = std::get<guest_list_msg::Error>(message).error;
    if (error.kind == GuestListError::Kind::NoDirector) return "error: NoDirector";
    return "error: Failed: " + error.text;
}

int not_usable(const char* command, const char* what, const std::string& value) {
    std::fprintf(stderr, "%s: %s '%s' is not usable: letters, digits, '_' and '-', at most 64\n", command, what,
                 value.c_str());
    return 1;
}

// Takes the whole text or nothing: "2.5" gives 2.5, while "5s" stops after one of its two
// characters and gives none. std::stod throws on text without a number or out of range, and the
// catch turns that into none too. Zero and negative values are refused.
std::optional<double> seconds_of(const std::string& text) {
    try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        if (used == text.size() && value > 0) return value;
    } catch (...) {
    }
    return std::nullopt;
}

DevCommand guest_poll(
    "guest-poll", "guest-poll --api-id K [--seconds S]      run the guest-list poller and print what it reports",
    [](const std::vector<std::string>& args) -> int {
        std::optional<std::string> api_id;
        std::optional<double> seconds;
        // Steps over pairs of name and value. With three arguments the loop stops after the first
        // pair, and the odd count is refused below.
        for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
            if (args[i] == "--api-id") {
                api_id = args[i + 1];
            } else if (args[i] == "--seconds") {
                seconds = seconds_of(args[i + 1]);
                if (!seconds) {
                    std::fprintf(stderr, "guest-poll: --seconds takes a number above 0, not '%s'\n",
                                 args[i + 1].c_str());
                    return 1;
                }
            } else {
                return 2;
            }
        }
        if (!api_id || args.size() % 2 != 0) return 2;
        if (!is_safe_id(*api_id)) return not_usable("guest-poll", "the API id", *api_id);
        use_service_from_environment();
        stop_on_interrupt();

        auto shared = std::make_shared<PollerShared>();
        shared->api_id = *api_id;
        shared->active = true;
        auto channel = std::make_shared<Channel<GuestListMsg>>();
        spawn_guest_list_poller(shared, Sender<GuestListMsg>(channel));
        const auto start = std::chrono::steady_clock::now();
        // Without --seconds the deadline is the clock's last time point, so only an interrupt ends
        // the loop.
        const auto until = seconds ? start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                 std::chrono::duration<double>(*seconds))
                                   : std::chrono::steady_clock::time_point::max();
        while (!interrupted() && std::chrono::steady_clock::now() < until) {
            // Waits at most 200 ms at a time, so that an interrupt is noticed soon even when
            // nothing arrives. The deadline caps the last wait: with --seconds 0.5 and no reports
            // the waits are about 200, 200 and 100 ms.
            const auto wake = std::min(until, std::chrono::steady_clock::now() + std::chrono::milliseconds(200));
            if (auto message = channel->recv_until(wake)) {
                std::printf("%s\n", message_line(*message).c_str());
                std::fflush(stdout);
            }
        }
        // The poller ends at its next report, which nobody receives any more.
        return 0;
    });

DevCommand guest_call(
    "guest-call",
    "guest-call admit|hangup --api-id K --stream ID [--room R]  admit a waiting guest or hang one up",
    [](const std::vector<std::string>& args) -> int {
        // The action plus whole pairs makes an odd count, so an even one has an option without its
        // value.
        if (args.empty() || (args[0] != "admit" && args[0] != "hangup") || args.size() % 2 == 0) return 2;
        std::optional<std::string> api_id, stream, room;
        for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
            if (args[i] == "--api-id") api_id = args[i + 1];
            else if (args[i] == "--stream") stream = args[i + 1];
            else if (args[i] == "--room") room = args[i + 1];
            else return 2;
        }
        const bool admit = args[0] == "admit";
        if (!api_id || !stream || (admit && !room)) return 2;
        // Ids are checked where requests are built, so an unusable one is refused there and
        // nothing is sent; this only says so plainly.
        if (!is_safe_id(*api_id)) return not_usable("guest-call", "the API id", *api_id);
        if (!is_safe_id(*stream)) return not_usable("guest-call", "the stream id", *stream);
        if (room && !is_safe_id(*room)) return not_usable("guest-call", "the room name", *room);
        use_service_from_environment();
        const auto clients = default_client_factory();
        if (admit) {
            const auto failure = admit_failure(*api_id, *stream, *room, clients);
            std::printf("%s\n", failure ? ("not admitted: " + *failure).c_str() : "admitted");
            return failure ? 1 : 0;
        }
        // The exit status is 0 whatever the text says, so the outcome of a hang-up is read from
        // the printed line.
        std::printf("%s\n", hang_up_one_text(*api_id, *stream, clients).c_str());
        return 0;
    });

}  // namespace
