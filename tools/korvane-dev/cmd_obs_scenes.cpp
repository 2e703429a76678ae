// obs show-window: "🖥 Show OBS" as the window does it while not connected: Korvane's OBS brought
// forward and the companion plugin asked, over a connection of its own, to show OBS's main window.
// obs fix-scenes [--program A|B]: Fix Scenes against a running OBS. The program side is the show
// scene OBS has on Program (else "Korvane A") unless given.
// obs portrait A|B PLAN.json: builds that side's portrait scene from a plan file, as the App's
// portrait refresh does, then prints the retry flag and each item OBS placed. The plan is a list
// of {"source", "image_file"?, "page_file"?, "frame_rect": [x, y, w, h], "visible_part": [l, t, r, b]}.
#include "obs_command.h"
#include "obsws/client.h"

#include "obs/main_window_request.h"
#include "input_file.h"
#include "obs/obs_handle.h"
#include "obs/portrait_scenes.h"
#include "obs/scene_assignment.h"
#include "private_obs/scene_names.h"
#include "private_obs/process.h"
#include "private_obs/watchdog.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <thread>

namespace asio = boost::asio;

namespace {

// Each subcommand here checks its arguments before it touches OBS, then does one job and turns the
// result into an exit code: 2 for wrong usage, 1 for failure, 0 for success. Fix-scenes and
// portrait run coroutines on a thread pool of their own with a client from connect_for_dev, and
// block on the futures. Fix-scenes then lends that client to a fresh ObsHandle and learns the end
// from its event channel, while portrait gets its result straight from the coroutine. In both,
// side A is false and side B is true.
ObsSubcommand show_window_command(
    "show-window", "obs show-window             bring Korvane's OBS forward and have the plugin show its main window",
    [](const ObsDevOptions& o) {
        if (!o.rest.empty()) return std::fputs("usage: korvane-dev obs show-window\n", stderr), 2;
        private_obs::show_obs();
        // Whether OBS came forward is judged by asking for a running process afterwards. The
        // answer only changes the text: the request to the plugin goes out in both cases.
        std::puts(private_obs::running_pid() ? "brought forward" : "Korvane's OBS isn't running");
        // The first call makes the request function and the second runs it. It gets the port and
        // password, but not o.connect.host.
        auto reply = obs::one_off_main_window_request()(o.connect.port, o.connect.password);
        // Joins two kinds of failure, no reply at all and a reply that reports a failure, so that
        // one message below serves both.
        auto outcome = reply ? private_obs::main_window_reply_outcome(*reply) : korvane::Result<void>(std::unexpected(reply.error()));
        if (!outcome) {
            std::printf("main window not shown by the plugin (%s)\n", outcome.error().c_str());
            return 1;
        }
        std::puts("main window shown by the plugin");
        return 0;
    });

ObsSubcommand fix_scenes_command(
    "fix-scenes", "obs fix-scenes [--program A|B]  make missing show scenes again and put Program/Preview back",
    [](const ObsDevOptions& o) {
        // Stays empty when --program isn't given, which is the sign to ask OBS further down.
        std::optional<bool> program_is_b;
        if (o.rest.size() == 2 && o.rest[0] == "--program" && (o.rest[1] == "A" || o.rest[1] == "B"))
            program_is_b = o.rest[1] == "B";
        else if (!o.rest.empty())
            return std::fputs("usage: korvane-dev obs fix-scenes [--program A|B]\n", stderr), 2;
        // Declared before the client and the handle so that it is destroyed after them; the
        // client's work runs on its threads.
        asio::thread_pool pool(2);
        auto client = connect_for_dev(pool, o.connect);
        if (!client) return 1;
        if (!program_is_b) {
            auto now = asio::co_spawn(pool, obs::read_scene_assignment(*client), asio::use_future).get();
            // Side B is chosen only when the read succeeded and Program shows exactly that scene.
            // A failed read, or some other scene on Program, gives side A.
            program_is_b = now && now->program == obs::scene_b;
        }
        auto [handle, channel] = obs::ObsHandle::create();
        // This handle never goes through obs::connect, so its client and program side are put in
        // by hand, both before fix_scenes() is called.
        handle->client_slot()->set(client);
        handle->program_is_b_cell()->set(*program_is_b);
        std::printf("program side: %s\n", obs::show_scene(*program_is_b).c_str());
        handle->fix_scenes();
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            for (auto& event : channel->drain()) {
                if (auto log = std::get_if<obs::ui_event::Log>(&event)) std::printf("%s\n", log->text.c_str());
                // The first Status is taken as the end of the job and the first Error as its
                // failure; Log lines are printed on the way and don't end the wait.
                if (auto status = std::get_if<obs::ui_event::Status>(&event)) {
                    std::printf("%s\n", status->text.c_str());
                    return 0;
                }
                if (auto error = std::get_if<obs::ui_event::Error>(&event)) {
                    std::printf("OBS error: %s\n", error->text.c_str());
                    return 1;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::puts("Fix Scenes didn't finish within 30 s");
        return 1;
    });

using PlanJson = nlohmann::json;

// Stops at the first item that doesn't fit and returns only the reason, so a caller never gets
// part of a plan. An empty list is accepted and gives an empty plan.
korvane::Result<obs::PortraitPlan> read_plan(const std::string& text) {
    auto fail = [](std::string why) { return korvane::Result<obs::PortraitPlan>(std::unexpected(std::move(why))); };
    PlanJson parsed = PlanJson::parse(text, nullptr, false);
    // Parsing is told not to throw: malformed text yields a discarded value, which isn't an array,
    // and so ends in this same message.
    if (!parsed.is_array()) return fail("a plan is a JSON list of items");
    obs::PortraitPlan plan;
    for (const auto& item : parsed) {
        // The order of the tests matters: contains() must come before the lookup, since reading a
        // missing key from a const JSON object is undefined.
        if (!item.is_object() || !item.contains("source") || !item["source"].is_string())
            return fail("every item needs a \"source\" text");
        obs::PortraitPlanItem entry;
        entry.source = item["source"];
        for (const char* key : {"image_file", "page_file"})
            if (item.contains(key)) {
                if (!item[key].is_string()) return fail(std::string("\"") + key + "\" must be a text");
                (std::string(key) == "image_file" ? entry.image_file : entry.page_file) = item[key].get<std::string>();
            }
        // Each key is paired with a pointer into entry, so one loop fills both arrays. A key that
        // is absent leaves the entry's default, and the pointers are done with before entry is
        // moved into the plan.
        for (auto [key, out] : {std::pair{"frame_rect", &entry.frame_rect}, std::pair{"visible_part", &entry.visible_part}}) {
            if (!item.contains(key)) continue;
            const auto& four = item[key];
            if (!four.is_array() || four.size() != 4) return fail(std::string("\"") + key + "\" must be four numbers");
            // Whole numbers and fractions both pass and are stored as float in the order given:
            // [0, 0, 540, 960] fills elements 0 to 3 with just those values. A null or a text is
            // refused.
            for (std::size_t i = 0; i < 4; ++i) {
                if (!four[i].is_number()) return fail(std::string("\"") + key + "\" must be four numbers");
                (*out)[i] = four[i].get<float>();
            }
        }
        plan.push_back(std::move(entry));
    }
    return plan;
}

// The client is held by reference, so the caller must keep it alive until the coroutine ends, as
// portrait_command does by waiting on the future. The scene name is a copy of its own. If OBS
// can't list the scene, nothing is printed.
asio::awaitable<void> print_portrait_items(obsws::Client& client, std::string scene) {
    PlanJson ask = {{"sceneName", scene}};
    auto listed = co_await client.call("GetSceneItemList", std::move(ask));
    if (!listed) co_return;
    for (const auto& item : listed->value("sceneItems", PlanJson::array())) {
        // An item without the flag counts as disabled and is skipped.
        if (!item.value("sceneItemEnabled", false)) continue;
        // value() returns a temporary here; binding it to a const reference keeps it alive for the
        // rest of the loop body.
        const auto& t = item.value("sceneItemTransform", PlanJson::object());
        // A stretched item fills its bounds; any other is its cropped source at its scale.
        const bool bounded = t.value("boundsType", std::string("OBS_BOUNDS_NONE")) != "OBS_BOUNDS_NONE";
        // An item stretched into bounds of 540 by 960 prints w=540.0 h=960.0, whatever its own
        // width and height say.
        std::printf("  %s: x=%.1f y=%.1f w=%.1f h=%.1f crop=%d,%d,%d,%d\n", item.value("sourceName", "").c_str(),
                    t.value("positionX", 0.0), t.value("positionY", 0.0),
                    bounded ? t.value("boundsWidth", 0.0) : t.value("width", 0.0),
                    bounded ? t.value("boundsHeight", 0.0) : t.value("height", 0.0), t.value("cropLeft", 0),
                    t.value("cropTop", 0), t.value("cropRight", 0), t.value("cropBottom", 0));
    }
}

ObsSubcommand portrait_command(
    "portrait", "obs portrait A|B PLAN.json    build that side's portrait scene from a plan and print its items",
    [](const ObsDevOptions& o) {
        if (o.rest.size() != 2 || (o.rest[0] != "A" && o.rest[0] != "B"))
            return std::fputs("usage: korvane-dev obs portrait A|B PLAN.json\n", stderr), 2;
        auto text = read_input_text(o.rest[1]);
        if (!text) return std::fprintf(stderr, "%s\n", text.error().c_str()), 1;
        auto plan = read_plan(*text);
        if (!plan) return std::fprintf(stderr, "%s: %s\n", o.rest[1].c_str(), plan.error().c_str()), 1;
        const bool side = o.rest[0] == "B";
        asio::thread_pool pool(2);
        auto client = connect_for_dev(pool, o.connect);
        if (!client) return 1;
        // The plan and the client are locals of this lambda; get() holds it here until the build
        // is over, so both outlive the coroutine.
        auto built = asio::co_spawn(pool, obs::build_portrait_scenes(*client, *plan, side), asio::use_future).get();
        if (!built) {
            std::printf("portrait %s: OBS error: %s\n", o.rest[0].c_str(), built.error().text().c_str());
            return 1;
        }
        // A retry flag of true is not a failure: the items are still listed and the exit code is
        // 0.
        std::printf("portrait %s: retry=%s\n", o.rest[0].c_str(), *built ? "true" : "false");
        asio::co_spawn(pool, print_portrait_items(*client, obs::portrait_scene(side)), asio::use_future).get();
        return 0;
    });

}  // namespace
