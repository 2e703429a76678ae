/*
 * Drives the PTZ cameras from a once-per-frame `upkeep`, which first drains the PTZ thread's
 * reports into `states_` and then steps the placeholders, the covered TAKE, the glides and the
 * stills. A camera live in Program is not moved for Preview: a placeholder stands in until the
 * camera leaves Program or a TAKE brings its shot there. OBS's answers come back through
 * `take_event`, which feeds the cover's items and the focus jobs that later frames act on.
 * Commands leave through `aim` and `send_lens`, which also note the last value sent, and other
 * methods rely on those notes.
 */
#include "app/ptz/camera_moves.h"

#include "app/show/row_queries.h"
#include "base/unicode_text.h"
#include "obs/ptz_in_obs.h"
#include "ptz/camera_id.h"
#include "ptz/stand_in.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace app {

using namespace std::chrono_literals;

std::pair<float, float> slot_aim(const show::ShotSettings& shot, std::uint8_t slot) {
    const auto home = shot.ptz_home.value_or(show::Pair{0, 0});
    // Presets count from index 0, so slot 1 reads `ptz_presets[0]` and slot 4 reads
    // `ptz_presets[3]`. The range test has to stand before the index; a slot of 5 or more falls
    // through to Home's aim.
    if (slot >= 1 && slot <= 4 && shot.ptz_presets[slot - 1]) return {(*shot.ptz_presets[slot - 1])[0], (*shot.ptz_presets[slot - 1])[1]};
    return {home[0], home[1]};
}

namespace {

bool is_camera(const Shot& shot) { return shot.source_type == show::SourceType::Camera; }

// An entry may also say that the camera is only being watched or has failed; `get_if` gives null
// for those, so they count as not usable.
bool usable_for_aiming(const PtzCameraEntry& entry) {
    const auto* state = std::get_if<ptz::PtzCameraState>(&entry);
    return state && state->pan_range && state->tilt_range;
}

}  // namespace

// The focus jobs hold callbacks that capture `this`, so the object must stay at one address for
// its lifetime. The model, desk and OBS port are kept as plain pointers and must outlive it.
CameraMoves::CameraMoves(ShowModel& model, StagingPort& desk, CameraMovesObs& obs, ptz::PtzHandle ptz, Now now,
                         Flag program_on_air, Flag in_build)
    : model_(&model), desk_(&desk), obs_(&obs), ptz_(std::move(ptz)), now_(std::move(now)),
      program_on_air_(std::move(program_on_air)), in_build_(std::move(in_build)),
      focus_checks_([this](const ptz::UsbCameraId& camera, std::optional<std::uint16_t> focus) { send_lens(camera, focus); },
                    [this](const std::string& text) { status(text); }),
      focus_maps_([this](const ptz::UsbCameraId& camera, std::optional<std::uint16_t> focus) { send_lens(camera, focus); },
                  [this](FocusMapResult result) { focus_map_done(std::move(result)); }),
      focus_sweeps_([this](const ptz::UsbCameraId& camera, std::optional<std::uint16_t> focus) { send_lens(camera, focus); },
                    [this](const std::string& text) { status(text); }) {}

// Compares devices, not shots: another shot of the same camera in Program makes it live too.
// Identifiers are trimmed on both sides, so stray blanks around one don't hide a match. Without a
// `program_on_air_` function nothing counts as live.
bool CameraMoves::camera_on_air(const std::string& device) const {
    if (!program_on_air_ || !program_on_air_()) return false;
    const auto wanted = unicode_text::trim(device);
    for (const auto& slot : model_->program().rows) {
        if (!slot) continue;
        const Shot* shot = model_->shot_by_id(*slot);
        if (shot && is_camera(*shot) && unicode_text::trim(shot->source_ref) == wanted) return true;
    }
    return false;
}

// ---- placeholders ---------------------------------------------------------------------------

bool CameraMoves::stage_placeholder(const ShotId& id, std::uint8_t slot) {
    const Shot* shot = model_->shot_by_id(id);
    if (!shot) return false;
    const SceneSide side = preview_side();
    const auto item = side ? shot->item_b : shot->item_a;
    if (!item) return false;
    std::shared_ptr<const std::vector<std::uint8_t>> still;
    if (auto found = slot_pictures.find({shot->input_name, slot}); found != slot_pictures.end()) still = found->second;
    // Each placement gets a new number, and `take_event` accepts only the shot's latest. If a shot
    // is staged as 7 and again as 8 before OBS answers, the answer for 7 is ignored and can't
    // attach the older item.
    const auto generation = ++placeholder_counter_;
    generations_[id] = generation;
    desk_->forget_ptz_placeholder(id);
    desk_->note_ptz_placeholder(PlaceholderItem{side, *item, 0, id, slot});
    obs_->place_ptz_placeholder(id, generation, *item, still, obs::ptz_placeholder_label(shot->name));

    // The sweep's page is written with the first placeholder, and again after `forget_obs_state`
    // clears the flag. A failed write leaves the flag false, so the next placeholder staged tries
    // again.
    if (!light_sweep_written_) {
        auto [w, h] = obs_->canvas_size();
        auto [pw, ph] = obs::move_cover_size(obs::CanvasSize{float(w), float(h)});
        if (auto page = light_sweep_page(pw, ph)) {
            light_sweep_written_ = true;
            obs_->load_light_sweep(page->string());
        } else {
            status("The graphic that covers a PTZ camera's move couldn't be written: TAKE moves the camera on air.", true);
        }
    }
    return true;
}

void CameraMoves::placeholder_upkeep() {
    if (desk_->ptz_placeholders().empty()) return;
    const SceneSide p = preview_side();
    // The predicate below must push exactly one value when it returns true and none when it
    // returns false; otherwise `moves[k]` no longer belongs to `dropped[k]`.
    std::vector<bool> moves;  // for each placeholder dropped, in order: its camera moves
    const auto dropped = desk_->drop_ptz_placeholders([&](const PlaceholderItem& entry) {
        const Shot* shot = model_->shot_by_id(entry.camera);
        const bool staged = std::any_of(model_->preview().rows.begin(), model_->preview().rows.end(),
                                        [&](const StagingSlot& s) { return s == entry.camera; });
        // These placeholders go without a camera move: the shot is gone or no longer in Preview,
        // Build mode is on, or the scenes have swapped and the entry's side is not Preview any
        // more.
        if (!shot || !staged || (in_build_ && in_build_()) || entry.side != p) {
            moves.push_back(false);
            return true;
        }
        // While the camera is live its placeholder stays. Once it has left Program with the shot
        // still staged, the placeholder goes and the real camera moves to the slot.
        if (camera_on_air(shot->source_ref)) return false;
        moves.push_back(true);
        return true;
    });
    for (std::size_t k = 0; k < dropped.size(); ++k) {
        const auto& entry = dropped[k];
        obs_->remove_ptz_placeholders(entry.camera);
        // With the generation erased, a late "placed" answer for this shot finds no match in
        // `take_event` and is dropped.
        generations_.erase(entry.camera);
        if (!moves[k]) continue;
        const Shot* shot = model_->shot_by_id(entry.camera);
        if (!shot) continue;
        auto camera = ptz::usb_camera_id(shot->source_ref);
        if (!camera) continue;
        // The move sends the slot's saved focus, and the search then tries values around it, so
        // the move has to come first.
        send_ptz_move(*camera, *shot, entry.preset);
        start_ptz_focus_search(entry.camera, entry.preset);
    }
}

// ---- moves ----------------------------------------------------------------------------------

void CameraMoves::send_lens(const ptz::UsbCameraId& camera, std::optional<std::uint16_t> focus) {
    const ptz::PtzCommand command = ptz::command::Lens{camera, focus};
    if (on_command) on_command(command);
    ptz_.commands.send(command);
    // An autofocus command is noted as well: an entry holding none means autofocus was sent, while
    // no entry means no lens command has gone out. `focus_job_camera` treats the two differently.
    last_lens_[camera] = focus;
}

void CameraMoves::aim(const ptz::UsbCameraId& camera, float pan, float tilt) {
    const ptz::PtzCommand command = ptz::command::Aim{camera, pan, tilt};
    if (on_command) on_command(command);
    ptz_.commands.send(command);
    last_aims_[camera] = {pan, tilt};
}

std::optional<std::pair<float, float>> CameraMoves::last_aim(const ptz::UsbCameraId& camera) const {
    auto found = last_aims_.find(camera);
    if (found == last_aims_.end()) return std::nullopt;
    return found->second;
}

void CameraMoves::send_ptz_move(const ptz::UsbCameraId& camera, const Shot& shot, std::uint8_t slot) {
    const auto aim = slot_aim(shot, slot);
    // The aim goes out only once the camera has reported both pan and tilt ranges. The focus below
    // is sent either way, so a camera without them still gets its lens value.
    if (auto entry = states_.find(camera); entry != states_.end() && usable_for_aiming(entry->second))
        this->aim(camera, aim.first, aim.second);
    send_lens(camera, slot <= 4 ? shot.ptz_focus[slot] : std::nullopt);
}

void CameraMoves::move_uncovered_cameras(const std::vector<std::pair<ShotId, std::uint8_t>>& moves) {
    for (const auto& [id, slot] : moves) {
        // The TAKE may not have brought every listed shot to Program; one that isn't there is left
        // where it is.
        if (!model_->program().holds(id)) continue;
        const Shot* shot = model_->shot_by_id(id);
        if (!shot) continue;
        auto camera = ptz::usb_camera_id(shot->source_ref);
        if (!camera) continue;
        send_ptz_move(*camera, *shot, slot);
        // A camera moved on air ends on autofocus.
        send_lens(*camera, std::nullopt);
    }
    // Runs after the loop, so a lens value sent here is not overwritten by the loop's autofocus.
    take_focus_at_take();
}

// ---- the covered TAKE -----------------------------------------------------------------------

bool CameraMoves::cover_wanted() const {
    if (in_build_ && in_build_()) return false;
    if (desk_->ptz_placeholders().empty() || !light_sweep_ready_) return false;
    // A TAKE is covered only from 1.5 s after OBS reported the sweep loaded: ready at 10.0 s,
    // covered from 11.5 s. The test above must come first, as this line reads the optional.
    return now_() - *light_sweep_ready_ >= 1500ms;
}

void CameraMoves::start_cover() {
    if (obs_->is_connected()) obs_->stinger(true);
    const auto now = now_();
    // The desk's transition duration has to be saved now, because `cover_step` sets it to 100 ms
    // for the cut and `open_cover` puts this value back.
    cover_ = PtzTakeCover{.closes_at = now + 920ms, .saved_transition_ms = desk_->take_state().transition_duration_ms};
}

void CameraMoves::open_cover(const char* reason, double seconds) {
    // Needs a running cover. Setting `opened_at` ends the settling phase, but `cover_` itself
    // stays for the second in which the sweep leaves the picture.
    cover_->opened_at = now_();
    if (obs_->is_connected()) obs_->stinger(false);
    desk_->note_transition_duration(cover_->saved_transition_ms);
    obs_->queue_transition_duration(cover_->saved_transition_ms);
    status(fmt::format("TAKE: opened on the cue {:.1f} s after the cut ({}).", seconds, reason));
}

void CameraMoves::take_reached_obs() {
    // A report before the cover's own cut belongs to some other transition, and a second one would
    // restart the settling clock; both are ignored.
    if (!cover_ || !cover_->cut_at || cover_->cut_done_at) return;
    const auto now = now_();
    cover_->cut_done_at = now;
    for (auto& item : cover_->items) item.next_still_at = now;
}

// Steps through three phases told apart by `cut_at` and `opened_at`: closing, settling, opening.
// With a start at 0 s the cut comes at about 0.92 s, the cover opens by about 4.92 s at the
// latest, and it is gone a second after opening.
void CameraMoves::cover_step() {
    if (!cover_) return;
    const auto now = now_();
    auto& cover = *cover_;
    if (!cover.cut_at) {
        if (now < cover.closes_at) return;
        for (const auto& placeholder : desk_->ptz_placeholders()) {
            const Shot* shot = model_->shot_by_id(placeholder.camera);
            if (!shot || shot->input_name.empty()) continue;
            // Two placeholders can share an input. One item per input is enough, and `take_event`
            // hands a still only to the first item that matches.
            const bool listed = std::any_of(cover.items.begin(), cover.items.end(),
                                            [&](const PtzCoverItem& i) { return i.input == shot->input_name; });
            if (!listed) cover.items.push_back(PtzCoverItem{shot->input_name, std::nullopt, now, std::nullopt, false, false});
        }
        // The items are gathered, `cut_at` is set and the 100 ms duration queued before
        // `take_now`, so the TAKE runs with the short transition and whatever it calls finds the
        // cover past its closing phase.
        cover.cut_at = now;
        desk_->note_transition_duration(100);
        obs_->queue_transition_duration(100);
        desk_->take_now();
        return;
    }
    if (!cover.opened_at) {
        // Until OBS has made the cut the pictures still show the old shot: nothing to compare.
        // With no camera to watch there is nothing to wait for, whether OBS reports the cut or not.
        const auto since_cut = std::chrono::duration<double>(now - *cover.cut_at).count();
        if (!cover.cut_done_at && !cover.items.empty()) {
            if (cover.take_again) open_cover("TAKE pressed", since_cut);
            else if (now - *cover.cut_at >= 4s) open_cover("the limit", since_cut);
            return;
        }
        for (auto& item : cover.items) {
            // At most one still per input is under way, and requests are at least 60 ms apart. If
            // an answer never comes, the item asks no more and the 4 s limit or a TAKE press opens
            // the cover.
            if (item.still_asked || now < item.next_still_at) continue;
            item.still_asked = true;
            item.next_still_at = now + 60ms;
            obs_->settle_still(item.input);
        }
        const auto d = now - cover.cut_done_at.value_or(*cover.cut_at);
        const double seconds = since_cut;
        // A picture that is still may belong to a camera that hasn't started yet, so without seen
        // movement it counts only from 1 s after the cut. A camera that moved and has been still
        // since 0.6 s is settled at 0.8 s. With no items this is true at once, and the 350 ms
        // below is the only wait.
        const bool all_settled = std::all_of(cover.items.begin(), cover.items.end(), [&](const PtzCoverItem& i) {
            return i.still_since && now - *i.still_since >= 200ms && (d >= 1s || i.moved);
        });
        if (all_settled && (d >= 350ms || cover.take_again)) open_cover("the camera settled", seconds);
        else if (cover.take_again) open_cover("TAKE pressed", seconds);
        else if (now - *cover.cut_at >= 4s) open_cover("the limit", seconds);
        return;
    }
    if (now - *cover.opened_at >= 1s) cover_.reset();
}

// ---- every frame ----------------------------------------------------------------------------

void CameraMoves::apply_camera_reports() {
    if (!ptz_.events) return;
    while (auto report = ptz_.events->try_recv()) {
        if (auto* s = std::get_if<ptz::event::State>(&*report)) {
            // Usable means pan and tilt: a camera that first reported without them and now has
            // them is as new as one reporting for the first time.
            auto entry = states_.find(s->camera);
            // Has to be read before `states_` is overwritten below, or no camera would ever look
            // new.
            const bool was_usable = entry != states_.end() && usable_for_aiming(entry->second);
            const bool newly_usable = !was_usable && s->state.pan_range && s->state.tilt_range;
            if (newly_usable)
                status(fmt::format("PTZ camera: pan {:.0f}° to {:.0f}°, tilt {:.0f}° to {:.0f}° (USB {:04x}:{:04x}).",
                                   s->state.pan_range->first, s->state.pan_range->second, s->state.tilt_range->first,
                                   s->state.tilt_range->second, s->camera.vendor_id, s->camera.product_id));
            // Only the first report sets the last aim; later ones leave it, so a position reported
            // on the way can't replace the aim that was sent.
            last_aims_.try_emplace(s->camera, s->state.pan, s->state.tilt);
            states_[s->camera] = s->state;
            // Comes after the state is stored, because `send_ptz_move` looks in `states_` to
            // decide whether it may aim.
            if (newly_usable) send_home(s->camera);
        } else if (auto* f = std::get_if<ptz::event::Failed>(&*report)) {
            auto entry = states_.find(f->camera);
            // Only the failure of a camera that could be aimed is told. Further failures find a
            // failed entry and stay quiet, and a later usable report counts as new and sends the
            // camera Home again.
            const bool shown = entry != states_.end() && usable_for_aiming(entry->second);
            if (shown) status(fmt::format("PTZ camera: {}.", f->message), true);
            states_[f->camera] = CameraFailed{f->message, shown};
        } else if (auto* l = std::get_if<ptz::event::LensRefused>(&*report)) {
            status(fmt::format("PTZ camera (USB {:04x}:{:04x}): focus refused ({}).", l->camera.vendor_id,
                               l->camera.product_id, l->message),
                   true);
        } else if (auto* pose = std::get_if<ptz::event::StandInPose>(&*report)) {
            if (!ptz::stand_in()) continue;
            std::vector<std::string> inputs;
            const auto stand_in_camera = [](const Shot& shot) {
                return unicode_text::trim(shot.source_ref) == ptz::stand_in_ref;
            };
            for (const auto& [row, i] : rows::cover_candidate_cameras(*model_, {}, stand_in_camera))
                inputs.push_back(model_->layers[row].shots[i].input_name);
            // Sorted first because `unique` removes only neighbours that are equal; each input is
            // then aimed once however many shots use it.
            std::sort(inputs.begin(), inputs.end());
            inputs.erase(std::unique(inputs.begin(), inputs.end()), inputs.end());
            obs_->aim_stand_in(std::move(inputs), pose->pan, pose->tilt);
        }
    }
}

// The first camera shot of the camera goes Home, unless the camera is live.
void CameraMoves::send_home(const ptz::UsbCameraId& camera) {
    for (const auto& layer : model_->layers)
        for (const auto& shot : layer.shots) {
            if (!is_camera(shot) || ptz::usb_camera_id(shot.source_ref) != camera) continue;
            if (!camera_on_air(shot.source_ref)) send_ptz_move(camera, shot, 0);
            return;
        }
}

const std::vector<std::pair<std::size_t, std::size_t>>& CameraMoves::camera_shots() {
    return camera_shots_.get(model_->revision(), [&] {
        std::vector<std::pair<std::size_t, std::size_t>> places;
        for (std::size_t row = 0; row < model_->layers.size(); ++row)
            for (std::size_t i = 0; i < model_->layers[row].shots.size(); ++i)
                if (is_camera(model_->layers[row].shots[i])) places.emplace_back(row, i);
        return places;
    });
}

void CameraMoves::watch_cameras() {
    const auto watch = [&](const std::string& device) {
        auto camera = ptz::usb_camera_id(device);
        // Any entry, even a failed one, means the camera was already asked for, so Watch goes out
        // once per camera although this runs every frame.
        if (!camera || states_.contains(*camera)) return;
        states_[*camera] = CameraWatching{};
        ptz_.commands.send(ptz::command::Watch{*camera});
    };
    for (const auto& [row, i] : camera_shots()) watch(model_->layers[row].shots[i].source_ref);
    // The cameras OBS lists too: the Feeds tab marks the ones that can be aimed.
    if (model_->camera_devices())
        for (const auto& device : *model_->camera_devices()) watch(device.id);
}

// The reports come first so that every later step sees this frame's camera states, and the
// placeholders are cleared out before `cover_step` collects its cameras from them.
void CameraMoves::upkeep() {
    apply_camera_reports();
    prepare_camera_inputs();
    take_slot_stills();
    placeholder_upkeep();
    cover_step();
    live_glide_step();
    focus_glide_step();
    end_focus_jobs_on_air();
    ask_stills();
    lock_cameras_again();
    watch_cameras();
}

bool CameraMoves::take_event(obs::UiEvent& event) {
    if (auto* placed = std::get_if<obs::ui_event::PtzPlaceholderPlaced>(&event)) {
        const ShotId id = shot_id_from_event(placed->shot);
        auto generation = generations_.find(id);
        if (generation == generations_.end() || generation->second != placed->serial) return true;
        desk_->ptz_placeholder_placed(id, placed->item);
        desk_->push_staging_to_obs();
        return true;
    }
    if (auto* still = std::get_if<obs::ui_event::PtzSnapshotPng>(&event)) {
        if (!cover_) return true;
        const auto now = now_();
        for (auto& item : cover_->items) {
            if (item.input != still->source) continue;
            item.still_asked = false;
            // An answer without a picture still frees the item to ask again, but leaves its
            // settling state as it was.
            if (!still->picture) break;
            SettleState state{std::move(item.last_still), item.still_since, item.moved};
            take_settle_still(state, std::move(*still->picture), now);
            item.last_still = std::move(state.last_still);
            item.still_since = state.still_since;
            item.moved = state.moved;
            break;
        }
        return true;
    }
    if (auto* focus = std::get_if<obs::ui_event::PtzFocusStill>(&event)) {
        still_in_flight_.reset();
        const auto now = now_();
        // The three focus jobs read the picture before it is moved into `camera_picture`; moving
        // it earlier would leave them an emptied one.
        focus_maps_.take_still(focus->source, focus->picture, now);
        focus_sweeps_.take_still(focus->source, focus->picture, now);
        focus_checks_.take_still(focus->source, focus->picture, now);
        camera_picture = CameraPicture{focus->source, std::move(focus->picture), now};
        return true;
    }
    if (auto* slot_still = std::get_if<obs::ui_event::PtzSnapshot>(&event)) {
        keep_slot_still(*slot_still);
        return true;
    }
    // A sweep OBS could not load is said by the OBS report texts; TAKEs then go uncovered.
    if (auto* ready = std::get_if<obs::ui_event::MoveCoverReady>(&event)) {
        if (ready->ready) light_sweep_ready_ = now_();
        return true;
    }
    return false;
}

// What the PTZ thread told and was sent (`states_`, `last_aims_`, `last_lens_`) stays, as it
// doesn't depend on OBS. `placeholder_counter_` isn't reset either, so an answer from before can't
// match the number of a new placement.
void CameraMoves::forget_obs_state() {
    desk_->forget_ptz_placeholders();
    generations_.clear();
    cover_.reset();
    light_sweep_written_ = false;
    light_sweep_ready_.reset();
    prepared_inputs_.clear();
    live_glide_.reset();
    live_windows.clear();
}

std::optional<obs::GreyPicture> CameraMoves::cover_still(const std::string& input) const {
    std::optional<obs::GreyPicture> still;
    if (cover_)
        for (const auto& item : cover_->items)
            if (item.input == input && item.last_still) still = *item.last_still;
    return still;
}

}  // namespace app
