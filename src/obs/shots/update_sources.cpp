/*
 * Pushes an edited shot's settings into inputs and scene items that OBS already has, and reads
 * back the source size of an item. update_shot_sources collects the client, the input kind and the
 * canvas size before it spawns its task, so the task works on its own copies. The task renames
 * inputs first, because the later requests address them by the names kept in the shot. It then
 * pushes the settings step by step and sends an event for the outcome.
 */
#include "obs/shots/update_sources.h"

#include "obs/shots/build.h"
#include "obs/shots/input_kinds.h"
#include "obs/shots/input_settings.h"
#include "obs/shots/look.h"
#include "obs/shots/names.h"
#include "obs/shots/placement.h"
#include "obs/shots/sound.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace obs {
namespace {

namespace asio = boost::asio;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// Drops the reply's JSON and keeps only success or the error, so that callers can pass a failure
// on with one check.
Outcome as_outcome(const obsws::Reply<json>& reply) {
    if (!reply) return obsws::failed(reply.error());
    return {};
}

asio::awaitable<Outcome> rename_input(obsws::Client& client, const std::string& from, const std::string& to) {
    json data = {{"inputName", from}, {"newInputName", to}};
    co_return as_outcome(co_await client.call("SetInputName", std::move(data)));
}

// With "overlay" true obs-websocket merges these settings into the input's present ones, so keys
// that are not named here keep their values.
asio::awaitable<Outcome> overlay_settings(obsws::Client& client, const std::string& input, json settings) {
    json data = {{"inputName", input}, {"inputSettings", std::move(settings)}, {"overlay", true}};
    co_return as_outcome(co_await client.call("SetInputSettings", std::move(data)));
}

// Zero, negative and NaN sizes give 0 and sizes from 2^32 up give the largest value, because
// casting a float that is out of range is undefined. A size of 1920.7 becomes 1920.
std::uint32_t size_u32(float value) {
    if (!(value > 0.0f)) return 0;
    if (value >= static_cast<float>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(value);
}

}  // namespace

// Each step waits for the one before it. Steps carried out before a failure stay in OBS; nothing
// is rolled back.
asio::awaitable<Outcome> push_existing_shot(obsws::Client& client, const ObsShot& shot, const std::string& kind,
                                            const std::vector<std::uint8_t>& sides, CanvasSize canvas) {
    // The input: one for both scenes, so its settings go once.
    if (shot.source_type == show::SourceType::LowerThird) {
        // A lower third is made of two inputs: the title text goes to the first and the band
        // picture's file to the second.
        auto text = co_await overlay_settings(client, shot.input_name,
                                              title_text_settings(shot, shot.lower_third_text, kind));
        if (!text) co_return text;
        json band = {{"file", shot.source_ref}};
        auto picture = co_await overlay_settings(client, shot.second_input_name, std::move(band));
        if (!picture) co_return picture;
    } else if (auto settings = shot_input_settings(shot, kind, canvas)) {
        // When shot_input_settings gives nothing, the input keeps its settings and the sound and
        // look are still pushed.
        auto pushed = co_await overlay_settings(client, shot.input_name, std::move(*settings));
        if (!pushed) co_return pushed;
    }

    // Volume, monitoring and mute belong to the input and not to a scene item, so they go once,
    // whichever sides were asked for.
    if (carries_sound(shot)) {
        const auto& input = sound_input(shot);
        json volume = {{"inputName", input}, {"inputVolumeMul", shot.volume}};
        auto set = as_outcome(co_await client.call("SetInputVolume", std::move(volume)));
        if (!set) co_return set;
        auto monitor = co_await set_audio_monitor_if_needed(client, input, shot.audio_monitor);
        if (!monitor) co_return monitor;
        json mute = {{"inputName", input}, {"inputMuted", shot.muted}};
        auto muted = as_outcome(co_await client.call("SetInputMute", std::move(mute)));
        if (!muted) co_return muted;
        auto level = co_await set_level_filter(client, input, shot_level_gain(shot));
        if (!level) co_return level;
    }

    // The look in the asked scenes only: the other scene keeps what it shows.
    auto placed = co_await apply_look(sides, canvas, client, shot, true);
    if (!placed) co_return placed;
    // Audio and lower-third shots get no opacity filter here; for other shots it is brought in
    // line on each source name the sides yield.
    if (shot.source_type != show::SourceType::Audio && shot.source_type != show::SourceType::LowerThird) {
        for (const auto& name : shot_source_names(shot, sides)) {
            auto faded = co_await sync_opacity_filter(client, name, shot.opacity);
            if (!faded) co_return faded;
        }
    }
    co_return Outcome{};
}

// The shot is a copy owned by the task. A successful rename is written into it, so the push below
// uses the new name; after a refused one the old name stays and the push goes ahead with it.
asio::awaitable<void> run_shot_sources_update(obsws::Client& client, UiEventSender events, ObsShot shot,
                                              std::string kind, std::vector<std::uint8_t> sides, CanvasSize canvas) {
    const auto started = Clock::now();

    // A shared input keeps the names it has.
    if (!shot.shares_input) {
        // Says that a rename was tried. After a refusal the event still goes out and carries the
        // name the input kept.
        bool renamed = false;
        const auto input = shot_input_name(shot.id, shot.name);
        if (input != shot.input_name) {
            auto done = co_await rename_input(client, shot.input_name, input);
            if (!done)
                events.send(ui_event::Error{"rename shot '" + shot.name + "': " + done.error().text()});
            else
                shot.input_name = input;
            renamed = true;
        }
        const auto background = shot_background_input_name(shot.id, shot.name);
        // The background input counts only when the shot has a second item in at least one of the
        // two scenes.
        if ((shot.second_item_a || shot.second_item_b) && background != shot.second_input_name) {
            auto done = co_await rename_input(client, shot.second_input_name, background);
            if (!done)
                events.send(ui_event::Error{"rename shot '" + shot.name + "' background: " + done.error().text()});
            else
                shot.second_input_name = background;
            renamed = true;
        }
        if (renamed) {
            std::optional<std::string> second;
            if (shot.second_item_a || shot.second_item_b) second = shot.second_input_name;
            events.send(ui_event::ShotInputNames{shot.id, shot.input_name, second});
        }
    }

    auto pushed = co_await push_existing_shot(client, shot, kind, sides, canvas);
    if (pushed)
        events.send(ui_event::ShotSourcesUpdated{0, shot.id});
    else
        events.send(ui_event::Error{"update shot '" + shot.name + "': " + pushed.error().text()});

    // The time covers the renames as well as the push, and it is reported after failures too.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
    if (ms >= 250)
        events.send(ui_event::Status{"[perf] update_shot '" + shot.name + "' took " + std::to_string(ms) + "ms"});
}

void update_shot_sources(ObsHandle& obs, ObsShot shot, std::vector<std::uint8_t> sides) {
    auto events = obs.events();
    auto client = obs.client();
    if (!client) {
        events.send(ui_event::Error{not_connected_text});
        return;
    }
    // Without a known kind the task goes on with an empty text as the kind.
    auto kind = input_kind_for_shot(shot, obs.input_kinds()).value_or(std::string());
    // Captures values and not the handle, so a canvas or kind that changes after this point does
    // not reach the running task.
    obs.spawn("update_shot_sources", [client, events, shot = std::move(shot), kind = std::move(kind),
                                      sides = std::move(sides), canvas = obs.canvas_size()]() -> asio::awaitable<void> {
        co_await run_shot_sources_update(*client, events, shot, kind, sides, canvas);
    });
}

void report_item_source_size(ObsHandle& obs, ShotId shot, std::uint8_t side, ItemId item) {
    auto client = obs.client();
    if (!client) return;
    obs.spawn("report_item_source_size", [client, events = obs.events(), shot, side, item]() -> asio::awaitable<void> {
        auto size = co_await item_source_size(*client, item, side);
        if (!size) co_return;
        events.send(ui_event::TransformsApplied{shot, size_u32(size->first), size_u32(size->second)});
    });
}

}  // namespace obs
