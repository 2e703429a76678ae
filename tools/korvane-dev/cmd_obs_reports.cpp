// What OBS reports through the OBS operations, as the running window gets it:
//   obs lists KIND [--no-plugin]   the capture choices (camera, ndi, audio-input, audio-output,
//                                  windows, displays): "source=plugin|probe", then NAME<TAB>VALUE
//   obs audit EXPECT.json          the settings audit of one input: INPUT KEY EXPECTED ACTUAL per
//                                  difference, or "no differences"
//   obs poll [--seconds N]         the statistics poll and the output poller, a line per report
#include "input_file.h"
#include "obs_command.h"

#include "obs/obs_device_lists.h"
#include "obs/output_poll.h"
#include "obs/settings_audit.h"
#include "obs/stats_poll.h"
#include "obs/ui_event.h"
#include "obs/wake_signal.h"
#include "obsws/client.h"
#include "private_obs/input_kind_candidates.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <fmt/format.h>

#include <charconv>
#include <thread>
#include <cstdio>
#include <map>

namespace asio = boost::asio;
using Json = nlohmann::json;

// Shows what Korvane's OBS operations report: capture choices, the audit of one input's settings,
// and the pollers' events. Each subcommand checks its arguments, and audit its expectation file
// too, before it connects. lists and audit then wait for a single answer, while poll starts two
// coroutines that send events into a channel and prints them from the main thread until the time
// is up. input_kinds_of sits outside the unnamed namespace, so other files can link to it; here it
// serves the device lists.
obs::InputKinds input_kinds_of(obsws::Client& client, asio::thread_pool& pool) {
    // With unversioned false, OBS names kinds with their version suffix where they have one, as in
    // text_ft2_source_v2.
    auto reply = asio::co_spawn(pool, client.call("GetInputKindList", Json{{"unversioned", false}}), asio::use_future).get();
    std::vector<std::string> offered;
    if (reply)
        for (const auto& kind : reply->value("inputKinds", Json::array()))
            if (kind.is_string()) offered.push_back(kind.get<std::string>());
    // When the request failed, offered is empty, and the kinds are worked out from an empty list
    // instead of the command ending here.
    return obs::discover_input_kinds(offered);
}

namespace {

// Prints a text value without JSON quotes, so that it can be copied as it is; a number such as 3
// comes out as 3 and an object as compact JSON.
std::string value_text(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

ObsSubcommand lists_command(
    "lists", "obs lists KIND [--no-plugin]  capture choices (camera|ndi|audio-input|audio-output|windows|displays)",
    [](const ObsDevOptions& o) {
        std::vector<std::string> args;
        bool ask_plugin = true;
        for (const auto& arg : o.rest) {
            // The flag may stand before or after the kind. Other options count as words, so camera
            // --all makes two and ends in the usage text.
            if (arg == "--no-plugin") ask_plugin = false;
            else args.push_back(arg);
        }
        if (args.size() != 1) {
            std::fputs("usage: korvane-dev obs lists camera|ndi|audio-input|audio-output|windows|displays [--no-plugin]\n",
                       stderr);
            return 2;
        }
        static const std::map<std::string, obs::InputRole> roles = {{"camera", obs::InputRole::Camera},
                                                                    {"ndi", obs::InputRole::NdiSource},
                                                                    {"audio-input", obs::InputRole::Microphone},
                                                                    {"audio-output", obs::InputRole::SystemAudio}};
        const auto& kind = args[0];
        auto role = roles.find(kind);
        // windows and displays have no input role and so aren't in the map; they are let through
        // by name. Past this check, role is the map's end for exactly these two.
        if (role == roles.end() && kind != "windows" && kind != "displays") {
            std::fprintf(stderr, "korvane-dev obs lists: unknown kind '%s' (camera, ndi, audio-input, audio-output, "
                                 "windows, displays)\n", kind.c_str());
            return 1;
        }
        asio::thread_pool pool(2);
        auto client = connect_for_dev(pool, o.connect);
        if (!client) return 1;
        // Starts as an empty success just to have a value to assign to; each branch below replaces
        // it.
        korvane::Result<obs::CaptureListing> listed = obs::CaptureListing{};
        if (kind == "windows") {
            listed = asio::co_spawn(pool, obs::list_capture_windows(*client, ask_plugin), asio::use_future).get();
        } else if (kind == "displays") {
            listed = asio::co_spawn(pool, obs::list_displays(*client, ask_plugin), asio::use_future).get();
        } else {
            auto kinds = input_kinds_of(*client, pool);
            // Only the four kinds from the map get here, so role can be dereferenced. A new kind
            // without a role needs a branch of its own above.
            listed = asio::co_spawn(pool, obs::list_capture_devices(*client, role->second, kinds, ask_plugin),
                                    asio::use_future).get();
        }
        if (!listed) {
            std::fprintf(stderr, "OBS couldn't list %s: %s\n", kind.c_str(), listed.error().c_str());
            return 1;
        }
        // Says whether the choices came from the plugin or from the probe, since the entries have
        // the same form either way.
        std::printf("source=%s\n", listed->from_plugin ? "plugin" : "probe");
        for (const auto& entry : listed->entries) std::printf("%s\t%s\n", entry.name.c_str(), value_text(entry.value).c_str());
        return 0;
    });

// The expectation file: {"name", "local_file", "volume", "looping", "hold_last_frame", "muted",
// "monitoring"}; monitoring 0 none, 1 monitor only, 2 monitor and output.
korvane::Result<obs::ShotInputSettings> expectation_of(const std::string& text) {
    // With exceptions off, text that isn't JSON gives a discarded value, which isn't an object
    // either, so one test covers both cases.
    auto doc = Json::parse(text, nullptr, false);
    if (!doc.is_object()) return korvane::fail("the expectation isn't a JSON object");
    obs::ShotInputSettings expected;
    auto name = doc.find("name");
    // The name is the one required key. A key that is left out keeps the default of
    // ShotInputSettings, and an unknown key is ignored.
    if (name == doc.end() || !name->is_string() || name->get<std::string>().empty())
        return korvane::fail("the expectation needs a \"name\" (the OBS input)");
    expected.input = name->get<std::string>();
    if (auto file = doc.find("local_file"); file != doc.end()) {
        if (!file->is_string()) return korvane::fail("\"local_file\" must be a text");
        expected.file = file->get<std::string>();
    }
    if (auto volume = doc.find("volume"); volume != doc.end()) {
        if (!volume->is_number()) return korvane::fail("\"volume\" must be a number");
        expected.gain = volume->get<float>();
    }
    // Pairs each key with the address of its field, so the three booleans share one check. Another
    // boolean setting needs only another pair.
    for (auto [key, field] : {std::pair{"looping", &expected.looping}, std::pair{"hold_last_frame", &expected.hold_last_frame},
                              std::pair{"muted", &expected.muted}}) {
        auto value = doc.find(key);
        if (value == doc.end()) continue;
        // JSON true or false only: 1 and the text true are refused, not converted.
        if (!value->is_boolean()) return korvane::fail(std::string("\"") + key + "\" must be true or false");
        *field = value->get<bool>();
    }
    if (auto monitoring = doc.find("monitoring"); monitoring != doc.end()) {
        // The type is tested first, because get<int> throws on a text. A number written as 1.0 is
        // a float in JSON and is refused.
        if (!monitoring->is_number_integer() || monitoring->get<int>() < 0 || monitoring->get<int>() > 2)
            return korvane::fail("\"monitoring\" must be 0, 1 or 2");
        // The file's number becomes the enum value directly, so AudioMonitor has to keep 0, 1 and
        // 2 for none, monitor only, and monitor and output.
        expected.monitor = static_cast<show::AudioMonitor>(monitoring->get<int>());
    }
    return expected;
}

ObsSubcommand audit_command(
    "audit", "obs audit EXPECT.json  compare an input's settings in OBS with an expectation, a line per difference",
    [](const ObsDevOptions& o) {
        if (o.rest.size() != 1) {
            std::fputs("usage: korvane-dev obs audit EXPECT.json\n", stderr);
            return 2;
        }
        auto text = read_input_text(o.rest[0]);
        if (!text) {
            std::fprintf(stderr, "%s\n", text.error().c_str());
            return 1;
        }
        auto expected = expectation_of(*text);
        if (!expected) {
            std::fprintf(stderr, "%s: %s\n", o.rest[0].c_str(), expected.error().c_str());
            return 1;
        }
        asio::thread_pool pool(2);
        auto client = connect_for_dev(pool, o.connect);
        if (!client) return 1;
        // Differences are a result, not a failure: the command returns 0 with or without them, so
        // a script has to look at the output.
        auto found = asio::co_spawn(pool, obs::audit_input_settings(*client, *expected), asio::use_future).get();
        if (found.empty()) std::puts("no differences");
        for (const auto& d : found)
            std::printf("%s %s %s %s\n", d.input.c_str(), d.key.c_str(), d.expected.c_str(), d.actual.c_str());
        return 0;
    });

// Missing fields are shown as 0, so a partial reply still gives a whole line. With cpuUsage
// 3.14159, outputSkippedFrames 2 and outputTotalFrames 1800, it reads cpu=3.1% and skipped=2/1800.
std::string stats_line(const Json& stats) {
    // The default's type decides the type returned: 0.0 keeps an activeFps of 59.94 as a fraction,
    // where a plain 0 would cut it to 59.
    auto number = [&](const char* key) { return stats.value(key, 0.0); };
    return fmt::format("stats cpu={:.1f}% memory={:.0f}MB fps={:.1f} render={:.2f}ms skipped={}/{}", number("cpuUsage"),
                       number("memoryUsage"), number("activeFps"), number("averageFrameRenderTime"),
                       stats.value("outputSkippedFrames", 0), stats.value("outputTotalFrames", 0));
}

ObsSubcommand poll_command(
    "poll", "obs poll [--seconds N]  the statistics and output pollers' reports for N seconds (default 5)",
    [](const ObsDevOptions& o) {
        int seconds = 5;
        if (!o.rest.empty()) {
            // Anything but exactly --seconds and one value becomes an empty text, which the check
            // below refuses with the usage. The reference keeps the chosen string alive for the
            // rest of the block.
            const auto& n = o.rest.size() == 2 && o.rest[0] == "--seconds" ? o.rest[1] : std::string();
            auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), seconds);
            if (n.empty() || ec != std::errc{} || p != n.data() + n.size() || seconds <= 0) {
                std::fputs("usage: korvane-dev obs poll [--seconds N]\n", stderr);
                return 2;
            }
        }
        asio::thread_pool pool(2);
        auto client = connect_for_dev(pool, o.connect);
        if (!client) return 1;
        // The two pollers run on pool threads and send into this channel; the main thread alone
        // drains it and prints, so lines don't mix.
        auto channel = std::make_shared<obs::UiEventChannel>();
        obs::UiEventSender events(channel);
        // Shared with the output poller, which takes it as its pause switch; this command leaves
        // it false throughout.
        auto paused = std::make_shared<std::atomic<bool>>(false);
        asio::co_spawn(pool, obs::poll_output_status(client, events, paused), asio::detached);
        // The frame's statistics poll: every 2 s, the plugin's quality first.
        asio::co_spawn(
            pool,
            [](std::shared_ptr<obsws::Client> client, obs::UiEventSender events, int seconds) -> asio::awaitable<void> {
                // The client, events and seconds come in as parameters, which the coroutine keeps
                // for its whole life. Captures would belong to the lambda object, which is gone
                // before the first wait ends. For 5 seconds, at runs through 0, 2 and 4, so at
                // most three rounds begin.
                for (int at = 0; at < seconds; at += 2) {
                    co_await obs::stats_round(client, events);
                    co_await obs::sleep_for(std::chrono::seconds(2));
                }
            }(client, events, seconds),
            asio::detached);
        // The steady clock isn't moved by changes to the system time, so the run lasts as long as
        // asked.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            // Takes what has gathered since the last pass, ten times a second at most. Event types
            // without a branch here are dropped without a line.
            for (auto& event : channel->drain()) {
                if (auto e = std::get_if<obs::ui_event::ObsStatsSample>(&event)) std::puts(stats_line(e->stats).c_str());
                else if (auto e = std::get_if<obs::ui_event::StreamQuality>(&event)) {
                    // The braces allow only a conversion to int that can't lose anything, so the
                    // argument is sure to match %d.
                    std::printf("quality score=%d\n", int{obs::stream_quality_score(e->figures)});
                } else if (auto e = std::get_if<obs::ui_event::OutputsPolled>(&event)) {
                    std::string outputs;
                    for (const auto& output : e->outputs) outputs += " " + output.name + "(" + output.kind + ")";
                    std::printf("outputs stream=%s record=%s replay=%s%s\n", e->stream_active ? "true" : "false",
                                e->record_active ? "true" : "false", e->replay_buffer_active ? "true" : "false",
                                outputs.c_str());
                }
            }
            std::fflush(stdout);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // The output poller was started detached, and nothing here waits for it to end. After the
        // close, the pool's destructor stops the pool and joins its threads, so no coroutine runs
        // on once the command has returned.
        client->close();
        return 0;
    });

}  // namespace
