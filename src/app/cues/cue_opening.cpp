// Opening a cue: its picture goes into Preview, ready for the next TAKE, with its cameras sent
// to their presets while they are off air and the songs it lets run planned to fade after the
// TAKE. Program is never touched.
#include "app/cues/cue_desk.h"
#include "app/show/cue_shot_ids.h"

#include "app/show/group_staging.h"
#include "diagnostics/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// A row named exactly "Live guests" with no role, no overlay group, not audio, not badge: its
// groups are put up by the Live guests panel, never by a cue.
bool on_plain_live_guests_row(const ShowModel& model, const CuePick& pick) {
    if (pick.kind != CuePick::Kind::Group) return false;
    const LayoutGroup* group = model.group_by_id(pick.id);
    // A pick whose group is gone answers false here, so open_cue keeps it and counts it among the
    // gone ones.
    if (!group || group->layer >= model.layers.size()) return false;
    const auto& layer = model.layers[group->layer];
    return layer.name_text() == "Live guests" && layer.is_plain();
}

bool pick_gone(const ShowModel& model, const CuePick& pick) {
    return pick.kind == CuePick::Kind::Shot ? !model.find_shot(pick.id) : !model.group_by_id(pick.id);
}

// The preset slot the cue asks of the camera shot; home when it has no entry.
std::uint8_t cue_slot(const Cue& cue, const ShotId& shot) {
    // If a shot has two entries, the first one counts.
    for (const auto& entry : cue.ptz)
        if (entry.shot == shot) return entry.preset;
    return 0;
}

// Slots 1 to 4 read the presets at index 0 to 3, so slot 3 reads index 2. An unset preset, slot 0
// or a higher slot falls back to home, and an unset home to 0, 0.
std::pair<float, float> wanted_aim(const Shot& shot, std::uint8_t slot) {
    std::optional<show::Pair> aim;
    if (slot >= 1 && slot <= 4) aim = shot.ptz_presets[slot - 1];
    if (!aim) aim = shot.ptz_home;
    return aim ? std::pair{(*aim)[0], (*aim)[1]} : std::pair{0.0f, 0.0f};
}

// Names are indexed by the slot itself, with home at 0, unlike the presets, which are shifted by
// one. Slot 2 named "Choir" reads "2 · Choir"; without a name it reads "Preset 2".
std::string preset_label(const Shot& shot, std::uint8_t slot) {
    const std::string& name = slot < shot.ptz_names.size() ? shot.ptz_names[slot] : std::string();
    if (slot == 0) return name.empty() ? std::string("Home") : name;
    return name.empty() ? fmt::format("Preset {}", slot) : fmt::format("{} · {}", slot, name);
}

}  // namespace

// The refusals come first, each before anything is staged. Then the picks go into Preview,
// followed by zoom, camera moves, song fades and the groups' left-out rows. The Preview marker is
// set after the staging, and last the cue may become the build cue.
void CueDesk::open_cue(const ShotId& id) {
    auto& model = *model_;
    const Cue* found = cue_in_view(id);
    if (found && found->live_guests) {
        if (hooks_->mode() == AppMode::Build) {
            status("A Live guests cue opens in Show: its guests are put up live, not built.");
            return;
        }
        live_guests_cue_ = id;
        if (!hooks_->live_stage_active()) hooks_->stage_live_guests();
        return;
    }
    // Tested after the Live guests branch, so such a cue is handled without a connection as well.
    if (!obs_->is_connected()) {
        status("Not connected to OBS.");
        return;
    }
    if (!found) return;
    // A copy, because picks are removed from it below while the stored cue must keep them, and
    // because the steps that follow work on the model that found points into.
    Cue cue = *found;
    desk_->prompt_cancel();
    if (cue_click_needs_restage(id)) {
        status(fmt::format("\"{}\" is on air: Build opens it once another cue is up.", cue.name));
        return;
    }
    desk_->settle_edited_layout_groups(true);
    std::optional<ShotId> selected;
    // Kept as an id and not as a place, and read before staging; become_build_cue uses it to
    // decide whether the selection survives.
    if (model.selection().is_shot()) selected = model.shot_id_at(model.selection().row, model.selection().shot);

    // These picks are taken out of the copy only, and so are not reported as gone.
    std::erase_if(cue.picks, [&](const CuePick& pick) { return on_plain_live_guests_row(model, pick); });
    desk_->stage_picks(cue.picks);
    hooks_->clear_preview_reframe();
    const auto cameras = picked_usb_cameras(cue.picks);
    zoom_cameras(cue, cameras);
    // Done before move_cameras, which may put up new placeholders for this cue.
    desk_->take_ptz_placeholders();
    move_cameras(cue, cameras);
    plan_song_fades(cue);
    stage_cue_groups(cue);
    hooks_->rematch_capture_windows();

    // Adds the picks the model can't find now to those already dropped from the cue: one missing
    // now and a dropped_picks of 2 report 3.
    const auto gone = static_cast<std::size_t>(std::count_if(
                          cue.picks.begin(), cue.picks.end(), [&](const CuePick& p) { return pick_gone(model, p); })) +
                      cue.dropped_picks;
    if (gone > 0) status(fmt::format("Cue \"{}\": {} of its picks are gone; the rest are in Preview.", cue.name, gone));
    mark_preview_cue(id);

    // Build counts in any case. A tour with its own screens counts only while its build panel is
    // open and the live stage is not active.
    const bool build_here =
        hooks_->mode() == AppMode::Build ||
        (hooks_->tour_screens() && !hooks_->live_stage_active() && hooks_->build_panel_open());
    if (build_here) become_build_cue(id, cue.picks, selected);
}

void CueDesk::zoom_cameras(const Cue& cue, const std::vector<ShotId>& cameras) {
    // The side Program is not on: with Program on A, program_is_b() is false and the side is B.
    // Zooming the other side would change the picture on air.
    const SceneSide side = !obs_->program_is_b();
    for (const auto& id : cameras) {
        const Shot* shot = model_->shot_by_id(id);
        if (!shot) continue;
        const auto slot = cue_slot(cue, id);
        // Full picture, centred. It is sent even when the slot has no zoom saved, so a zoom set by
        // an earlier cue doesn't stay.
        float zoom = 1.0f;
        show::Pair centre{0.5f, 0.5f};
        if (slot < 5) {
            // Saved as a percentage: 150 becomes 1.5. Zoom and centre are looked up separately, so
            // one may be saved without the other.
            if (shot->ptz_zoom[slot]) zoom = static_cast<float>(*shot->ptz_zoom[slot]) / 100.0f;
            if (shot->ptz_zoom_at[slot]) centre = *shot->ptz_zoom_at[slot];
        }
        hooks_->set_shot_zoom(id, side, zoom, centre[0], centre[1]);
    }
}

// Only cameras off air are moved. For one on air, the status line tells the operator why it stays.
void CueDesk::move_cameras(const Cue& cue, const std::vector<ShotId>& cameras) {
    const auto& model = *model_;
    for (const auto& id : cameras) {
        const Shot* shot = model.shot_by_id(id);
        if (!shot) continue;
        const auto& device = shot->source_ref;
        if (!hooks_->is_usb_camera(device) || !hooks_->ptz_ready(device)) continue;
        const auto slot = cue_slot(cue, id);
        bool on_air = false;
        // Goes by the device and not by the shot: two shots can share one camera, and moving it
        // for this cue would swing the other shot's picture on Program. Without the on-air rules
        // every camera counts as off air.
        if (hooks_->on_air_rules())
            for (std::size_t row = 0; row < model.program().rows.size() && row < model.layers.size(); ++row)
                for (const auto& s : model.layers[row].shots)
                    if (s.id == model.program().rows[row] && s.source_type == show::SourceType::Camera &&
                        s.source_ref == device)
                        on_air = true;
        if (!on_air) {
            hooks_->send_ptz_move(*shot, slot);
            if (hooks_->mode() == AppMode::Show)
                hooks_->start_ptz_focus_search(id, slot);
            else
                hooks_->ptz_still_due(id, slot);
            continue;
        }
        // On air the camera stays where it is; Show may put the preset's still up meanwhile.
        const auto [pan, tilt] = wanted_aim(*shot, slot);
        const auto last = hooks_->last_aim(device);
        // Both axes must be within half a unit of the wanted aim: for pan 10, a last aim of 10.4
        // is in place and 10.5 is not. With no last aim the camera counts as out of place.
        const bool in_place = last && std::abs(last->first - pan) < 0.5f && std::abs(last->second - tilt) < 0.5f;
        // stage_ptz_placeholder comes last because it acts as well as answers: it must run only in
        // Show with the camera out of place. If it returns false, the shorter message is used.
        if (hooks_->mode() == AppMode::Show && !in_place && hooks_->stage_ptz_placeholder(*shot, slot)) {
            const auto label = preset_label(*shot, slot);
            status(fmt::format("\"{}\": {} is on air, so it stays where it is: Preview shows {}'s still, and it moves at TAKE.",
                               cue.name, shot->name, label));
        } else {
            status(fmt::format("\"{}\": {} is on air, so it stays where it is.", cue.name, shot->name));
        }
    }
}

// Looks for songs on Program that the cue doesn't pick, and plans their fade-out. The old plan is
// dropped before the early return, so opening a cue outside Show leaves no plan behind.
void CueDesk::plan_song_fades(const Cue& cue) {
    auto& model = *model_;
    desk_->forget_song_fade_plan();
    const auto p = cue_position(program_cue());
    if (hooks_->mode() != AppMode::Show || !p) return;
    const auto& cues = model.rundowns[model.active_rundown()].cues;
    for (std::size_t row = 0; row < model.layers.size() && row < model.program().rows.size(); ++row) {
        const auto s = model.program().rows[row];
        if (model.layers[row].audio || !s) continue;
        const bool kept = std::any_of(cue.picks.begin(), cue.picks.end(), [&](const CuePick& pick) {
            return pick.kind == CuePick::Kind::Shot && pick.id == *s;
        });
        // A song already on its way out must not be planned a second time.
        const bool fading = std::any_of(desk_->fades().songs.begin(), desk_->fades().songs.end(),
                                        [&](const SongFade& f) { return f.shot == *s; });
        if (kept || fading) continue;
        std::optional<float> fade;
        // Walks back from the cue on Program to the first, so the latest cue that ran the song
        // sets its fade. With Program at 2 it visits 2, 1 and 0; testing before the decrement
        // keeps the unsigned index from wrapping.
        for (std::size_t i = *p + 1; i-- > 0 && !fade;)
            for (const auto& run : cues[i].runs)
                if (run.shot == *s) {
                    fade = run.fade_secs;
                    break;
                }
        // No run found, or a fade of zero or less, plans nothing. Written as "not greater than",
        // it also catches a value that is not a number.
        if (!fade || !(*fade > 0.0f)) continue;
        const auto& shots = model.layers[row].shots;
        auto index = std::find_if(shots.begin(), shots.end(), [&](const Shot& shot) { return shot.id == *s; });
        if (index == shots.end()) continue;
        desk_->hold_song_for_fade(row, static_cast<std::size_t>(index - shots.begin()), *fade);
    }
}

// Stages each group of the cue and then takes out the rows that were left out of it, so leaving
// rows out must follow the staging call.
void CueDesk::stage_cue_groups(const Cue& cue) {
    auto& model = *model_;
    for (const auto& pick : cue.picks) {
        if (pick.kind != CuePick::Kind::Group) continue;
        const LayoutGroup* found = model.group_by_id(pick.id);
        if (!found) continue;
        // A copy, since the calls below change the model while the group is still needed.
        const LayoutGroup group = *found;
        const auto left = rows_left_out(model, group.id);
        const std::vector<std::size_t> rows(left.begin(), left.end());

        desk_->stage_group_picks_playing_on(group);

        const auto picks = layout_group_picks(model, group);
        auto leave_out = [&](std::size_t y) {
            // OBS is told only when unstaging really changed something.
            if (obs_->is_connected() && desk_->unstage_preview_row(y)) desk_->push_staging_to_obs();
            model.park_row(group.id, y);
            // A row with a role or an overlay group that is showing on Program is also marked to
            // go dark, so it doesn't stay up after the TAKE.
            const bool structure = y < model.layers.size() && (model.layers[y].role || model.layers[y].group);
            if (structure && y < model.program().rows.size() && model.program().rows[y])
                desk_->leave_dark_at_take(y);
        };
        for (auto x : rows) {
            leave_out(x);
            const auto band = name_band_row(model, x);
            // The name band goes out with its row only if this group puts a shot there; otherwise
            // what the band holds is not the group's.
            if (band && std::any_of(picks.begin(), picks.end(),
                                    [&](const GroupPick& gp) { return gp.row == *band && gp.shot; }))
                leave_out(*band);
        }
        model.pin_group(group.id);
    }
}

void CueDesk::become_build_cue(const ShotId& id, const std::vector<CuePick>& picks,
                               const std::optional<ShotId>& selected) {
    auto& model = *model_;
    // Reopening the same cue skips this block, so selection and open edits survive and only the
    // recorded picks are refreshed.
    if (build_cue_ != id) {
        edited_cue_.reset();
        const auto cameras = picked_usb_cameras(picks);
        // Found again by id, as the shot may have changed place. A position exists only if
        // selected has a value, which makes reading it below valid.
        const auto at = selected ? model.find_shot(*selected) : std::nullopt;
        if (at && std::find(cameras.begin(), cameras.end(), *selected) != cameras.end())
            model.select_shot(at->first, at->second);
        else
            model.clear_selection();
        hooks_->send_pending_ptz_move();
        hooks_->drop_open_build_edits();
    }
    // Set after the comparison above and before preview_picks(), which reads it.
    build_cue_ = id;
    build_cue_picks_ = preview_picks();
}

void CueDesk::open_cue_and_select(const ShotId& id) {
    auto& model = *model_;
    // Counts each request, including one that is put off or refused.
    ++cue_opens_;
    // Preview is cleared once the last TAKE has reached OBS and its transition ended: a cue
    // staged before that would be wiped from Preview and the next TAKE would take nothing. It
    // comes up with that clear instead.
    const auto& take = desk_->take_state();
    // A clear that names no rows empties all of Preview; one limited to some rows doesn't hold the
    // cue back.
    const bool full_clear_due = std::any_of(take.preview_clears.begin(), take.preview_clears.end(),
                                            [](const PreviewClear& clear) { return !clear.rows; });
    if (hooks_->mode() == AppMode::Show && (desk_->take_on_its_way() || full_clear_due)) {
        // Live guests cues are not put off, and an id not in view falls through to open_cue, which
        // handles both. A cue put off here is opened by open_next_cue.
        if (const Cue* cue = cue_in_view(id); cue && !cue->live_guests) {
            next_cue_ = id;
            status(fmt::format("\"{}\" comes into Preview as soon as the last TAKE is on Program.", cue->name));
            return;
        }
    }
    // Drops a cue still waiting from an earlier click, which would otherwise come up later over
    // this one.
    next_cue_.reset();
    open_cue(id);
    if (hooks_->mode() != AppMode::Show || hooks_->tour_screens()) return;
    // Looked up afresh, because opening the cue may have changed the rundown.
    const Cue* cue = cue_in_view(id);
    const auto shots = cue ? cue_shot_ids(model, *cue) : std::vector<CueShotEntry>{};
    if (shots.empty()) {
        model.clear_selection();
        return;
    }
    const auto& first = shots.front();
    model.select_shot(first.row, first.place);
    const bool guest = model.layers[first.row].shots[first.place].source_type == show::SourceType::BrowserSource;
    hooks_->show_side_tab(guest ? SideTab::Guests : SideTab::Feeds);
}

// Lists the camera shots behind the picks, with groups opened up into their shots. Shot A plus a
// group of B and A gives A, B: the first place is kept and no camera shot is handled twice.
std::vector<ShotId> CueDesk::picked_usb_cameras(const std::vector<CuePick>& picks) const {
    const auto& model = *model_;
    std::vector<ShotId> shots;
    for (const auto& pick : picks) {
        if (pick.kind == CuePick::Kind::Shot) {
            shots.push_back(pick.id);
        } else if (const LayoutGroup* group = model.group_by_id(pick.id)) {
            for (const auto& group_pick : layout_group_picks(model, *group))
                if (group_pick.shot) shots.push_back(*group_pick.shot);
        }
    }
    keep_usb_camera_shots(shots);
    std::vector<ShotId> once;
    for (const auto& id : shots)
        if (std::find(once.begin(), once.end(), id) == once.end()) once.push_back(id);
    return once;
}

// Removes shots that are gone, are not cameras or are not on a USB device. The device is asked
// about last, and for camera shots only. With the answer CueHooks gives in cue_hooks.cpp, false
// for each device, the list ends up empty and no camera is zoomed or moved.
void CueDesk::keep_usb_camera_shots(std::vector<ShotId>& shots) const {
    std::erase_if(shots, [&](const ShotId& id) {
        const Shot* shot = model_->shot_by_id(id);
        return !shot || shot->source_type != show::SourceType::Camera || !hooks_->is_usb_camera(shot->source_ref);
    });
}

}  // namespace app
