/*
 * Plays OBS's part in memory: two scenes held as item lists, with texts kept of what was asked and
 * what would be sent. Most methods that touch a scene write a line to calls and queue a job;
 * run_queue later runs it, changing scenes and adding to requests. program_b tells which scene is
 * in Program, and jobs for the Preview or a TAKE read it when they run, not when they are queued.
 * hold_items_of gives the shots their items, which the staging calls then name by id.
 */
#include "app/desk_hooks/recording_staging_obs.h"

#include "app/show/show_model.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {

// Ids 3 and 1 give "[3,1]"; an empty list gives "[]".
std::string list_text(const std::vector<ObsItemId>& items) {
    std::string text = "[";
    for (std::size_t i = 0; i < items.size(); ++i) text += (i ? "," : "") + std::to_string(items[i]);
    return text + "]";
}

const char* const dropped_text = "A scene change sent during a TAKE was dropped: the TAKE came first.";

}  // namespace

// Gives each scene a divider and one item per shot, numbered upwards from first, and returns the
// next free id. From 1, with two shots: the dividers are 1 and 2, the shots get 3 and 4, then 5
// and 6, and 7 is returned. Scene A then holds 1, 3, 5 and scene B 2, 4, 6. Items are appended to
// whatever the scenes already hold.
ObsItemId RecordingStagingObs::hold_items_of(std::vector<Layer>& layers, ObsItemId first) {
    for (int side = 0; side < 2; ++side) {
        dividers[side] = first;
        add_item(side == 1, first++, "divider");
    }
    for (auto& layer : layers)
        for (auto& shot : layer.shots) {
            shot.item_a = first++;
            shot.item_b = first++;
            add_item(scene_a, *shot.item_a, shot.name);
            add_item(scene_b, *shot.item_b, shot.name);
        }
    return first;
}

// The ids are written into a copy of the rows, which reaches the show only through update_layers.
ObsItemId RecordingStagingObs::hold_items_of(ShowModel& show, ObsItemId first) {
    auto rows = show.layers;
    first = hold_items_of(rows, first);
    show.update_layers(std::move(rows));
    return first;
}

void RecordingStagingObs::add_item(SceneSide side, ObsItemId id, std::string name, bool enabled) {
    scenes[side ? 1 : 0].push_back({id, enabled, std::move(name)});
}

// The enabled items in scene order; order() lists the hidden ones too.
std::vector<ObsItemId> RecordingStagingObs::shown(SceneSide side) const {
    std::vector<ObsItemId> ids;
    for (const auto& item : scenes[side ? 1 : 0])
        if (item.enabled) ids.push_back(item.id);
    return ids;
}

std::vector<ObsItemId> RecordingStagingObs::order(SceneSide side) const {
    std::vector<ObsItemId> ids;
    for (const auto& item : scenes[side ? 1 : 0]) ids.push_back(item.id);
    return ids;
}

// The call is logged at once, even if its job is dropped later. The job is stamped with the
// Program side of this moment, which run_queue compares with the side at the time it runs.
void RecordingStagingObs::queue(std::string call, std::function<void()> run, bool follows_take_rule) {
    calls.push_back(std::move(call));
    jobs_.push_back({program_b, follows_take_rule, std::move(run)});
    if (run_at_once) run_queue();
}

void RecordingStagingObs::run_queue() {
    while (!jobs_.empty()) {
        // The job leaves the queue before it runs, so a job that causes another run_queue can't be
        // run a second time.
        auto job = std::move(jobs_.front());
        jobs_.erase(jobs_.begin());
        // Jobs that come up while disconnected are discarded without a line in log, so none is
        // left over for a later connection.
        if (!connected) continue;
        // Two jobs queued while A is in Program both carry false. If the first is a TAKE,
        // program_b becomes true, and the second is dropped if it follows the rule, even when it
        // is a TAKE itself.
        if (job.follows_take_rule && job.stamp != program_b) {
            log.push_back(dropped_text);
            continue;
        }
        job.run();
    }
}

// An id the scene doesn't hold changes nothing but is still logged, marked as missing. The request
// is also logged when the item already had that state.
void RecordingStagingObs::set_enabled(SceneSide side, ObsItemId item, bool enabled) {
    for (auto& entry : scenes[side ? 1 : 0])
        if (entry.id == item) {
            requests.push_back(fmt::format("SetSceneItemEnabled {} {} {}", scene_name(side), item, enabled));
            entry.enabled = enabled;
            return;
        }
    requests.push_back(fmt::format("SetSceneItemEnabled {} {} {} (no such item)", scene_name(side), item, enabled));
}

// Brings a scene into the order of the list with as few moves as possible. Scene 1, 2, 3, 4 with
// list 3, 1 wants 3, 1, 2, 4: items 1, 2 and 4 already follow each other rightly and stay, so the
// one index request moves 3 to 0. Listed ids that aren't in the scene, and repeats, are ignored.
void RecordingStagingObs::restack(SceneSide side, const std::vector<ObsItemId>& list) {
    auto& scene = scenes[side ? 1 : 0];
    requests.push_back(fmt::format("GetSceneItemList {}", scene_name(side)));
    // The wanted order: the listed items that exist (first occurrence), then the rest as they are.
    std::vector<ObsItemId> wanted;
    auto in_scene = [&](ObsItemId id) {
        return std::any_of(scene.begin(), scene.end(), [&](const SceneItem& s) { return s.id == id; });
    };
    for (auto id : list)
        if (in_scene(id) && std::find(wanted.begin(), wanted.end(), id) == wanted.end()) wanted.push_back(id);
    for (const auto& item : scene)
        if (std::find(wanted.begin(), wanted.end(), item.id) == wanted.end()) wanted.push_back(item.id);
    auto wanted_pos = [&](ObsItemId id) {
        return static_cast<std::size_t>(std::find(wanted.begin(), wanted.end(), id) - wanted.begin());
    };

    // Keep the longest run already in wanted order; move every other item.
    const auto n = scene.size();
    // length[i] is the longest rightly ordered run ending at item i, and previous[i] the item
    // before it in that run. The value n means none, so with an empty scene best stays n and
    // nothing is kept.
    std::vector<std::size_t> length(n, 1), previous(n, n);
    std::size_t best = n;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < i; ++j)
            if (wanted_pos(scene[j].id) < wanted_pos(scene[i].id) && length[j] + 1 > length[i]) {
                length[i] = length[j] + 1;
                previous[i] = j;
            }
        if (best == n || length[i] > length[best]) best = i;
    }
    std::vector<ObsItemId> keep;
    // Walks the run from its end, so keep is in reverse; it is only searched, so its order doesn't
    // matter.
    for (auto i = best; i < n; i = previous[i]) keep.push_back(scene[i].id);

    // Goes in wanted order, so the wanted predecessor of the item at hand is already settled, kept
    // or just moved, and the item can go right behind it.
    for (auto id : wanted) {
        if (std::find(keep.begin(), keep.end(), id) != keep.end()) continue;
        auto from = std::find_if(scene.begin(), scene.end(), [&](const SceneItem& s) { return s.id == id; });
        // Copied before the erase, which ends the iterator. The index is then counted without the
        // item: in scene 1, 2, 3 with 2, 3, 1 wanted, taking 1 out leaves 3 at index 1, so 1 goes
        // to index 2.
        SceneItem item = *from;
        scene.erase(from);
        std::size_t index = 0;
        const auto w = wanted_pos(id);
        if (w > 0) {
            auto pred = std::find_if(scene.begin(), scene.end(), [&](const SceneItem& s) { return s.id == wanted[w - 1]; });
            if (pred != scene.end()) index = static_cast<std::size_t>(pred - scene.begin()) + 1;
        }
        scene.insert(scene.begin() + static_cast<std::ptrdiff_t>(index), item);
        requests.push_back(fmt::format("SetSceneItemIndex {} {} {}", scene_name(side), id, index));
        keep.push_back(id);
    }
}

// Hides before it shows, so an id in both lists ends up enabled. The stacking order comes last and
// leaves the enabled states alone.
void RecordingStagingObs::apply(SceneSide side, const SceneLists& lists) {
    for (auto id : lists.unstaged) set_enabled(side, id, false);
    for (auto id : lists.staged) set_enabled(side, id, true);
    restack(side, lists.scene);
}

void RecordingStagingObs::restack_scene(SceneSide program_side, std::vector<ObsItemId> program_list,
                                        SceneSide preview_side, std::vector<ObsItemId> preview_list) {
    if (!connected) return;
    auto call = fmt::format("restack_scene {} {} {} {}", scene_name(program_side), list_text(program_list),
                            scene_name(preview_side), list_text(preview_list));
    // Both scenes are in one job, so they are reordered together or not at all. The lists are
    // captured by value because the job may run after this call has returned.
    queue(std::move(call), [=, this] {
        restack(program_side, program_list);
        restack(preview_side, preview_list);
    });
}

void RecordingStagingObs::stage_preview(StagePreviewRequest request) {
    if (!connected) {
        events_.send(obs::ui_event::Error{"Not connected to OBS"});
        return;
    }
    auto call = fmt::format("stage_preview main={} list={}{}", request.main_item, list_text(request.preview_list),
                            request.restart ? " restart=" + request.restart->input : std::string());
    queue(std::move(call), [=, this] {
        // Preview is the side that isn't in Program when the job runs.
        const SceneSide side = !program_b;
        // The old items go off first: if the same item is both old and new, it stays enabled at
        // the end.
        if (request.old_main_item) set_enabled(side, *request.old_main_item, false);
        if (request.old_background_item) set_enabled(side, *request.old_background_item, false);
        set_enabled(side, request.main_item, true);
        if (request.background_item) set_enabled(side, *request.background_item, true);
        restack(side, request.preview_list);
        if (request.restart) requests.push_back("TriggerMediaInputAction restart " + request.restart->input);
    });
}

void RecordingStagingObs::hide_scene_item(SceneSide side, ObsItemId item) {
    if (!connected) return;
    queue(fmt::format("hide_scene_item {} {}", scene_name(side), item), [=, this] { set_enabled(side, item, false); });
}

void RecordingStagingObs::show_scene_item(SceneSide side, ObsItemId item) {
    if (!connected) return;
    queue(fmt::format("show_scene_item {} {}", scene_name(side), item), [=, this] { set_enabled(side, item, true); });
}

// Swaps the scenes. With A in Program, B is arranged while still in Preview, then becomes Program;
// A becomes Preview and is arranged only once it is off air. Arranging A earlier would change the
// picture on air.
void RecordingStagingObs::take(SceneLists going_on_air, SceneLists other, std::optional<std::vector<std::size_t>> rows,
                               std::optional<SceneLists> remaining_preview) {
    if (!connected) {
        events_.send(obs::ui_event::Error{"Not connected to OBS"});
        return;
    }
    auto call = fmt::format("take on_air={} other={}{}", list_text(going_on_air.scene), list_text(other.scene),
                            rows ? " rows=" + list_text(std::vector<ObsItemId>(rows->begin(), rows->end())) : "");
    queue(std::move(call), [=, this] {
        const SceneSide incoming = !program_b;
        apply(incoming, going_on_air);
        requests.push_back(fmt::format("SetCurrentProgramScene {}", scene_name(incoming)));
        // Flipping this inside the job is what makes queued jobs with the older stamp fail the
        // take rule in run_queue.
        program_b = incoming;
        requests.push_back(fmt::format("SetCurrentPreviewScene {}", scene_name(!incoming)));
        // remaining_preview, when given, replaces other entirely, though the logged call still
        // shows other's list.
        apply(!incoming, remaining_preview ? *remaining_preview : other);
        // Sent only when the TAKE has really run; a dropped one leaves just the line in log.
        events_.send(obs::ui_event::TakeDone{rows});
    });
}

void RecordingStagingObs::resync_preview(SceneLists preview) {
    if (!connected) return;
    queue("resync_preview " + list_text(preview.scene), [=, this] { apply(!program_b, preview); });
}

// Logged and queued even without a connection; run_queue then discards the job, so no request is
// made unless connected by the time it runs.
void RecordingStagingObs::remove_input(std::string input) {
    queue("remove_input " + input, [=, this] { requests.push_back("RemoveInput " + input); });
}

// Bypasses the queue, so no TAKE can drop it. The event's JSON is left out of the log.
void RecordingStagingObs::emit_browser_event(std::string id, std::string command, std::optional<nlohmann::json>) {
    if (!connected) return;
    calls.push_back(fmt::format("emit_browser_event {} {}", id, command));
}

// Logged whether connected or not, as is set_audio_monitor; neither touches the scenes or
// requests.
void RecordingStagingObs::set_lower_third_opacity(std::string input, std::optional<std::string>, float opacity) {
    calls.push_back(fmt::format("set_lower_third_opacity {} {}", input, opacity));
}

void RecordingStagingObs::set_audio_monitor(std::string input, show::AudioMonitor monitor) {
    calls.push_back(fmt::format("set_audio_monitor {} {}", input, static_cast<int>(monitor)));
}

void RecordingStagingObs::rescan_audio_taps() {
    if (connected) calls.push_back("rescan_audio_taps");
}

void RecordingStagingObs::restart_media(MediaRestart restart) {
    if (connected) calls.push_back(fmt::format("restart_media {} {}", restart.input, restart.start_secs));
}

void RecordingStagingObs::remove_ptz_placeholders(ShotId camera) {
    if (connected) calls.push_back("remove_ptz_placeholders " + camera.to_string());
}

void RecordingStagingObs::set_volume(std::string input, float gain) {
    // A task of its own: OBS hears it at once, whatever the scene-job queue holds.
    calls.push_back(fmt::format("set_volume {} {:.3f}", input, gain));
    // The call is logged even while disconnected, but the request isn't: comparing calls with
    // requests shows what would have reached OBS. A gain of 0.5 is written as 0.500.
    if (connected) requests.push_back(fmt::format("SetInputVolume {} {:.3f}", input, gain));
}

void RecordingStagingObs::play_sound(std::string input, float level) {
    if (!connected) return;
    // The level is set before the restart, so the sound starts at its own volume.
    queue(fmt::format("play_sound {} {:.3f}", input, level), [=, this] {
        requests.push_back(fmt::format("SetInputVolume {} {:.3f}", input, level));
        requests.push_back("TriggerMediaInputAction " + input + " RESTART");
    });
}

void RecordingStagingObs::stop_sound(std::string input) {
    if (!connected) return;
    // Goes through the same queue as play_sound, so a stop asked after a play also runs after it.
    queue("stop_sound " + input, [=, this] { requests.push_back("TriggerMediaInputAction " + input + " STOP"); });
}

void RecordingStagingObs::capture_scene_frame(std::uint64_t request, SceneSide side,
                                              std::vector<std::pair<ShotId, ObsItemId>> expected) {
    if (!connected) {
        // Answers even while disconnected, with the request's number and no picture, so whoever
        // asked isn't left waiting.
        events_.send(obs::ui_event::SceneFrame{request, std::nullopt, {}});
        return;
    }
    // A still is no scene change: a TAKE never drops it. Its picture is 960 wide, as OBS's is.
    queue(fmt::format("capture_scene_frame {} {} ({} shots)", request, scene_name(side), expected.size()),
          [=, this] {
              requests.push_back(fmt::format("GetSourceScreenshot {} jpg 960", scene_name(side)));
              // The picture carries a size but no image data, and the expected shots count only in
              // the logged call.
              events_.send(obs::ui_event::SceneFrame{request, obs::ui_event::ScenePicture{{}, 960, 540}, {}});
          },
          false);
}

}  // namespace app
