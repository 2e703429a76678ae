// Fix Scenes, the tidying after each connection, and pushing a shot's settings to OBS again.
#include "obs/obs_handle.h"
#include "obs/hosted_pages.h"
#include "obsws/client.h"

#include "obs/hidden_inputs.h"
#include "obs/one_shot.h"
#include "obs/scene_assignment.h"
#include "private_obs/scene_names.h"
#include "obs/session_setup.h"
#include "obs/shot_input_settings.h"
#include "obs/show_scene_items.h"
#include "obs/json_fields.h"

#include <fmt/format.h>

#include <algorithm>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

// Translates Korvane's field names into the keys of OBS's input settings. Names it doesn't know,
// and "file" when the shot has no path, add nothing, so the result can be an empty object:
// {"looping", "volume"} gives only "looping", and {"volume"} alone gives {}.
json shot_settings_object(const ShotInputSettings& input, const std::vector<std::string>& fields) {
    json settings = json::object();
    for (const auto& field : fields) {
        // "hold_last_frame" goes out inverted: holding the last frame (true) means
        // clear_on_media_end is false.
        if (field == "file" && input.file) settings["local_file"] = *input.file;
        else if (field == "looping") settings["looping"] = input.looping;
        else if (field == "hold_last_frame") settings["clear_on_media_end"] = !input.hold_last_frame;
    }
    return settings;
}

namespace {

// The show scenes OBS no longer has are made again (empty: the show's resync fills them).
asio::awaitable<obsws::Reply<void>> restore_show_scenes(obsws::Client& client, const UiEventSender& events) {
    auto list = co_await client.call("GetSceneList");
    if (!list) co_return obsws::failed(list.error());
    std::vector<std::string> have;
    if (auto scenes = list->find("scenes"); scenes != list->end() && scenes->is_array())
        for (const auto& scene : *scenes)
            if (auto name = text_field(scene, "sceneName")) have.push_back(*name);
    // Only a missing scene is created, so a second run changes nothing. The first failure ends the
    // loop, and a scene already made before it stays in OBS.
    for (auto scene : {scene_a, scene_b}) {
        if (std::ranges::find(have, scene) != have.end()) continue;
        auto made = co_await create_scene(client, std::string(scene));
        if (!made) co_return obsws::failed(made.error());
        events.send(ui_event::Log{fmt::format("Fix Scenes: \"{}\" was gone from OBS and is made again", scene)});
    }
    co_return obsws::Reply<void>{};
}

}  // namespace

void ObsHandle::fix_scenes() {
    queued_shot(*this, NotConnected::Report, options_.long_scene_job_limit,
                [side = program_is_b_](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                    // The scenes have to exist before run_fix_scenes, which puts them on Program
                    // and Preview by name; if one can't be made, the assignment is left untouched.
                    if (auto restored = co_await restore_show_scenes(*client, events); !restored) {
                        events.send(ui_event::Error{fmt::format("fix scenes: {}", restored.error().text())});
                        co_return;
                    }
                    // The program side as it is once the scenes exist again (the job's start).
                    co_await run_fix_scenes(client, events, side->get());
                });
}

void ObsHandle::tidy_scene_collection() {
    // The obs:: is needed: inside the member, the plain name would find the member itself and not
    // the free function.
    one_shot(*this, "tidy scene collection", NotConnected::Silent,
             [](ClientRef client, UiEventSender events) { return obs::tidy_scene_collection(client, events); });
}

void ObsHandle::remove_placeholders() {
    queued_shot(*this, NotConnected::Silent, options_.long_scene_job_limit,
                [](ClientRef client, UiEventSender) -> asio::awaitable<void> { co_await obs::remove_placeholders(client); });
}

void ObsHandle::remove_hidden_sources(std::vector<std::string> names) {
    // Has to come before the names are moved into the task below, which leaves this vector without
    // them.
    close_hosted_pages(*this, names);  // the guest room's pages where OBS has no browser source
    one_shot(*this, "remove hidden sources", NotConnected::Silent,
             [names = std::move(names)](ClientRef client, UiEventSender) { return obs::remove_hidden_sources(client, names); });
}

// Splits the fields by how they reach OBS: monitoring, volume and mute each go through their own
// setter, the rest together in one SetInputSettings request.
void ObsHandle::resync_shot_settings(ShotInputSettings input, std::vector<std::string> fields) {
    for (const auto& field : fields)
        if (field == "monitoring") set_audio_monitor(input.input, input.monitor);
    json settings = shot_settings_object(input, fields);
    // With only "volume" or "muted" asked for, there is nothing to put in the request and none is
    // sent.
    if (!settings.empty()) {
        // The task takes its own copies of the name and settings, as it can outlive this call.
        // With overlay true OBS lays these keys over the input's present settings; false would
        // reset all the others to their defaults.
        one_shot(*this, "resync shot settings", NotConnected::Report,
                 [name = input.input, settings](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                     json data = {{"inputName", name}, {"inputSettings", settings}, {"overlay", true}};
                     co_await labelled_request(*client, events, "resync shot settings", "SetInputSettings", std::move(data));
                 });
    }
    for (const auto& field : fields) {
        if (field == "volume") set_volume(input.input, input.gain);
        else if (field == "muted") set_muted(input.input, input.muted);
    }
}

}  // namespace obs
