/*
 * Brings the mark filter on each scene in line with a wanted picture. sync_mark_overlay queues a
 * task that builds a MarkAsk for the two show scenes; apply_mark walks the scenes and apply_on
 * reads the filter's present state before it creates, updates or removes it. Failures travel back
 * as text, and the task sends one MarkResult either way.
 */
#include "obs/mark_overlay.h"

#include "obs/one_shot.h"
#include "private_obs/scene_names.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

namespace {

// obs-websocket's status for a source or filter that is not there.
constexpr int resource_not_found = 600;

// Needs ask.picture to be set, as it is dereferenced unchecked; apply_on calls this after ruling
// out the removal case.
json mark_settings(const MarkAsk& ask) {
    json settings = {{"file", *ask.picture}};
    if (ask.height_permille) settings["height_permille"] = *ask.height_permille;
    return settings;
}

asio::awaitable<std::optional<std::string>> apply_on(obsws::Client& client, const MarkAsk& ask,
                                                     const std::string& scene) {
    json filter = {{"sourceName", scene}, {"filterName", mark_filter_name}};
    auto found = co_await client.call("GetSourceFilter", filter);
    // Status 600 means there is no filter yet and is a normal answer here; another error stops
    // before anything is changed.
    if (!found && !found.error().is_status(resource_not_found))
        co_return fmt::format("“{}”: {}", scene, found.error().text());
    obsws::Reply<json> done = json::object();
    if (!ask.picture) {
        if (!found) co_return std::nullopt;
        done = co_await client.call("RemoveSourceFilter", filter);
    } else if (found) {
        // Every update makes the plugin load the picture afresh, so a changed file shows.
        json update = filter;
        update["filterSettings"] = mark_settings(ask);
        // With overlay off, OBS resets the settings before applying these, so a height left out
        // falls back to the default instead of keeping an earlier value.
        update["overlay"] = false;
        done = co_await client.call("SetSourceFilterSettings", std::move(update));
        // An update leaves a switched-off filter off, hence the second request. A reply without
        // the field counts as enabled.
        if (done && !found->value("filterEnabled", true)) {
            json enable = filter;
            enable["filterEnabled"] = true;
            done = co_await client.call("SetSourceFilterEnabled", std::move(enable));
        }
    } else {
        json create = filter;
        create["filterKind"] = mark_filter_kind;
        create["filterSettings"] = mark_settings(ask);
        done = co_await client.call("CreateSourceFilter", std::move(create));
    }
    if (!done) co_return fmt::format("“{}”: {}", scene, done.error().text());
    co_return std::nullopt;
}

}  // namespace

std::optional<std::string> mark_picture_problem(const std::string& path) {
    const std::filesystem::path file(path);
    auto refused = [&](std::string_view why) {
        return fmt::format("The Korvane mark picture “{}” was not sent to OBS: {}.", path, why);
    };
    if (!file.is_absolute()) return refused("it is not an absolute path");
    std::error_code error;
    // The error_code overload does not throw on a file system error; a path whose status can't be
    // read is then refused as not there. Links are followed, so a link to a regular file passes.
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) return refused("there is no file there");
    if (!std::filesystem::is_regular_file(status)) return refused("it is not a regular file");
    return std::nullopt;
}

asio::awaitable<std::optional<std::string>> apply_mark(obsws::Client& client, MarkAsk ask) {
    // Stops at the first failure: if the first scene fails, the later ones keep the filter they
    // had.
    for (const auto& scene : ask.scenes)
        if (auto failure = co_await apply_on(client, ask, scene)) co_return failure;
    co_return std::nullopt;
}

void sync_mark_overlay(ObsHandle& handle, std::optional<std::string> picture, bool retake) {
    one_shot(handle, "mark", NotConnected::Silent,
             [picture = std::move(picture), retake](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 MarkAsk ask{{std::string(scene_a), std::string(scene_b)}, picture, std::nullopt};
                 auto failure = co_await apply_mark(*client, std::move(ask));
                 events.send(ui_event::MarkResult{std::move(failure), retake});
             });
}

}  // namespace obs
