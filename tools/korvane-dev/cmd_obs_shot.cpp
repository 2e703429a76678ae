// obs shot create|update|remove FILE: a shot read from a ShotSpec JSON file, realised in the
// running OBS through the real shot operations, after the real connection task has connected
// (launching Korvane's OBS when it isn't running) and set the session up. The shot's id comes
// from the file's path, so the same file names the same shot from one run to the next.
#include "event_text.h"
#include "obs/obs_runtime.h"
#include "obs_command.h"
#include "obsws/client.h"

#include "show_records/live/layers.h"
#include "app/show/obs_shot_form.h"
#include "input_file.h"
#include "json/json.h"
#include "obs/connection_task.h"
#include "obs/obs_handle.h"
#include "obs/private_obs_local.h"
#include "obs/shots/reconcile.h"
#include "obs/shots/shot_jobs.h"
#include "obs/shots/shot_updates.h"
#include "private_obs/installed.h"
#include "show_records/shot_record.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

namespace asio = boost::asio;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The same id for the same file path.
app::ShotId id_of_path(const fs::path& file) {
    app::ShotId id;
    // Made absolute and normalised, so a.json and ./a.json in one folder give the same id. Links
    // aren't resolved, and moving the file gives another id.
    auto text = fs::absolute(file).lexically_normal().string();
    auto first = std::hash<std::string>{}(text);
    // The added character makes a second, different hash for the other half of the id.
    auto second = std::hash<std::string>{}(text + "#");
    for (int i = 0; i < 8; ++i) {
        // Lowest byte first: a first hash of 0x1122334455667788 puts 0x88 in byte 0 and 0x11 in
        // byte 7. The second hash fills bytes 8 to 15 in the same way.
        id.bytes[i] = static_cast<std::uint8_t>(first >> (8 * i));
        id.bytes[8 + i] = static_cast<std::uint8_t>(second >> (8 * i));
    }
    return id;
}

// Prints the reason for each failure itself, so a caller that gets nullopt only has to stop.
std::optional<app::Shot> read_shot(const fs::path& file) {
    auto text = read_input_text(file);
    if (!text) {
        std::fprintf(stderr, "obs shot: %s\n", text.error().c_str());
        return std::nullopt;
    }
    // The file gives what differs from a new shot's settings.
    auto given = json::parse(*text);
    // Catches text that isn't JSON as well as JSON of another type. A merge patch that isn't an
    // object would replace the defaults as a whole instead of adding to them.
    if (!given || !given->is_object()) {
        std::fprintf(stderr, "obs shot: %s: %s\n", file.c_str(), given ? "not a JSON object" : given.error().c_str());
        return std::nullopt;
    }
    // Starts from a default ShotSpec in JSON form and lays the file over it: given keys replace
    // the defaults, nested objects are merged, lists are replaced whole, and a null removes its
    // key.
    auto whole = json::to_value(show::ShotSpec{});
    whole.merge_patch(*given);
    auto spec = json::from_value<show::ShotSpec>(whole);
    if (!spec) {
        std::fprintf(stderr, "obs shot: %s: %s\n", file.c_str(), spec.error().c_str());
        return std::nullopt;
    }
    auto shot = spec->to_shot(fs::absolute(file).parent_path());
    shot.id = id_of_path(file);
    // Comes after the id is set, so the names are refreshed on the shot as it will be used. The
    // later steps find the shot's inputs in OBS by these names.
    shot.refresh_input_names();
    return shot;
}

// Drops the meter and audio level events and flushes after each line, so progress can be followed
// through a pipe.
void print_shot_event(const obs::UiEvent& event) {
    if (std::holds_alternative<obs::ui_event::InputMeters>(event) ||
        std::holds_alternative<obs::ui_event::PluginAudioLevels>(event))
        return;
    std::string line = describe_event(event);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Prints events until `done` says the awaited one came; false when time ran out or the
// connection ended first.
bool pump(obs::UiEventChannel& channel, std::chrono::seconds limit, const std::function<bool(const obs::UiEvent&)>& done) {
    auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        for (auto& event : channel.drain()) {
            print_shot_event(event);
            // Asked before the check for a lost connection, so the caller's test gets to see that
            // event too, and its side effects on captured flags happen first.
            if (done(event)) return true;
            if (std::holds_alternative<obs::ui_event::Disconnected>(event) ||
                std::holds_alternative<obs::ui_event::ConnectionLost>(event))
                return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Reached only when time runs out. A lost connection returns above without this message, its
    // own event having been printed already.
    std::fprintf(stderr, "obs shot: no answer within %lld s\n", static_cast<long long>(limit.count()));
    return false;
}

// The first item of the input in each show scene.
std::pair<std::optional<obs::ItemId>, std::optional<obs::ItemId>> items_in_obs(obs::ObsHandle& handle,
                                                                               const std::string& input) {
    // The client is used without a test, so call this only after Connected has come. It must also
    // run outside the handle's runtime, because get() blocks until the coroutine there is over.
    auto client = handle.client();
    auto found = asio::co_spawn(handle.runtime().executor(), obs::items_of_input_in_show_scenes(*client, input),
                                asio::use_future)
                     .get();
    std::pair<std::optional<obs::ItemId>, std::optional<obs::ItemId>> items;
    // A failed query looks the same to the caller as an input that is in neither scene: both ids
    // are empty.
    if (!found) return items;
    for (const auto& item : *found) {
        auto& slot = item.side_b ? items.second : items.first;
        // Only the first item per side is kept: B:4, A:7, B:9 in that order give 7 for A and 4 for
        // B.
        if (!slot) slot = item.id;
    }
    return items;
}

// True for an Error whose text begins with the prefix; rfind from position 0 can match nowhere
// else. The waits below rely on these wordings, so an error text that changes would leave them
// waiting until their limit.
bool is_event(const obs::UiEvent& event, const std::string& error_prefix) {
    auto e = std::get_if<obs::ui_event::Error>(&event);
    return e && e->text.rfind(error_prefix, 0) == 0;
}

ObsSubcommand shot_command(
    "shot",
    "obs shot create|update|remove FILE [--obs PATH]  realise a shot (a ShotSpec JSON object; missing fields "
    "as a new shot has them) in OBS, push its settings again, or remove it",
    [](const ObsDevOptions& o) -> int {
        std::optional<std::string> system_obs;
        std::vector<std::string> args;
        for (size_t i = 0; i < o.rest.size(); ++i) {
            // --obs and its value may stand anywhere; what remains must be exactly the action and
            // the file.
            if (o.rest[i] == "--obs" && i + 1 < o.rest.size()) system_obs = o.rest[++i];
            else args.push_back(o.rest[i]);
        }
        if (args.size() != 2 || (args[0] != "create" && args[0] != "update" && args[0] != "remove")) {
            std::fprintf(stderr, "usage: korvane-dev obs shot create|update|remove FILE [--obs PATH]\n");
            return 2;
        }
        // Read before connecting, so a bad file ends the run without launching OBS.
        auto shot = read_shot(args[1]);
        if (!shot) return 1;
        std::printf("shot %s: input \"%s\"\n", shot->id.to_string().c_str(), shot->input_name.c_str());

        auto [handle, channel] = obs::ObsHandle::create();
        // The connection sweeps away shot inputs that no shot of the show names: this shot is the show.
        obs::ConnectRequest request{o.connect.host, o.connect.port, o.connect.password,
                                    {shot->input_name, shot->background_input_name}};
        obs::connect(*handle, request, obs::private_obs_local(private_obs::system_obs_path(system_obs)));
        // The wait includes the launch of OBS. The steps below need the connected client, so a
        // failure here ends the run.
        if (!pump(*channel, std::chrono::seconds(120),
                  [](const obs::UiEvent& e) { return std::holds_alternative<obs::ui_event::Connected>(e); }))
            return 1;

        auto ready = app::to_obs_shot(*shot);
        const auto id = ready.id;
        if (args[0] == "create") {
            obs::create_shot(*handle, ready);
            bool created = false;
            // The return value isn't used, because the wait also ends on a refusal or an error.
            // Only the created flag, set for this very shot id, tells success.
            pump(*channel, std::chrono::seconds(90), [&](const obs::UiEvent& e) {
                if (auto c = std::get_if<obs::ui_event::ShotCreated>(&e); c && c->shot == id) created = true;
                const auto refused = std::get_if<obs::ui_event::ShotRefused>(&e);
                return created || (refused && refused->shot == id) || is_event(e, "create shot") ||
                       is_event(e, "This OBS");
            });
            // The build's warnings follow its ShotCreated.
            auto until = Clock::now() + std::chrono::seconds(1);
            while (created && Clock::now() < until) {
                for (auto& event : channel->drain()) print_shot_event(event);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            return created ? 0 : 1;
        }

        // A created shot has no items yet, but update and remove work on those already in OBS.
        // This process knows none from an earlier run, so it looks them up by input name.
        std::tie(ready.item_a, ready.item_b) = items_in_obs(*handle, ready.input_name);
        bool second = shot->has_second_input();
        if (second)
            std::tie(ready.second_item_a, ready.second_item_b) = items_in_obs(*handle, ready.second_input_name);
        if (args[0] == "update") {
            // The item ids found above have to be in ready before this call. As with create, the
            // flag and not the end of the wait decides the exit code.
            obs::update_shot_sources_both(*handle, ready);
            bool updated = false;
            pump(*channel, std::chrono::seconds(60), [&](const obs::UiEvent& e) {
                if (auto u = std::get_if<obs::ui_event::ShotUpdated>(&e); u && u->shot == id) updated = true;
                return updated || is_event(e, "update shot") || is_event(e, "Not connected");
            });
            return updated ? 0 : 1;
        }

        auto client = handle->client();
        int status = 0;
        // One pass for the main input and one for the second, each with its items in scenes A and
        // B.
        for (auto [input, a, b] : {std::tuple{ready.input_name, ready.item_a, ready.item_b},
                                   std::tuple{ready.second_input_name, ready.second_item_a, ready.second_item_b}}) {
            // Skips a name that is empty, and the second input when the shot doesn't use one; in
            // that case its items weren't looked up either.
            if (input.empty() || (input == ready.second_input_name && !second)) continue;
            auto gone = asio::co_spawn(handle->runtime().executor(), obs::remove_input_with_items(*client, input, a, b),
                                       asio::use_future)
                            .get();
            if (gone) {
                std::printf("removed \"%s\"\n", input.c_str());
            } else {
                std::fprintf(stderr, "remove \"%s\": %s\n", input.c_str(), gone.error().text().c_str());
                // Remembered rather than returned, so a failure on the main input doesn't keep the
                // second from being removed.
                status = 1;
            }
        }
        return status;
    });

}  // namespace
