#include "obs/resync.h"

#include "obs/hosted_pages.h"
#include "obs/obs_runtime.h"
#include "obs/scene_assignment.h"
#include "obs/shots/build.h"
#include "obs/shots/input_kinds.h"
#include "obs/shots/inputs.h"
#include "obs/shots/look.h"
#include "obs/shots/names.h"
#include "obs/shots/settings_push.h"
#include "obs/shots/sound.h"
#include "obs/stagings_read_back.h"
#include "obs/wake_signal.h"
#include "obsws/client.h"
#include "private_obs/scene_names.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// Program cut to its own scene again, then Preview set back to the other show scene. Preview
// holds the Program scene during the cut: OBS swaps the old Program into Preview after a cut
// from another scene, when the transition ends, which would undo Preview afterwards.
asio::awaitable<obsws::Reply<bool>> program_scene_afresh(obsws::Client& client, bool program_is_b) {
    std::string program(show_scene(program_is_b));
    json preview_first = {{"sceneName", program}};
    auto held = co_await client.call("SetCurrentPreviewScene", std::move(preview_first));
    // Outside studio mode OBS renders the Program scene itself: nothing to mend.
    constexpr int studio_mode_not_active = 506;
    if (!held && held.error().is_status(studio_mode_not_active)) co_return true;
    if (!held) co_return obsws::failed(held.error());
    co_await wait_for_transition_end(client);
    json data = {{"sceneName", program}};
    auto cut = co_await client.call("SetCurrentProgramScene", std::move(data));
    if (!cut) co_return obsws::failed(cut.error());
    // The cut's end hands Preview the Program scene from OBS's window thread, on a busy machine
    // after a read 150 ms later found Preview put back: Preview must hold for a second.
    SceneTiming timing;
    timing.confirm_wait = timing.same_scene_confirm_wait;
    co_return co_await converge_scene_assignment(client, std::move(program), std::string(show_scene(!program_is_b)),
                                                 timing);
}

}  // namespace

std::vector<ItemEntry> scene_item_entries(const ObsShot& shot, bool program_is_b, bool on_program, bool in_preview,
                                          bool all_items) {
    const bool show_a = program_is_b ? in_preview : on_program;
    const bool show_b = program_is_b ? on_program : in_preview;
    std::vector<ItemEntry> entries;
    auto add = [&](const std::optional<ItemId>& item, bool side_b, bool shown) {
        if (item && (all_items || shown)) entries.push_back({side_b, *item, shown});
    };
    add(shot.item_a, false, show_a);
    add(shot.item_b, true, show_b);
    add(shot.second_item_a, false, show_a);
    add(shot.second_item_b, true, show_b);
    return entries;
}

std::optional<std::string> resync_summary(const ResyncCounts& counts) {
    auto plural = [](std::size_t n) { return n == 1 ? "" : "s"; };
    std::vector<std::string> parts;
    if (counts.rebuilt > 0) parts.push_back(fmt::format("recovered {} shot{}", counts.rebuilt, plural(counts.rebuilt)));
    if (counts.resynced > 0) {
        std::size_t good = counts.resynced - counts.resync_failed;
        std::string part = fmt::format("resynced {} shot{}", good, plural(good));
        if (counts.resync_failed > 0) part += fmt::format(" ({} failed)", counts.resync_failed);
        parts.push_back(std::move(part));
    }
    if (counts.put_back > 0) {
        parts.push_back(fmt::format("put back Korvane's Preview and Program over OBS's restore ({} shot{} off)",
                                    counts.put_back, plural(counts.put_back)));
    }
    if (parts.empty()) return std::nullopt;
    return fmt::format("{} after reconnecting to OBS.", fmt::join(parts, ", "));
}

namespace {

bool is_lower_third(const ObsShot& shot) { return shot.source_type == show::SourceType::LowerThird; }

// `sound_kind`: the kind the shot's sound input is made with here, none when it can't be made.
bool inputs_exist(const ObsShot& shot, const InputNames& names, const std::optional<std::string>& sound_kind) {
    if (!names.contains(shot.input_name)) return false;
    if (is_lower_third(shot) && !names.contains(shot.second_input_name)) return false;
    // A paired microphone or a page's sound that OBS lost (or that a restart's clean-up took for
    // another run's) is made again with the shot, else the shot stays silent for good.
    if (shot.mic_device && sound_kind && !shot.shares_input && !names.contains(shot.second_input_name) &&
        (shot.source_type == show::SourceType::Camera || is_hosted_page(shot)))
        return false;
    if (shot_uses_shared_view(shot)) {
        for (std::uint8_t side : {0, 1})
            if (!names.contains(shot_side_input_name(shot.id, side))) return false;
    }
    return true;
}

// The items of a show scene by the input they show.
using SceneSources = std::map<std::string, std::vector<std::pair<ItemId, bool>>>;

asio::awaitable<std::array<SceneSources, 2>> read_show_scenes(obsws::Client& client) {
    std::array<SceneSources, 2> scenes;
    for (bool side_b : {false, true}) {
        json data = {{"sceneName", show_scene(side_b)}};
        auto list = co_await client.call("GetSceneItemList", std::move(data));
        if (!list) continue;
        auto items = list->find("sceneItems");
        if (items == list->end() || !items->is_array()) continue;
        for (const auto& item : *items) {
            if (!item.is_object() || !item.value("sourceName", json()).is_string() ||
                !item.value("sceneItemId", json()).is_number_integer())
                continue;
            scenes[side_b ? 1 : 0][item["sourceName"].get<std::string>()].emplace_back(
                item["sceneItemId"].get<ItemId>(), item.value("sceneItemEnabled", false));
        }
    }
    co_return scenes;
}

// The known item while the scene still shows the input through it (shots sharing an input each
// have their own), else the input's first item there.
std::optional<ItemId> input_item_in(const SceneSources& scene, const std::string& input, std::optional<ItemId> known) {
    auto it = scene.find(input);
    if (input.empty() || it == scene.end() || it->second.empty()) return std::nullopt;
    for (const auto& [item, enabled] : it->second)
        if (known == item) return item;
    return it->second.front().first;
}

// An OBS started again restores the scenes it last saved, whose items may not be the ones Korvane
// was told of since: the shot takes the items OBS holds for its inputs now, true when they moved.
bool adopt_items_in_obs(ObsShot& shot, const std::array<SceneSources, 2>& scenes) {
    if (shot_uses_shared_view(shot)) return false;
    auto item_a = input_item_in(scenes[0], shot.input_name, shot.item_a);
    auto item_b = input_item_in(scenes[1], shot.input_name, shot.item_b);
    if (!item_a || !item_b) return false;
    auto second_a = input_item_in(scenes[0], shot.second_input_name, shot.second_item_a);
    auto second_b = input_item_in(scenes[1], shot.second_input_name, shot.second_item_b);
    if (item_a == shot.item_a && item_b == shot.item_b && second_a == shot.second_item_a &&
        second_b == shot.second_item_b)
        return false;
    shot.item_a = item_a;
    shot.item_b = item_b;
    shot.second_item_a = second_a;
    shot.second_item_b = second_b;
    return true;
}

// Every item of a show scene that shows a shot's input and isn't one the stagings show goes off:
// a second item OBS restored for the same input would otherwise stay on.
asio::awaitable<void> hide_strays(obsws::Client& client, const std::vector<ObsShot>& shots,
                                  const std::array<SceneSources, 2>& scenes, const std::set<ItemEntry>& shown) {
    std::set<std::string> inputs;
    for (const auto& shot : shots) {
        inputs.insert(shot.input_name);
        if (!shot.second_input_name.empty()) inputs.insert(shot.second_input_name);
    }
    for (bool side_b : {false, true}) {
        for (const auto& [source, items] : scenes[side_b ? 1 : 0]) {
            if (!inputs.contains(source)) continue;
            for (const auto& [item, enabled] : items) {
                if (!enabled || shown.contains(ItemEntry{side_b, item, true})) continue;
                json data = {{"sceneName", show_scene(side_b)}, {"sceneItemId", item}, {"sceneItemEnabled", false}};
                co_await client.call("SetSceneItemEnabled", std::move(data));  // failures ignored
            }
        }
    }
}

asio::awaitable<void> apply_visibility(obsws::Client& client, const std::vector<ItemEntry>& entries) {
    for (const auto& entry : entries) {
        json data = {{"sceneName", show_scene(entry.side_b)}, {"sceneItemId", entry.item},
                     {"sceneItemEnabled", entry.enabled}};
        co_await client.call("SetSceneItemEnabled", std::move(data));  // failures ignored
    }
}

// OBS restores its saved Program, which can show a staged clip that the resync then takes off: it
// stops that clip at a video frame of its own, on a busy machine after a restart asked later. A
// staged clip is started once OBS has it showing (on air where it is on Program), and again
// until two reads half a second apart find it playing: at most 6 s.
asio::awaitable<void> play_staged_clip(obsws::Client& client, const ObsShot& shot, bool on_program) {
    int playing_reads = 0;
    bool started = false;
    for (int read = 0; read < 12 && playing_reads < 2; ++read) {
        if (read > 0) co_await sleep_for(std::chrono::milliseconds(500));
        json where = {{"sourceName", shot.input_name}};
        auto shown = co_await client.call("GetSourceActive", std::move(where));
        if (!shown) co_return;
        if (!shown->value("videoShowing", false) || shown->value("videoActive", false) != on_program) continue;
        json input = {{"inputName", shot.input_name}};
        auto status = co_await client.call("GetMediaInputStatus", std::move(input));
        const bool playing = status && status->value("mediaState", "") == "OBS_MEDIA_STATE_PLAYING";
        playing_reads = started && playing ? playing_reads + 1 : 0;
        if (started && playing) continue;
        co_await reset_playhead(client, shot);
        started = true;
    }
    // Never shown where OBS was to have it: restarted all the same, as a TAKE would.
    if (!started) co_await reset_playhead(client, shot);
}

asio::awaitable<void> resync_media_action(obsws::Client& client, const std::string& input, const char* action) {
    json data = {{"inputName", input}, {"mediaAction", action}};
    co_await client.call("TriggerMediaInputAction", std::move(data));  // failures: read again
}

// A clip that stood paused in Preview stands paused at its place again, one step a read: started
// once OBS shows it in Preview (a clip opens only while shown; OBS may stop it at a frame of its
// own, as for a clip that plays), paused once it plays, and moved to its place while paused (OBS
// lands on the key frame before it), until two reads half a second apart find it standing there:
// at most 6 s.
asio::awaitable<void> hold_staged_clip(obsws::Client& client, const ObsShot& shot, std::uint64_t at_ms) {
    bool started = false;
    bool moved = false;
    std::optional<double> last;
    for (int read = 0; read < 12; ++read) {
        if (read > 0) co_await sleep_for(std::chrono::milliseconds(500));
        json where = {{"sourceName", shot.input_name}};
        auto shown = co_await client.call("GetSourceActive", std::move(where));
        if (!shown) co_return;
        if (!shown->value("videoShowing", false)) continue;
        json input = {{"inputName", shot.input_name}};
        auto status = co_await client.call("GetMediaInputStatus", std::move(input));
        const auto state = status ? status->value("mediaState", "") : "";
        const auto cursor = status ? status->value("mediaCursor", json()) : json();
        const bool paused = state == "OBS_MEDIA_STATE_PAUSED";
        if (!started || (!paused && state != "OBS_MEDIA_STATE_PLAYING")) {
            started = true;
            moved = false;
            co_await resync_media_action(client, shot.input_name, "OBS_WEBSOCKET_MEDIA_INPUT_ACTION_RESTART");
        } else if (!paused) {
            moved = false;
            co_await resync_media_action(client, shot.input_name, "OBS_WEBSOCKET_MEDIA_INPUT_ACTION_PAUSE");
        } else if (!moved || !cursor.is_number() || cursor.get<double>() > static_cast<double>(at_ms) + 1000.0) {
            moved = true;
            last.reset();
            json seek = {{"inputName", shot.input_name}, {"mediaCursor", static_cast<std::int64_t>(at_ms)}};
            co_await client.call("SetMediaInputCursor", std::move(seek));
        } else if (last == cursor.get<double>()) {
            co_return;
        } else {
            last = cursor.get<double>();
        }
    }
}

std::optional<std::string> microphone_kind(const InputKinds& kinds) {
    auto it = kinds.find(InputRole::Microphone);
    if (it == kinds.end()) return std::nullopt;
    return it->second;
}

}  // namespace

asio::awaitable<void> resync_show(ClientRef client, UiEventSender events, ResyncInputs in) {
    const auto start = Clock::now();
    auto list = co_await client->call("GetInputList");
    if (!list) {
        // The show isn't put back, but TAKE and the outputs must not wait on it for ever.
        events.send(ui_event::Error{fmt::format("resync: {}", list.error().text())});
        events.send(ui_event::LevelsRestored{});
        co_return;
    }
    InputNames names;
    if (auto it = list->find("inputs"); it != list->end() && it->is_array()) {
        for (const auto& input : *it)
            if (input.is_object() && input.value("inputName", json()).is_string())
                names.insert(input["inputName"].get<std::string>());
    }
    const auto mic_kind = microphone_kind(in.kinds);
    ResyncCounts counts;
    const std::vector<std::uint8_t> both_sides{0, 1};
    const auto scenes = co_await read_show_scenes(*client);
    std::set<ItemEntry> shown;
    auto note_shown = [&](const std::vector<ItemEntry>& entries) {
        for (const auto& entry : entries)
            if (entry.enabled) shown.insert(entry);
    };
    std::vector<std::pair<const ObsShot*, bool>> staged_media;  // each with whether it is on Program

    for (auto& shot : in.shots) {
        // A page of the page host runs again with this OBS first: its capture and sound inputs
        // then point at it, and the shot goes on as any other.
        const bool hosted = in.pages && shown_by_page_host(shot, in.kinds);
        auto page_mic_kind = mic_kind;
        if (hosted) {
            auto refusal = co_await follow_hosted_page(*in.pages, shot, client, names);
            if (refusal) {
                events.send(ui_event::ShotRefused{shot.id, std::move(*refusal)});
                continue;
            }
            if (shot.mic_device) page_mic_kind = hosted_sound_kind;
        } else if (auto refusal = refusal_before_sending(shot, in.kinds)) {
            events.send(ui_event::ShotRefused{shot.id, std::move(*refusal)});
            continue;
        }
        auto kind = hosted ? std::optional<std::string>(hosted_page_kind) : input_kind_for_shot(shot, in.kinds);
        if (!kind) continue;
        const bool on_program = in.program_ids.contains(shot.id);
        const bool in_preview = in.preview_ids.contains(shot.id);
        const bool staged = on_program || in_preview;

        const bool inputs_there = inputs_exist(shot, names, page_mic_kind);
        if (inputs_there && adopt_items_in_obs(shot, scenes)) {
            events.send(ui_event::ShotCreated{shot.id, *shot.item_a, *shot.item_b, shot.second_item_a,
                                              shot.second_item_b, {}});
        }
        // Inputs without their items (a build an OBS crash cut short) are built again, else the
        // shot would wait for its items for ever.
        if (inputs_there && shot.item_a && shot.item_b) {
            if (staged) {
                // The job is chosen first and awaited on its own: GCC 12 destroys the temporaries of
                // a co_await inside ?: wrongly, which freed a bad pointer when a rebuild failed.
                auto push = is_lower_third(shot) ? update_text_shot(*client, shot, *kind, both_sides, in.canvas)
                                                 : update_shot_settings(*client, shot, both_sides, in.canvas, *kind);
                auto pushed = co_await std::move(push);
                if (!pushed) {
                    events.send(ui_event::Error{fmt::format("resync shot '{}': {}", shot.said_name(), pushed.error().text())});
                    ++counts.resync_failed;
                }
                ++counts.resynced;
                // A restarted Korvane's stagings are its last snapshot's, which can be seconds older
                // than what the OBS that outlived it shows: OBS's showing is read back instead.
                if (!in.read_back) {
                    auto entries = scene_item_entries(shot, in.program_is_b, on_program, in_preview, in.launched_by_us);
                    co_await apply_visibility(*client, entries);
                    note_shown(entries);
                }
                if (plays_media_file(shot)) staged_media.emplace_back(&shot, on_program);
            } else if (in.launched_by_us) {
                auto entries = scene_item_entries(shot, in.program_is_b, false, false, true);
                co_await apply_visibility(*client, entries);
                ++counts.put_back;
            }
            continue;
        }

        auto build = is_lower_third(shot) ? build_lower_third(*kind, in.canvas, *client, names, shot)
                                          : apply_shot_settings(std::nullopt, *client, names, shot, *kind, in.canvas,
                                                                page_mic_kind);
        auto built = co_await std::move(build);
        if (!built) {
            events.send(ui_event::ShotRefused{shot.id, built.error().text()});
            continue;
        }
        events.send(ui_event::ShotCreated{shot.id, built->item_a, built->item_b, built->second_item_a,
                                          built->second_item_b, built->warnings});
        ++counts.rebuilt;
        shot.item_a = built->item_a;
        shot.item_b = built->item_b;
        shot.second_item_a = built->second_item_a;
        shot.second_item_b = built->second_item_b;
        auto entries = scene_item_entries(shot, in.program_is_b, on_program, in_preview, in.launched_by_us);
        co_await apply_visibility(*client, entries);
        note_shown(entries);
    }

    if (in.pages) hosted_pages_followed(*in.pages, client);

    // An OBS that Korvane just started shows a copy of the Program scene taken when studio mode
    // came on, before the show's items were put in: Program is cut to afresh so it shows them.
    if (in.launched_by_us) {
        co_await hide_strays(*client, in.shots, scenes, shown);
        auto rendered = co_await program_scene_afresh(*client, in.program_is_b);
        if (!rendered) events.send(ui_event::Error{fmt::format("resync Program: {}", rendered.error().text())});
        // The restored media input holds its first frame, silent: what was playing on Program plays
        // again, from its in point as a TAKE starts it. OBS starts a clip only while its scene is
        // shown, and Preview showed the Program scene through the cut: the clip waiting in Preview
        // is started once Preview is back, from its in point as staging it does.
        for (const auto& [shot, on_program] : staged_media) {
            auto paused = in.paused_clips.find(shot->id);
            if (!on_program && paused != in.paused_clips.end())
                co_await hold_staged_clip(*client, *shot, paused->second);
            else
                co_await play_staged_clip(*client, *shot, on_program);
        }
    } else {
        // The settings push started each staged clip again: one that stood paused stands again.
        for (const auto& [shot, on_program] : staged_media)
            if (auto paused = in.paused_clips.find(shot->id); !on_program && paused != in.paused_clips.end())
                co_await hold_staged_clip(*client, *shot, paused->second);
    }

    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    // The time it took is for the log, not for the operator: also where every shot was only
    // taken back, which at thousands of shots is the time worth knowing.
    if (auto summary = resync_summary(counts)) events.send(ui_event::Status{*summary});
    events.send(ui_event::Log{fmt::format("[perf] resync took {}ms", took.count())});
    if (in.read_back) {
        if (auto read = co_await read_stagings(*client, *in.scene_jobs)) {
            read->at_connect = true;
            events.send(std::move(*read));
        }
    }
    events.send(ui_event::LevelsRestored{});
}

void resync_after_connect(ObsHandle& obs, std::vector<ObsShot> shots, std::set<ShotId> program_ids,
                          std::set<ShotId> preview_ids, bool launched_by_us, bool read_back,
                          std::map<ShotId, std::uint64_t> paused_clips) {
    auto client = obs.client();
    if (!client) return;
    ResyncInputs in{std::move(shots),       std::move(program_ids), std::move(preview_ids),
                    std::move(paused_clips), launched_by_us,        obs.program_is_b(),
                    obs.canvas_size(),      obs.input_kinds(),      read_back,
                    obs.scene_job_count(),  &obs};
    // A scene job: it makes and shows items in both show scenes and, after a launch, cuts, which
    // must not run beside a TAKE the operator presses meanwhile. Each shot may need a whole build.
    const auto limit = obs.options().long_scene_job_limit * static_cast<std::int64_t>(std::max<std::size_t>(1, in.shots.size()));
    obs.queue_scene_job({[client, events = obs.events(), in = std::move(in)] { return resync_show(client, events, in); }, limit});
}

}  // namespace obs
