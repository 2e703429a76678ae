// obs take, obs stage, obs output: the TAKE, Preview staging and the one-shot output and audio
// commands of ObsHandle against a running OBS (its "Korvane A"/"Korvane B" scenes in studio
// mode), printing every UiEvent they send.
#include "obs_command.h"

#include "obs/obs_handle.h"
#include "obs/scene_names.h"
#include "obs/ui_event.h"
#include "show/source_kinds.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <charconv>
#include <cstdio>
#include <functional>
#include <thread>

namespace asio = boost::asio;
using Json = nlohmann::json;

namespace {

std::string describe(const obs::UiEvent& event) {
    using namespace obs::ui_event;
    std::string name = obs::ui_event_name(event);
    if (auto e = std::get_if<Status>(&event)) return name + ": " + e->text;
    if (auto e = std::get_if<Error>(&event)) return name + ": " + e->text;
    if (auto e = std::get_if<Log>(&event)) return name + ": " + e->text;
    if (auto e = std::get_if<RecordingStopped>(&event)) return name + ": " + e->path;
    if (auto e = std::get_if<RecordDirectory>(&event)) return name + ": " + e->folder;
    if (auto e = std::get_if<ReplayBufferStarted>(&event)) return name + ": " + std::to_string(e->max_time_sec) + " s";
    if (auto e = std::get_if<StreamService>(&event)) {
        return name + ": " + e->type + ", server " + e->server.value_or("-") + ", key " +
               (e->key && !e->key->empty() ? "(set)" : "(none)");
    }
    if (auto e = std::get_if<InputMuted>(&event)) return name + ": " + e->input + (e->muted ? " muted" : " unmuted");
    if (auto e = std::get_if<MediaStatus>(&event)) {
        return name + ": " + e->input + " state " + std::to_string(e->state) + " at " +
               std::to_string(e->cursor_ms.value_or(0)) + " ms";
    }
    if (auto e = std::get_if<OutputSettings>(&event)) {
        return name + ": mode " + e->mode.value_or("-") + ", video " + e->video_bitrate.value_or("-") + " kbps";
    }
    return name;
}

bool parse_ids(const std::string& text, std::vector<obs::ItemId>& out) {
    std::size_t start = 0;
    while (start < text.size()) {
        auto comma = text.find(',', start);
        auto piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        obs::ItemId id = 0;
        auto [p, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
        if (ec != std::errc{} || p != piece.data() + piece.size()) return false;
        out.push_back(id);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

// Connects, hands the client to a fresh ObsHandle with the program side OBS shows, runs
// `queue`, then prints events until the queued scene jobs have run and `linger` has passed.
int with_handle(const ObsDevOptions& o, const std::function<void(obs::ObsHandle&)>& queue,
                std::chrono::milliseconds linger) {
    asio::thread_pool pool(2);
    auto client = connect_for_dev(pool, o.connect);
    if (!client) return 1;
    auto [handle, channel] = obs::ObsHandle::create();
    auto program = asio::co_spawn(pool, client->call("GetCurrentProgramScene"), asio::use_future).get();
    bool program_is_b = program && program->value("currentProgramSceneName", "") == obs::scene_b;
    handle->program_is_b_cell()->set(program_is_b);
    handle->client_slot()->set(client);
    std::printf("Program is %s\n", obs::show_scene(program_is_b).c_str());
    queue(*handle);
    auto sender = handle->events();
    handle->queue_scene_job({[sender]() -> asio::awaitable<void> {
        sender.send(obs::ui_event::Log{"(scene jobs done)"});
        co_return;
    }});
    bool settled = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(70);
    std::optional<std::chrono::steady_clock::time_point> stop_at;
    while (std::chrono::steady_clock::now() < deadline && (!stop_at || std::chrono::steady_clock::now() < *stop_at)) {
        for (auto& event : channel->drain()) {
            if (auto* log = std::get_if<obs::ui_event::Log>(&event); log && log->text == "(scene jobs done)") {
                settled = true;
                stop_at = std::chrono::steady_clock::now() + linger;
                continue;
            }
            std::printf("%s\n", describe(event).c_str());
            std::fflush(stdout);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::printf("Program is now %s\n", obs::show_scene(handle->program_is_b()).c_str());
    return settled ? 0 : 1;
}

ObsSubcommand take_command(
    "take",
    "obs take [--show IDS] [--hide IDS] [--order IDS] [--after-show IDS] [--after-hide IDS] [--after-order IDS]\n"
    "                              TAKE: the plan for Preview, transition, the plan for the new Preview (IDS: 1,2,3)",
    [](const ObsDevOptions& o) -> int {
        obs::ScenePlan presync, after;
        const auto& args = o.rest;
        for (std::size_t i = 0; i < args.size(); ++i) {
            std::vector<obs::ItemId>* target = nullptr;
            if (args[i] == "--show") target = &presync.show;
            else if (args[i] == "--hide") target = &presync.hide;
            else if (args[i] == "--order") target = &presync.order;
            else if (args[i] == "--after-show") target = &after.show;
            else if (args[i] == "--after-hide") target = &after.hide;
            else if (args[i] == "--after-order") target = &after.order;
            if (!target || i + 1 >= args.size() || !parse_ids(args[++i], *target)) {
                std::fprintf(stderr, "usage: korvane-dev obs take [--show IDS] [--hide IDS] [--order IDS] [--after-...]\n");
                return 2;
            }
        }
        return with_handle(o, [&](obs::ObsHandle& h) { h.take(presync, after, std::nullopt, std::nullopt); },
                           std::chrono::milliseconds(0));
    });

ObsSubcommand stage_command(
    "stage",
    "obs stage ITEM [--extra ID] [--previous ID] [--previous-extra ID] [--order IDS] [--restart INPUT [SECONDS]]\n"
    "      obs stage --restack-program IDS --restack-preview IDS   stage a shot's items into Preview, or restack",
    [](const ObsDevOptions& o) -> int {
        const auto& args = o.rest;
        std::optional<obs::ItemId> item, extra, previous, previous_extra;
        std::vector<obs::ItemId> order, program_order, preview_order;
        std::optional<obs::MediaRestart> restart;
        bool restack = false;
        auto one_id = [](const std::string& text, std::optional<obs::ItemId>& out) {
            std::vector<obs::ItemId> ids;
            if (!parse_ids(text, ids) || ids.size() != 1) return false;
            out = ids[0];
            return true;
        };
        for (std::size_t i = 0; i < args.size(); ++i) {
            bool has = i + 1 < args.size();
            bool ok = true;
            if (args[i] == "--extra" && has) ok = one_id(args[++i], extra);
            else if (args[i] == "--previous" && has) ok = one_id(args[++i], previous);
            else if (args[i] == "--previous-extra" && has) ok = one_id(args[++i], previous_extra);
            else if (args[i] == "--order" && has) ok = parse_ids(args[++i], order);
            else if (args[i] == "--restack-program" && has) ok = parse_ids(args[++i], program_order), restack = true;
            else if (args[i] == "--restack-preview" && has) ok = parse_ids(args[++i], preview_order), restack = true;
            else if (args[i] == "--restart" && has) {
                restart = obs::MediaRestart{args[++i], 0};
                if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) restart->start_seconds = std::stof(args[++i]);
            } else if (!item) ok = one_id(args[i], item);
            else ok = false;
            if (!ok) {
                std::fprintf(stderr, "korvane-dev obs stage: bad argument '%s'\n", args[i].c_str());
                return 2;
            }
        }
        if (!item && !restack) {
            std::fprintf(stderr, "usage: korvane-dev obs stage ITEM [...] | --restack-program IDS --restack-preview IDS\n");
            return 2;
        }
        return with_handle(o, [&](obs::ObsHandle& h) {
            if (restack) h.restack_scene(h.program_is_b(), program_order, !h.program_is_b(), preview_order);
            if (item) h.stage_preview(*item, extra, previous, previous_extra, order, restart);
        }, std::chrono::milliseconds(0));
    });

ObsSubcommand output_command(
    "output",
    "obs output COMMAND [ARGS]    one-shot commands: start-stream, stop-stream, stream-to SERVER (key from env\n"
    "                              KORVANE_STREAM_KEY), take-key-back, start-record, stop-record, record-dir FOLDER,\n"
    "                              start-replay, stop-replay, save-replay, bitrate KBPS, output-settings, transition NAME,\n"
    "                              duration MS, volume INPUT GAIN, mute INPUT on|off, monitor INPUT off|monitor|both,\n"
    "                              pause INPUT, restart INPUT, seek INPUT SECONDS, mutes INPUT..., media INPUT...",
    [](const ObsDevOptions& o) -> int {
        const auto& a = o.rest;
        auto need = [&](std::size_t n) { return a.size() >= n + 1; };
        if (a.empty()) {
            std::fprintf(stderr, "usage: korvane-dev obs output COMMAND [ARGS] (korvane-dev obs help)\n");
            return 2;
        }
        const std::string& c = a[0];
        std::vector<std::string> rest(a.begin() + 1, a.end());
        std::function<void(obs::ObsHandle&)> run;
        auto linger = std::chrono::milliseconds(1500);
        if (c == "start-stream") run = [](obs::ObsHandle& h) { h.start_streaming(); };
        else if (c == "stop-stream") run = [](obs::ObsHandle& h) { h.stop_streaming(); };
        else if (c == "stream-to" && need(1)) {
            const char* key = std::getenv("KORVANE_STREAM_KEY");
            if (!key) {
                std::fprintf(stderr, "korvane-dev obs output stream-to: set KORVANE_STREAM_KEY\n");
                return 2;
            }
            // The hand-over's task takes the key back when the stream ends: stay until then.
            run = [server = a[1], k = std::string(key)](obs::ObsHandle& h) { h.set_stream_destination(server, k); };
            linger = std::chrono::seconds(60);
        } else if (c == "take-key-back") run = [](obs::ObsHandle& h) { h.restore_stream_service(); };
        else if (c == "start-record") run = [](obs::ObsHandle& h) { h.start_recording(); };
        else if (c == "stop-record") run = [](obs::ObsHandle& h) { h.stop_recording(); };
        else if (c == "record-dir" && need(1)) run = [f = a[1]](obs::ObsHandle& h) { h.set_record_directory(f); };
        else if (c == "start-replay") run = [](obs::ObsHandle& h) { h.start_replay_buffer(); };
        else if (c == "stop-replay") run = [](obs::ObsHandle& h) { h.stop_replay_buffer(); };
        else if (c == "save-replay") run = [](obs::ObsHandle& h) { h.save_replay(); };
        else if (c == "bitrate" && need(1)) run = [k = static_cast<std::uint32_t>(std::stoul(a[1]))](obs::ObsHandle& h) { h.set_stream_bitrate(k); };
        else if (c == "output-settings") run = [](obs::ObsHandle& h) { h.refresh_output_settings(); };
        else if (c == "transition" && need(1)) run = [n = a[1]](obs::ObsHandle& h) { h.set_transition(n); };
        else if (c == "duration" && need(1)) run = [ms = std::stoull(a[1])](obs::ObsHandle& h) { h.queue_transition_duration(static_cast<std::int64_t>(ms)); };
        else if (c == "volume" && need(2)) run = [i = a[1], g = std::stof(a[2])](obs::ObsHandle& h) { h.set_volume(i, g); };
        else if (c == "mute" && need(2)) run = [i = a[1], m = a[2] == "on"](obs::ObsHandle& h) { h.set_muted(i, m); };
        else if (c == "monitor" && need(2)) {
            auto m = a[2] == "both" ? show::AudioMonitor::MonitorAndOutput
                     : a[2] == "monitor" ? show::AudioMonitor::MonitorOnly : show::AudioMonitor::Off;
            run = [i = a[1], m](obs::ObsHandle& h) { h.set_audio_monitor(i, m); };
        } else if (c == "pause" && need(1)) run = [i = a[1]](obs::ObsHandle& h) { h.pause_media(i); };
        else if (c == "restart" && need(1)) run = [i = a[1]](obs::ObsHandle& h) { h.restart_media(i); };
        else if (c == "seek" && need(2)) run = [i = a[1], s = std::stof(a[2])](obs::ObsHandle& h) { h.seek_media({{i, s, false}}); };
        else if (c == "mutes" && need(1)) run = [rest](obs::ObsHandle& h) { h.poll_input_mutes(rest); };
        else if (c == "media" && need(1)) run = [rest](obs::ObsHandle& h) { h.poll_media_status(rest); };
        if (!run) {
            std::fprintf(stderr, "korvane-dev obs output: unknown command or missing argument '%s'\n", c.c_str());
            return 2;
        }
        return with_handle(o, run, linger);
    });

}  // namespace
