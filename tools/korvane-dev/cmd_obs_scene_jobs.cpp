// Scene jobs of the OBS layer run from the command line on a handle of their own, printing what
// they report:
// obs scene-still A|B [--expect SHOT=ITEM]... [--out FILE]: a still of a show scene once the
// expected shots' items (SHOT is any name, ITEM its scene item there) have a size, or after
// 4 s; prints "still WxH loading=NAME,…" ("none" when all had one) or "still none".
// obs test-scenes CAPTION: builds (or refreshes) the destination test's two scenes naming
// CAPTION; prints per scene "built 11 sources", "refreshed title and label" or its failure.
// obs guest-fit INPUT WxH [--item A|B:ID]: gives a guest's browser source that page size and
// waits for the item to show it; prints "resized" or the log line of a size that never came.
#include "obs_command.h"

#include "obs/obs_handle.h"
#include "obs/scene_job.h"
#include "obs/scene_stills.h"
#include "obs/shots/guest_fit.h"
#include "obs/test_scenes.h"
#include "private_obs/input_kind_candidates.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <map>
#include <thread>

namespace asio = boost::asio;

namespace {

bool whole_number(std::string_view text, auto& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// Hands the handle's events to `seen` until `done` says so or 30 s pass; false on time-out.
bool pump_events(obs::UiEventChannel& channel, const std::function<void(obs::UiEvent&)>& seen,
                 const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        const bool finished = done();  // asked before the drain, so the job's last events are seen
        for (auto& event : channel.drain()) {
            if (auto error = std::get_if<obs::ui_event::Error>(&event)) std::printf("OBS error: %s\n", error->text.c_str());
            seen(event);
        }
        if (finished) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

ObsSubcommand scene_still_command(
    "scene-still",
    "obs scene-still A|B [--expect SHOT=ITEM]... [--out FILE]  a still of a show scene once its expected shots "
    "have a picture (at most 4 s)",
    [](const ObsDevOptions& o) {
        auto usage = [] { return std::fputs("usage: korvane-dev obs scene-still A|B [--expect SHOT=ITEM]... [--out FILE]\n", stderr), 2; };
        if (o.rest.empty() || (o.rest[0] != "A" && o.rest[0] != "B")) return usage();
        std::vector<obs::ExpectedShot> expected;
        std::map<obs::ShotId, std::string> names;
        std::optional<std::string> out;
        for (std::size_t i = 1; i < o.rest.size(); ++i) {
            if (o.rest[i] == "--expect" && i + 1 < o.rest.size()) {
                const std::string& entry = o.rest[++i];
                const auto eq = entry.find('=');
                obs::ExpectedShot shot;
                if (eq == std::string::npos || eq == 0 || !whole_number(std::string_view(entry).substr(eq + 1), shot.item))
                    return std::fprintf(stderr, "scene-still: --expect takes SHOT=ITEM, not '%s'\n", entry.c_str()), 1;
                shot.shot[0] = static_cast<std::uint8_t>(expected.size() + 1);  // a name's own id
                names[shot.shot] = entry.substr(0, eq);
                expected.push_back(shot);
            } else if (o.rest[i] == "--out" && i + 1 < o.rest.size()) {
                out = o.rest[++i];
            } else {
                return usage();
            }
        }
        asio::thread_pool pool(2);
        auto client = connect_for_dev(pool, o.connect);
        if (!client) return 1;
        auto [handle, channel] = obs::ObsHandle::create();
        handle->client_slot()->set(client);
        obs::capture_scene_frame(*handle, 1, o.rest[0] == "B", std::move(expected));
        std::optional<obs::ui_event::SceneFrame> frame;
        pump_events(
            *channel,
            [&](obs::UiEvent& event) {
                if (auto f = std::get_if<obs::ui_event::SceneFrame>(&event); f && f->request == 1) frame = std::move(*f);
            },
            [&] { return frame.has_value(); });
        if (!frame) return std::fputs("scene-still: no still within 30 s\n", stderr), 1;
        if (!frame->picture) return std::puts("still none"), 0;
        std::string loading;
        for (const auto& id : frame->missing) loading += (loading.empty() ? "" : ",") + names[id];
        std::printf("still %ux%u loading=%s\n", frame->picture->width, frame->picture->height,
                    loading.empty() ? "none" : loading.c_str());
        if (out) {
            std::ofstream file(*out, std::ios::binary);
            file.write(reinterpret_cast<const char*>(frame->picture->jpeg.data()),
                       static_cast<std::streamsize>(frame->picture->jpeg.size()));
            if (!file) return std::fprintf(stderr, "scene-still: couldn't write %s\n", out->c_str()), 1;
        }
        return 0;
    });

ObsSubcommand guest_fit_command(
    "guest-fit", "obs guest-fit INPUT WxH [--item A|B:ID]  give a guest's browser source a page size and wait for it",
    [](const ObsDevOptions& o) {
        auto usage = [] { return std::fputs("usage: korvane-dev obs guest-fit INPUT WxH [--item A|B:ID]\n", stderr), 2; };
        if (o.rest.size() != 2 && o.rest.size() != 4) return usage();
        const std::string& size = o.rest[1];
        const auto x = size.find('x');
        std::uint32_t width = 0, height = 0;
        if (x == std::string::npos || !whole_number(std::string_view(size).substr(0, x), width) ||
            !whole_number(std::string_view(size).substr(x + 1), height) || width == 0 || height == 0)
            return std::fprintf(stderr, "guest-fit: the size is WxH in pixels, not '%s'\n", size.c_str()), 1;
        std::uint8_t side = 2;
        obs::ItemId item = 0;
        if (o.rest.size() == 4) {
            const std::string& arg = o.rest[3];
            if (o.rest[2] != "--item") return usage();
            if (arg.size() < 3 || (arg[0] != 'A' && arg[0] != 'B') || arg[1] != ':' ||
                !whole_number(std::string_view(arg).substr(2), item))
                return std::fprintf(stderr, "guest-fit: --item takes A:ID or B:ID, not '%s'\n", arg.c_str()), 1;
            side = arg[0] == 'B' ? 1 : 0;
        }
        asio::thread_pool pool(2);
        auto client = connect_for_dev(pool, o.connect);
        if (!client) return 1;
        auto [handle, channel] = obs::ObsHandle::create();
        handle->client_slot()->set(client);
        obs::resize_guest_source(*handle, o.rest[0], width, height, side, item);
        // The queue runs jobs in order: a job after the resize tells when it is over.
        auto ended = std::make_shared<std::promise<void>>();
        handle->queue_scene_job({[ended]() -> asio::awaitable<void> {
            ended->set_value();
            co_return;
        }});
        bool logged = false;
        auto finished = ended->get_future();
        const bool over = pump_events(
            *channel,
            [&](obs::UiEvent& event) {
                if (auto log = std::get_if<obs::ui_event::Log>(&event)) {
                    std::printf("%s\n", log->text.c_str());
                    logged = true;
                }
            },
            [&] { return finished.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        if (!over) return std::fputs("guest-fit: the job didn't end within 30 s\n", stderr), 1;
        if (!logged) std::puts("resized");
        return 0;
    });

ObsSubcommand test_scenes_command(
    "test-scenes", "obs test-scenes CAPTION          build or refresh the destination test's two scenes",
    [](const ObsDevOptions& o) {
        if (o.rest.size() != 1) return std::fputs("usage: korvane-dev obs test-scenes CAPTION\n", stderr), 2;
        asio::thread_pool pool(2);
        auto client = connect_for_dev(pool, o.connect);
        if (!client) return 1;
        nlohmann::json ask = {{"unversioned", false}};
        auto listed = asio::co_spawn(pool, client->call("GetInputKindList", std::move(ask)), asio::use_future).get();
        std::vector<std::string> offered;
        if (listed)
            for (const auto& kind : listed->value("inputKinds", nlohmann::json::array()))
                if (kind.is_string()) offered.push_back(kind.get<std::string>());
        const auto kinds = obs::discover_input_kinds(offered);
        const auto text = kinds.find(obs::InputRole::Title), colour = kinds.find(obs::InputRole::SolidColour);
        if (text == kinds.end() || colour == kinds.end())
            return std::puts("The test card needs OBS's text and color sources."), 1;
        auto outcomes = asio::co_spawn(pool, obs::build_test_scene_pair(*client, o.rest[0], text->second, colour->second),
                                       asio::use_future)
                            .get();
        int code = 0;
        for (const auto& outcome : outcomes) {
            if (outcome.failure) {
                std::printf("%s\n", outcome.failure->c_str());
                code = 1;
            } else {
                std::printf("scene %s: %s\n", outcome.scene.c_str(),
                            outcome.refreshed ? "refreshed title and label" : "built 11 sources");
            }
        }
        return code;
    });

}  // namespace
