// obs call TYPE [JSON], obs events: one request or the event stream of a running OBS, through
// Korvane's own obs-websocket client.
#include "command.h"
#include "interrupt.h"
#include "obs_command.h"
#include "obsws/client.h"

#include "obs/connect_error_text.h"
#include "obs/connection_task.h"
#include "private_obs/websocket_config.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>
#include <nlohmann/json.hpp>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace asio = boost::asio;
using Json = nlohmann::json;

namespace {

// Holds what the obs subcommands share: their table, their common options and a blocking connect.
// Constructing a global ObsSubcommand, here or in another file, adds its name, usage line and body
// to the table during static initialization. obs_command later finds the entry by the first
// argument, parses the other arguments into ObsDevOptions and runs the body. The bodies here
// connect on a thread pool of their own and return 2 for a wrong command line, 1 for a failed
// connection or request, and 0 otherwise.
struct Entry {
    std::string name;
    std::string usage;
    ObsSubcommand::Body body;
};

std::vector<Entry>& subcommands() {
    // A static inside the function is built at the first call. Globals in different files are
    // constructed in no fixed order, so a plain global vector might not exist yet when the first
    // ObsSubcommand adds itself.
    static std::vector<Entry> all;
    return all;
}

// Takes the text only when all of it is a decimal number that fits 32 bits: 4455x, -1 and an empty
// text are refused. When nothing could be parsed, out keeps its earlier value.
bool parse_number(const std::string& text, std::uint32_t& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && p == text.data() + text.size();
}

}  // namespace

ObsSubcommand::ObsSubcommand(std::string name, std::string usage, Body body) {
    subcommands().push_back({std::move(name), std::move(usage), std::move(body)});
}

// Sorts the arguments into connection options and out.rest, which keeps the subcommand's own
// arguments in their order. An unknown option, or a known one without its value, lands in rest
// too, so each subcommand has to check rest itself. The environment's password is read first,
// which lets --password replace it.
bool parse_obs_dev_options(const std::vector<std::string>& args, ObsDevOptions& out) {
    bool told_where = false;  // a port or a password given: not Korvane's own OBS by default
    if (const char* password = std::getenv("KORVANE_OBS_PASSWORD")) {
        out.connect.password = password;
        told_where = true;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        bool has_value = i + 1 < args.size();
        if (args[i] == "--host" && has_value) {
            out.connect.host = args[++i];
        } else if (args[i] == "--port" && has_value) {
            std::uint32_t port = 0;
            // Parsed as 32 bits and then checked, so 70000 is refused with the message, and the
            // cast below can't cut a number short.
            if (!parse_number(args[++i], port) || port == 0 || port > 65535) {
                std::fprintf(stderr, "korvane-dev obs: the port must be a number from 1 to 65535\n");
                return false;
            }
            out.connect.port = static_cast<std::uint16_t>(port);
            told_where = true;
        } else if (args[i] == "--password" && has_value) {
            out.connect.password = args[++i];
            told_where = true;
        } else {
            out.rest.push_back(args[i]);
        }
    }
    // Korvane's own OBS on this computer, as its WebSocket settings say, unless told otherwise.
    if (!told_where && obs::is_local_host(out.connect.host)) {
        if (auto access = private_obs::read_websocket_config(); access && *access) {
            out.connect.port = (*access)->port;
            out.connect.password = (*access)->password;
        }
    }
    return true;
}

// Blocks the calling thread until the connection stands or fails, and prints the reason before it
// returns null, so callers only return 1. The client works on the pool's executor; callers declare
// the pool first so that it is destroyed after the client.
std::shared_ptr<obsws::Client> connect_for_dev(asio::thread_pool& pool, obsws::ConnectOptions options) {
    auto client = asio::co_spawn(pool, obsws::Client::connect(pool.get_executor(), std::move(options)), asio::use_future).get();
    if (!client) {
        std::fprintf(stderr, "Connect failed: %s\n", obs::connect_error_text(client.error()).c_str());
        return nullptr;
    }
    return *client;
}

namespace {

ObsSubcommand call_command("call", "obs call TYPE [JSON]        send one request, print its reply", [](const ObsDevOptions& o) {
    if (o.rest.empty() || o.rest.size() > 2) {
        std::fprintf(stderr, "usage: korvane-dev obs call TYPE [JSON]\n");
        return 2;
    }
    Json data = nullptr;
    if (o.rest.size() == 2) {
        // The false turns exceptions off: broken JSON comes back as a discarded value, tested
        // next. Without a second argument the data stays a JSON null.
        data = Json::parse(o.rest[1], nullptr, false);
        if (data.is_discarded()) {
            std::fprintf(stderr, "korvane-dev obs call: the request data isn't JSON\n");
            return 2;
        }
    }
    asio::thread_pool pool(2);
    auto client = connect_for_dev(pool, o.connect);
    if (!client) return 1;
    auto reply = asio::co_spawn(pool, client->call(o.rest[0], std::move(data)), asio::use_future).get();
    if (!reply) {
        std::fprintf(stderr, "%s\n", reply.error().text().c_str());
        return 1;
    }
    std::printf("%s\n", reply->dump(2).c_str());
    return 0;
});


ObsSubcommand events_command(
    "events", "obs events [MASK]           print OBS's events as they come (default: all but high-volume)",
    [](const ObsDevOptions& o) {
        obsws::ConnectOptions connect = o.connect;
        connect.event_subscriptions = obsws::subscription::all;
        // With no mask given, the subscription set above stays. The mask is decimal, so 0x40 is
        // refused.
        if (!o.rest.empty() && !parse_number(o.rest[0], connect.event_subscriptions)) {
            std::fprintf(stderr, "usage: korvane-dev obs events [MASK]\n");
            return 2;
        }
        asio::thread_pool pool(2);
        auto client = connect_for_dev(pool, connect);
        if (!client) return 1;
        auto events = client->events();
        stop_on_interrupt();
        // Goes to standard error, so that standard output carries nothing but one JSON object per
        // line.
        std::fprintf(stderr, "listening to OBS %s; Ctrl+C ends\n", client->info().obs_version.c_str());
        while (!interrupted()) {
            auto event = events->try_next();
            if (!event) {
                // Asked only once no event is waiting, so events that came before the connection
                // closed are still printed.
                if (!client->is_open()) break;
                // try_next returns at once when there is nothing, so this pause keeps the loop
                // from using a whole processor and still lets Ctrl+C through quickly.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            Json line = {{"eventType", event->type}, {"eventData", event->data}};
            std::printf("%s\n", line.dump().c_str());
            std::fflush(stdout);
        }
        // Tells the two ways out of the loop apart: Ctrl+C with the connection still open is a
        // normal end, a closed connection is a failure with its reason.
        if (!client->is_open()) {
            std::fprintf(stderr, "%s\n", client->end_reason() ? client->end_reason()->text().c_str() : "closed");
            return 1;
        }
        return 0;
    });

// Built when it is asked for, not at start, because by then the subcommands of the other files
// have joined the table.
std::string usage_lines() {
    std::string text =
        "obs SUBCOMMAND [--host H] [--port P] [--password PW | env KORVANE_OBS_PASSWORD]\n"
        "      (without port or password: Korvane's own OBS when its settings exist, else port 4455)";
    for (const auto& e : subcommands()) text += "\n      " + e.usage;
    return text;
}

DevCommand obs_command("obs", "obs ...             talk to a running OBS (korvane-dev obs help)",
                       [](const std::vector<std::string>& args) {
                           if (args.empty() || args[0] == "help" || args[0] == "--help") {
                               std::fprintf(stderr, "usage: korvane-dev %s\n", usage_lines().c_str());
                               return args.empty() ? 2 : 0;
                           }
                           for (const auto& e : subcommands()) {
                               if (e.name != args[0]) continue;
                               ObsDevOptions options;
                               // Leaves out the subcommand's name, so rest[0] is the first
                               // argument after it. In obs call --port 4460 GetVersion, rest holds
                               // just GetVersion.
                               if (!parse_obs_dev_options({args.begin() + 1, args.end()}, options)) return 2;
                               return e.body(options);
                           }
                           std::fprintf(stderr, "korvane-dev obs: unknown subcommand '%s'\nusage: korvane-dev %s\n",
                                        args[0].c_str(), usage_lines().c_str());
                           return 2;
                       });

}  // namespace
