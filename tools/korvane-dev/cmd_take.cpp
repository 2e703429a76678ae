// obs take, obs stage, obs output: the TAKE, Preview staging and the one-shot output and audio
// commands of ObsHandle against a running OBS (its "Korvane A"/"Korvane B" scenes in studio
// mode), printing every UiEvent they send.
#include "event_text.h"
#include "obs/scene_job.h"
#include "obs/scene_plan.h"
#include "obs_command.h"
#include "obsws/client.h"

#include "obs/obs_handle.h"
#include "obs/ui_event.h"
#include "private_obs/scene_names.h"
#include "show_records/source_kinds.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <charconv>
#include <cstdio>
#include <functional>
#include <thread>

namespace asio = boost::asio;
using Json = nlohmann::json;

namespace {

// "1280x720" (or with ×).
bool parse_size(const std::string& text, std::uint32_t& width, std::uint32_t& height) {
    // For "1280x720" x is 4: the width is the first four characters and the height starts at 5.
    // The × sign takes more than one byte in UTF-8, so skip holds its length in bytes; stepping
    // over one byte would leave part of the sign in front of the height.
    auto x = text.find('x');
    std::size_t skip = 1;
    if (x == std::string::npos) x = text.find("×"), skip = std::string("×").size();
    if (x == std::string::npos) return false;
    // True when the piece is a number to its last character: "720p" fails on the end check, and an
    // empty piece, as in "1280x", fails in from_chars. A value over 32 bits is refused too.
    auto whole = [](std::string_view piece, std::uint32_t& out) {
        auto [p, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), out);
        return ec == std::errc{} && p == piece.data() + piece.size();
    };
    std::string_view all(text);
    // The width is written before the height is tried, so on false the outputs may be half filled;
    // the caller uses them on true.
    return whole(all.substr(0, x), width) && whole(all.substr(x + skip), height);
}

// "30" or "30000/1001".
bool parse_rate(const std::string& text, std::uint32_t& numerator, std::uint32_t& denominator) {
    auto slash = text.find('/');
    std::string_view all(text);
    auto whole = [](std::string_view piece, std::uint32_t& out) {
        auto [p, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), out);
        return ec == std::errc{} && p == piece.data() + piece.size();
    };
    // A plain rate is over 1: "30" gives 30/1, while "30000/1001" gives both numbers as written. A
    // missing number on either side of the slash is refused.
    denominator = 1;
    if (slash == std::string::npos) return whole(all, numerator);
    return whole(all.substr(0, slash), numerator) && whole(all.substr(slash + 1), denominator);
}

// Appends to out without clearing it, so an option given twice adds up: "--show 1 --show 2,3"
// gives 1, 2, 3. On false, ids read before the bad piece stay in out; the callers give up then.
bool parse_ids(const std::string& text, std::vector<obs::ItemId>& out) {
    std::size_t start = 0;
    // An empty text gives no ids and still succeeds. "1,,2" fails on its empty middle piece, but
    // "1,2," passes, since start reaches the end of the text after the last comma.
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
                std::chrono::milliseconds linger, bool show_program = true) {
    // The pool's threads run the client's coroutines while this thread blocks in get() below or
    // sleeps in the event loop. It is declared first so that it is destroyed after the client and
    // handle variables.
    asio::thread_pool pool(2);
    auto client = connect_for_dev(pool, o.connect);
    if (!client) return 1;
    // The two ends of one path: what the handle's jobs send as events comes out of
    // channel->drain() in the loop below.
    auto [handle, channel] = obs::ObsHandle::create();
    // The scene list names the Program scene too, and answers null where OBS has no scene at all (a
    // private OBS that no connection has set up yet): there the obs-websocket of OBS 29 ends OBS on
    // any request for the current scene, which every TAKE and staging sends.
    auto scenes = asio::co_spawn(pool, client->call("GetSceneList"), asio::use_future).get();
    // Null when the call failed, when the answer isn't an object and when OBS names no Program
    // scene. The check below refuses just the cases where OBS did answer.
    auto program = scenes && scenes->is_object() ? scenes->value("currentProgramSceneName", Json()) : Json();
    if (scenes && !program.is_string()) {
        std::fprintf(stderr, "OBS has no scene yet: let a connection set it up (korvane-dev private-obs quit, then korvane-dev obs connect).\n");
        return 1;
    }
    // A Program scene with a name other than scene_b counts as side A.
    bool program_is_b = program == obs::scene_b;
    // Set before queue() runs, because the handle works out Program and Preview from this side:
    // the stage command's restack reads program_is_b() as soon as it is called.
    handle->program_is_b_cell()->set(program_is_b);
    handle->client_slot()->set(client);
    if (show_program) std::printf("Program is %s\n", obs::show_scene(program_is_b).c_str());
    queue(*handle);
    auto sender = handle->events();
    // A marker queued behind the scene jobs that queue() added; its log line coming out of the
    // channel tells the loop that those have run. It has to be queued last, or the loop could stop
    // with jobs still waiting.
    handle->queue_scene_job({[sender]() -> asio::awaitable<void> {
        sender.send(obs::ui_event::Log{"(scene jobs done)"});
        co_return;
    }});
    bool settled = false;
    bool saw_video = false;
    // A limit on the whole wait, linger included. With a linger of 60 seconds, a marker that
    // arrives after 15 would set stop_at to 75, and the loop still ends at 70.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(70);
    std::optional<std::chrono::steady_clock::time_point> stop_at;
    while (std::chrono::steady_clock::now() < deadline && (!stop_at || std::chrono::steady_clock::now() < *stop_at)) {
        for (auto& event : channel->drain()) {
            // The marker is recognised by its text, which must match the one sent above, and is
            // not printed as an event.
            if (auto* log = std::get_if<obs::ui_event::Log>(&event); log && log->text == "(scene jobs done)") {
                settled = true;
                // Events in this batch behind the marker are still printed. With a linger of 0 the
                // loop then ends after one more short sleep, without another drain.
                stop_at = std::chrono::steady_clock::now() + linger;
                continue;
            }
            // Remembers that OBS reported its video settings, so that the canvas line at the end
            // is printed just for commands that led to such a report.
            saw_video = saw_video || std::holds_alternative<obs::ui_event::VideoSettings>(event);
            std::printf("%s\n", describe_event(event).c_str());
            std::fflush(stdout);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Asks the handle again instead of using program_is_b from above, since a TAKE swaps the
    // sides.
    if (show_program) std::printf("Program is now %s\n", obs::show_scene(handle->program_is_b()).c_str());
    if (saw_video) std::printf("Canvas is now %g×%g\n", handle->canvas_size().width, handle->canvas_size().height);
    // Success means that the marker came through in time. A failure reported by an event is
    // printed but doesn't change the exit code.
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
            // Points at the list the option fills, in the plan before the transition or the one
            // after it, so one parse below serves the six options. It stays null for an unknown
            // option.
            std::vector<obs::ItemId>* target = nullptr;
            if (args[i] == "--show") target = &presync.show;
            else if (args[i] == "--hide") target = &presync.hide;
            else if (args[i] == "--order") target = &presync.order;
            else if (args[i] == "--after-show") target = &after.show;
            else if (args[i] == "--after-hide") target = &after.hide;
            else if (args[i] == "--after-order") target = &after.order;
            // The order of the tests matters: an unknown option or a missing value stops the
            // condition before ++i and the dereference of target.
            if (!target || i + 1 >= args.size() || !parse_ids(args[++i], *target)) {
                std::fprintf(stderr, "usage: korvane-dev obs take [--show IDS] [--hide IDS] [--order IDS] [--after-...]\n");
                return 2;
            }
        }
        // The plans can be captured by reference because with_handle() calls the function before
        // it returns. No linger is asked for: the wait ends with the scene-job marker.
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
        // Takes exactly one id: parse_ids() alone would accept "5,6" and an empty text, which the
        // size check refuses.
        auto one_id = [](const std::string& text, std::optional<obs::ItemId>& out) {
            std::vector<obs::ItemId> ids;
            if (!parse_ids(text, ids) || ids.size() != 1) return false;
            out = ids[0];
            return true;
        };
        // An option without its value falls through to the last two branches: with no item yet it
        // is tried as an id and fails, otherwise it is refused outright. Both give the bad
        // argument message.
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
                // The argument after INPUT is taken as the seconds unless it begins with "--". "12
                // --restart Clip 5" stages item 12 with Clip from second 5, but in "--restart Clip
                // 12" the 12 is the start time and no item is set, so ITEM belongs in front.
                if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) restart->start_seconds = std::stof(args[++i]);
            } else if (!item) ok = one_id(args[i], item);
            else ok = false;
            if (!ok) {
                std::fprintf(stderr, "korvane-dev obs stage: bad argument '%s'\n", args[i].c_str());
                return 2;
            }
        }
        // A restack needs no item, and one of its two options is enough to ask for it; the order
        // not given is then passed on empty.
        if (!item && !restack) {
            std::fprintf(stderr, "usage: korvane-dev obs stage ITEM [...] | --restack-program IDS --restack-preview IDS\n");
            return 2;
        }
        return with_handle(o, [&](obs::ObsHandle& h) {
            // Program's side comes first and Preview's is its opposite. When a restack and an item
            // are both given, the restack is queued ahead of the staging.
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
    "                              pause INPUT, restart INPUT, seek INPUT SECONDS, mutes INPUT..., media INPUT...,\n"
    "                              video-settings, video CANVAS OUTPUT FPS [OUTPUT-NAME...] (e.g. video 1280x720\n"
    "                              1280x720 30 pausing the named outputs), monitoring-device [NAME ID]",
    [](const ObsDevOptions& o) -> int {
        const auto& a = o.rest;
        // a[0] is the command itself, so n arguments need n + 1 entries; "volume INPUT GAIN" is
        // need(2), three entries.
        auto need = [&](std::size_t n) { return a.size() >= n + 1; };
        if (a.empty()) {
            std::fprintf(stderr, "usage: korvane-dev obs output COMMAND [ARGS] (korvane-dev obs help)\n");
            return 2;
        }
        const std::string& c = a[0];
        std::vector<std::string> rest(a.begin() + 1, a.end());
        // Filled by the branch that matches and called later by with_handle(), once OBS is
        // connected. It stays empty for an unknown command and for a known one short of arguments,
        // which is what the test after the chain looks for.
        std::function<void(obs::ObsHandle&)> run;
        // Keeps the loop reading for 1.5 seconds after the marker, for events that arrive later
        // than the scene jobs' end. Branches that need longer raise it.
        auto linger = std::chrono::milliseconds(1500);
        if (c == "start-stream") run = [](obs::ObsHandle& h) { h.start_streaming(); };
        else if (c == "stop-stream") run = [](obs::ObsHandle& h) { h.stop_streaming(); };
        else if (c == "stream-to" && need(1)) {
            // Looked up before connecting, so a missing key ends the command without contacting
            // OBS. The text is copied into the function below, which runs after this variable is
            // gone.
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
            // A word other than "both" or "monitor" means Off, "off" being the usual one.
            auto m = a[2] == "both" ? show::AudioMonitor::MonitorAndOutput
                     : a[2] == "monitor" ? show::AudioMonitor::MonitorOnly : show::AudioMonitor::Off;
            run = [i = a[1], m](obs::ObsHandle& h) { h.set_audio_monitor(i, m); };
        } else if (c == "pause" && need(1)) run = [i = a[1]](obs::ObsHandle& h) { h.pause_media(i); };
        else if (c == "restart" && need(1)) run = [i = a[1]](obs::ObsHandle& h) { h.restart_media(i); };
        else if (c == "seek" && need(2)) run = [i = a[1], s = std::stof(a[2])](obs::ObsHandle& h) { h.seek_media({{i, s, false}}); };
        else if (c == "mutes" && need(1)) run = [rest](obs::ObsHandle& h) { h.poll_input_mutes(rest); };
        else if (c == "media" && need(1)) run = [rest](obs::ObsHandle& h) { h.poll_media_status(rest); };
        else if (c == "video-settings") run = [](obs::ObsHandle& h) { h.refresh_video_settings(); };
        else if (c == "video" && need(3)) {
            // In "video 1280x720 1280x720 30" these become 1280, 720, 1280, 720, 30 and 1. A size
            // or rate that doesn't parse ends the command before it connects.
            std::uint32_t base_w = 0, base_h = 0, out_w = 0, out_h = 0, num = 0, den = 0;
            if (!parse_size(a[1], base_w, base_h) || !parse_size(a[2], out_w, out_h) || !parse_rate(a[3], num, den)) {
                std::fprintf(stderr, "usage: korvane-dev obs output video CANVAS OUTPUT FPS [OUTPUT-NAME...] "
                                     "(sizes as 1920x1080, FPS as 30 or 30000/1001)\n");
                return 2;
            }
            // The first four entries are the command, canvas, output size and rate. need(3)
            // guarantees they exist, so the range is valid, and empty when no outputs are named.
            std::vector<std::string> pause(a.begin() + 4, a.end());
            // Captures by value, because these variables belong to this branch and are gone when
            // with_handle() calls the function.
            run = [=](obs::ObsHandle& h) { h.set_video_settings(pause, base_w, base_h, out_w, out_h, num, den); };
            linger = std::chrono::seconds(3);
        } else if (c == "monitoring-device" && (a.size() == 1 || a.size() == 3)) {
            // Stays empty when the command has no arguments. A name without an id makes two
            // entries, which the branch's condition refuses, so it ends as a missing argument.
            std::optional<obs::ui_event::MonitoringDevice> device;
            if (a.size() == 3) device = obs::ui_event::MonitoringDevice{a[1], a[2]};
            run = [device](obs::ObsHandle& h) { h.set_monitoring_device(device); };
        }
        if (!run) {
            std::fprintf(stderr, "korvane-dev obs output: unknown command or missing argument '%s'\n", c.c_str());
            return 2;
        }
        // The last argument turns off the two Program lines, as these commands don't work on the
        // scenes; the canvas line still appears after a video settings event.
        return with_handle(o, run, linger, false);
    });

}  // namespace
