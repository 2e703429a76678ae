// stream start: the real App headless on Korvane's private OBS (your settings and keyring), the
// given destinations selected for the show, Start Stream pressed once OBS is connected. The
// stream is kept N seconds after OBS reports it active and then stopped; the command ends once
// OBS reports it inactive and the key is back out of OBS's stream service. Status lines are
// printed as the window would show them (keys masked), and "streaming=1" / "streaming=0" as
// OBS reports the stream.
#include "command.h"
#include "interrupt.h"
#include "status_printer.h"

#include "app/app.h"
#include "app/going_live/going_live_desk.h"
#include "ui/headless.h"

#include <imgui.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using stream_clock = std::chrono::steady_clock;

constexpr const char* stream_usage = "usage: korvane-dev stream start [--destination ID]... [--seconds N]\n";
constexpr std::chrono::seconds stream_connect_limit{120};
constexpr std::chrono::seconds stream_wind_down_limit{60};

int stream_start(const std::vector<std::string>& args) {
    std::vector<korvane::Uuid> chosen;
    int seconds = 10;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--destination" && i + 1 < args.size()) {
            auto id = korvane::Uuid::parse(args[++i]);
            if (!id) return std::fprintf(stderr, "stream start: '%s' is not a destination id\n", args[i].c_str()), 1;
            chosen.push_back(*id);
        } else if (args[i] == "--seconds" && i + 1 < args.size()) {
            const auto& text = args[++i];
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
            if (ec != std::errc() || end != text.data() + text.size() || seconds < 0)
                return std::fprintf(stderr, "stream start: --seconds wants a whole number of seconds, got '%s'\n",
                                    text.c_str()), 1;
        } else {
            return std::fprintf(stderr, "stream start: bad argument '%s'\n%s", args[i].c_str(), stream_usage), 2;
        }
    }

    stop_on_interrupt();
    headless::create_context();
    App app({});
    for (const auto& id : chosen) {
        const auto& list = app.settings().destinations;
        if (std::none_of(list.begin(), list.end(), [&](const show::Destination& d) { return d.id == id; })) {
            std::fprintf(stderr, "stream start: no destination %s\n", id.to_string().c_str());
            ImGui::DestroyContext();
            return 1;
        }
    }
    app.going_live_desk().take_show_destinations(chosen);
    StatusPrinter printer;
    auto frame = [&] {
        ImGui::GetIO().DeltaTime = 1.0f / 30.0f;
        ImGui::NewFrame();
        app.update();
        ImGui::Render();
        printer.print_new(app);
    };
    frame();
    app.obs_connection_desk().connect_obs();
    const auto connect_until = stream_clock::now() + stream_connect_limit;
    while (!interrupted() && !(app.obs_connection_desk().obs_view().connected_once && !app.obs_connection_desk().obs_view().connecting) &&
           stream_clock::now() < connect_until) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(33));
    }
    bool went_active = false;
    if (!app.obs_connection_desk().obs_view().connected_once) {
        std::fprintf(stderr, "stream start: OBS didn't connect\n");
    } else {
        app.going_live_desk().start_stream();
        bool active = false;
        std::optional<stream_clock::time_point> stop_at;
        std::optional<std::uint64_t> returns_at_end;
        auto until = stream_clock::now() + std::chrono::seconds(seconds) + stream_wind_down_limit;
        while (!interrupted() && stream_clock::now() < until) {
            frame();
            const auto& live = app.going_live_desk().going_live();
            if (live.stream_active != active) {
                active = live.stream_active;
                std::printf("streaming=%d\n", active ? 1 : 0);
                std::fflush(stdout);
                if (active && !went_active) {
                    went_active = true;
                    stop_at = stream_clock::now() + std::chrono::seconds(seconds);
                }
                if (!active && went_active) returns_at_end = live.keys_taken_back;
            }
            if (stop_at && stream_clock::now() >= *stop_at) {
                stop_at.reset();
                app.going_live_desk().stop_stream();
            }
            // Over: the stream ended and OBS's service was read back without its key, or it never came up.
            if (returns_at_end && live.keys_taken_back > *returns_at_end) break;
            if (!went_active && !live.stream_requested_at && !live.stream_waits_for_keys) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(33));
        }
        // The last reports of the take-back.
        for (int i = 0; i < 10; ++i) frame();
    }
    std::puts("exit step");
    app.on_exit();
    printer.print_new(app);
    ImGui::DestroyContext();
    return went_active ? 0 : 1;
}

int run_stream(const std::vector<std::string>& args) {
    if (args.empty() || args[0] != "start") return std::fputs(stream_usage, stderr), 2;
    return stream_start(args);
}

DevCommand stream_command("stream",
                          "stream start [--destination ID]... [--seconds N]   Start Stream on Korvane's private OBS "
                          "to the given destinations, stopped N s (10) after it is active",
                          run_stream);

}  // namespace
