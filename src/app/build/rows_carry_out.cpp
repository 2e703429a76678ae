// The rows panel's second phase: each request of the frame carried out, in a fixed order, after
// the whole panel has been drawn. A request naming a row or shot that no longer exists is ignored.
#include "app/desk_hooks/audio_port.h"
#include "app/show/edited_copies.h"
#include "app/build/build_desk.h"
#include "app/build/build_area.h"
#include "app/desk_context.h"
#include "app/show/box_content.h"
#include "app/show/group_building.h"
#include "app/show/group_staging.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace app {

// Keeps pointers to its arguments, so these must outlive the desk. audio may be null: carry_out
// then answers a mute request with a status line. window_ stays empty.
BuildDesk::BuildDesk(ShowModel& model, StagingPort& desk, BuildHooks& hooks, AudioPort* audio)
    : model_(&model), desk_(&desk), hooks_(&hooks), audio_(audio), area_(std::make_unique<BuildArea>()) {}

BuildDesk::BuildDesk(ShowModel& model, const BuildNeighbours& neighbours, StagingPort& desk, AudioPort& audio,
                     BuildHooks& hooks)
    : BuildDesk(model, desk, hooks, &audio) {
    window_.emplace(neighbours);
}

// Defaulted here, where build_area.h is included: the unique_ptr needs the complete BuildArea to
// delete it.
BuildDesk::~BuildDesk() = default;

// This and the accessors after it read window_ without a test, so they may be called only on a
// desk built with neighbours; select_row_shot tests window_ first.
DeskContext& BuildDesk::context() const { return window_->context; }
CuePort& BuildDesk::cues() const { return window_->cues; }
TitlePort& BuildDesk::title_desk() const { return window_->titles; }
LibraryPort& BuildDesk::library_desk() const { return window_->library; }
GuestPort& BuildDesk::guest_desk() const { return window_->guests; }
OnboardingPort& BuildDesk::onboarding_desk() const { return window_->onboarding; }
ShowFilePort& BuildDesk::show_file_desk() const { return window_->show_files; }
MainWindowsPort& BuildDesk::main_windows_desk() const { return window_->main_windows; }
ObsConnectionPort& BuildDesk::obs_connection_desk() const { return window_->obs_connection; }
FeedsPort& BuildDesk::feeds_desk() const { return window_->feeds; }
PtzPort& BuildDesk::ptz_desk() const { return window_->ptz; }

// Both bounds are needed, in this order: the shot count can only be read once the row is known to
// exist.
bool BuildDesk::valid_shot(std::size_t row, std::size_t shot) const {
    return row < model_->layers.size() && shot < model_->layers[row].shots.size();
}

GroupStagingFacts BuildDesk::group_staging(const LayoutGroup& group) const {
    const auto [in_preview, on_program] = layout_group_staging(*model_, desk_->groups(), group);
    return {in_preview, on_program};
}

void BuildDesk::restart_all_row_timers() {
    for (auto& [row, start] : state_.row_timers) start.reset();
}

// What a click on the shot's tile asks, carried out as the rows panel's request.
void BuildDesk::select_clicked_shot(std::size_t row, std::size_t index) {
    // Going through carry_out gives the click the range check that select_shot lacks.
    RowsPanelRequests select;
    select.select_shot = RowShot{row, index};
    carry_out(select);
}

// Requests are tested one by one, so a frame can carry several. Staging comes before selecting,
// row edits follow, and drags come last. Layers can change along the way, so the tests ask the
// model anew instead of keeping a count from the start.
void BuildDesk::carry_out(RowsPanelRequests& r) {
    auto& model = *model_;
    const auto rows = [&] { return model.layers.size(); };
    if (r.stage_shot && valid_shot(r.stage_shot->first, r.stage_shot->second))
        desk_->stage_shot(r.stage_shot->first, r.stage_shot->second);
    if (r.toggle_in_selection) toggle_in_selection(r.toggle_in_selection->first, r.toggle_in_selection->second);
    if (r.select_shot && valid_shot(r.select_shot->first, r.select_shot->second))
        select_shot(r.select_shot->first, r.select_shot->second);
    if (r.unstage_preview_row && *r.unstage_preview_row < rows())
        if (desk_->unstage_preview_row(*r.unstage_preview_row)) desk_->push_staging_to_obs();
    if (r.drop_row_from_group && *r.drop_row_from_group < rows()) drop_row_from_group(*r.drop_row_from_group);
    if (r.unstage_group_row && *r.unstage_group_row < rows() && model.pinned_group())
        desk_->unstage_shot_rows(*model.pinned_group(), *r.unstage_group_row);
    if (r.stage_group_row && *r.stage_group_row < rows()) desk_->stage_group_row(*r.stage_group_row);
    if (r.take_row_off_air && *r.take_row_off_air < rows()) take_row_off_air(*r.take_row_off_air);
    if (r.empty_layer) {
        const auto row = *r.empty_layer;
        // Badge rows count as one: emptying any of them empties them all.
        if (row < rows() && model.layers[row].badge)
            for (auto badge : model.badge_rows()) model.empty_layer(badge);
        else
            model.empty_layer(row);
    }
    bool grown = false;
    if (r.add_to_row && *r.add_to_row < rows()) {
        const auto row = *r.add_to_row;
        // Kind 0 is a picture row, whose "+" opens the group chooser; other kinds ask for a new
        // slot at once.
        if (model.row_kind(row) == 0) {
            add_to_row(row);
            grow_layer(row);
            grown = true;
        } else {
            model.services().add_sound_or_badge_slot(row);
        }
    }
    if (r.grow_layer && !grown && *r.grow_layer < rows()) grow_layer(*r.grow_layer);
    if (r.group_action) group_action(*r.group_action);
    if (r.place_pick && r.place_pick->row < rows())
        model.place_pending_pick(r.place_pick->row, static_cast<std::uint8_t>(r.place_pick->target), r.place_pick->shot);
    if (r.delete_layer && *r.delete_layer < rows()) delete_layer(*r.delete_layer);
    if (r.rename_layer && r.rename_layer->first < rows()) rename_layer(r.rename_layer->first, r.rename_layer->second);
    if (r.set_layer_group && r.set_layer_group->first < rows()) {
        app::edit_layer_copy(model, r.set_layer_group->first, [&](app::Layer& layer_copy) { layer_copy.group = r.set_layer_group->second; });
        model.mark_changed();
    }
    if (r.set_layer_color && r.set_layer_color->first < rows()) {
        app::edit_layer_copy(model, r.set_layer_color->first, [&](app::Layer& layer_copy) { layer_copy.color = r.set_layer_color->second; });
        model.mark_changed();
    }
    if (r.raise_layer && *r.raise_layer < rows()) {
        // One above the highest priority in use, with unset counted as 0: priorities 2, 5 and
        // unset give 6, none set gives 1.
        std::int64_t top = 0;
        for (const auto& layer : model.layers) top = std::max(top, layer.priority.value_or(0));
        app::edit_layer_copy(model, *r.raise_layer, [&](app::Layer& layer_copy) { layer_copy.priority = top + 1; });
        model.mark_changed();
    }
    if (r.remove_shot && valid_shot(r.remove_shot->first, r.remove_shot->second))
        model.remove_shot(r.remove_shot->first, r.remove_shot->second);
    if (r.play_or_fade_song && valid_shot(r.play_or_fade_song->first, r.play_or_fade_song->second))
        desk_->play_or_fade_song(r.play_or_fade_song->first, r.play_or_fade_song->second);
    if (r.toggle_mute && valid_shot(r.toggle_mute->first, r.toggle_mute->second)) {
        if (audio_)
            audio_->toggle_shot_mute(r.toggle_mute->first, r.toggle_mute->second);
        else
            status("Muting needs the sound desk, which is not running here.");
    }
    if (r.open_live_audio_sources) state_.live_audio_sources_open = true;
    if (r.badge_switch && valid_shot(r.badge_switch->first, r.badge_switch->second))
        badge_switch(r.badge_switch->first, r.badge_switch->second);
    if (r.restart_badges) desk_->restart_badge_layers();
    if (r.set_auto_advance && r.set_auto_advance->first < rows())
        set_auto_advance(r.set_auto_advance->first, r.set_auto_advance->second);
    if (r.set_advance_target && r.set_advance_target->first < rows()) {
        app::edit_layer_copy(model, r.set_advance_target->first, [&](app::Layer& layer_copy) { layer_copy.auto_advance_target = r.set_advance_target->second; });
        restart_row_timer(r.set_advance_target->first);
        model.mark_changed();
    }
    if (r.set_advance_loop && r.set_advance_loop->first < rows()) {
        app::edit_layer_copy(model, r.set_advance_loop->first, [&](app::Layer& layer_copy) { layer_copy.auto_advance_loop = r.set_advance_loop->second; });
        model.mark_changed();
    }
    if (r.set_group_advance && r.set_group_advance->first < rows()) {
        app::edit_layer_copy(model, r.set_group_advance->first, [&](app::Layer& layer_copy) { layer_copy.group_advance_secs = r.set_group_advance->second; });
        model.mark_changed();
    }
    if (r.add_name_band && valid_shot(r.add_name_band->first, r.add_name_band->second))
        add_part_with_shot(model, r.add_name_band->first, r.add_name_band->second, std::nullopt);
    if (r.awaiting_box_opened) state_.box_awaiting_content.reset();
    if (r.box_chooser_open) area_->box_chooser_seen = true;
    if (r.box_kind && valid_shot(r.box_kind->first.first, r.box_kind->first.second)) {
        // The box is selected so that Properties shows what to finish; a camera or a guest makes
        // it a place that waits, any other kind a new shot drafted in its place and size.
        const auto [row, index] = r.box_kind->first;
        // The shot is noted by id, since its row and index may not hold once the layers change.
        state_.last_box_kind = {{model.layers[row].shots[index].id, r.box_kind->second}};
        model.select_shot(row, index);
        set_box_wants(row, index, r.box_kind->second);
    }
    if (r.toggle_show_all_layers) state_.show_all_layers = !state_.show_all_layers;
    // Drags are noted before the release is looked at, and drop_dragged reads them from state_, so
    // a drag and its drop can come in the same frame.
    if (r.drag_shot) state_.dragged_shot = *r.drag_shot;
    if (r.drag_group) state_.dragged_group = *r.drag_group;
    if (state_.pointer_released) {
        if (r.drop_target) drop_dragged(*r.drop_target);
        // A release ends the drag with or without a target: let go over nothing, and no move is
        // made.
        state_.dragged_group.reset();
        state_.dragged_shot.reset();
        state_.pointer_released = false;
    }
}

// The selected shot is turned away: multi_selection is for shots picked besides it. Ids are kept
// rather than positions, and a second toggle takes the shot out again.
void BuildDesk::toggle_in_selection(std::size_t row, std::size_t shot) {
    auto& model = *model_;
    if (!valid_shot(row, shot)) return;
    if (model.selection() == BuildSelection::of_shot(row, shot)) return;
    const auto id = model.layers[row].shots[shot].id;
    auto& picked = state_.multi_selection;
    if (auto found = std::find(picked.begin(), picked.end(), id); found != picked.end())
        picked.erase(found);
    else
        picked.push_back(id);
}

// Expects a valid row and shot, which carry_out checks. The old selection is read first: selecting
// the same shot again keeps multi_selection, moving to another clears it.
void BuildDesk::select_shot(std::size_t row, std::size_t shot) {
    auto& model = *model_;
    const auto before = model.selection();
    if (before != BuildSelection::of_shot(row, shot)) state_.multi_selection.clear();
    model.drop_draft();
    // Selecting in a picture row lets go of the pinned group. It is remembered in previous_pinned,
    // unless it is a row group, so that forget_group can pin it again.
    if (model.row_kind(row) == 0 && model.pinned_group()) {
        const auto* pinned = model.group_by_id(*model.pinned_group());
        if (!pinned || !is_row_group(model, *pinned)) state_.previous_pinned = model.pinned_group();
        model.unpin_group();
    }
    model.select_shot(row, shot);
    set_tab_for_kind(model.layers[row].shots[shot].source_type);
}

// Takes the row's part out of the pinned group, then the row out of Preview, standby and
// selection. Does nothing for a row that plays no part, or when no pinned group is found.
void BuildDesk::drop_row_from_group(std::size_t row) {
    auto& model = *model_;
    const auto played = model.layer_layout_part(row);
    if (!played || !model.pinned_group()) return;
    if (!model.group_by_id(*model.pinned_group())) return;
    // Taken before the edit: note_released_shots is given the ids the groups held before the part
    // was reset.
    const auto held_before = layout_shot::shot_ids_in_use(model.layout_groups);
    edit_group_copy(model, *model.pinned_group(), [&](LayoutGroup& group) {
        for (auto& part : group.parts) {
            // A part can feed two rows, its name band and its picture: only the field this row
            // played is reset, and the other stays.
            if (part.part != played->part) continue;
            if (played->name_band)
                part.banner.reset();
            else
                part.shot.reset();
            break;
        }
    });
    if (desk_->unstage_preview_row(row)) desk_->push_staging_to_obs();
    // The row no longer stands for a part of the group: its standby mark goes with it, or a part
    // filled again later would stay dark.
    model.unpark_row(*model.pinned_group(), row);
    if (model.row_kind(row) != 0 && row < model.program().rows.size() && model.program().rows[row])
        desk_->leave_dark_at_take(row);
    if (model.selection().is_shot() && model.selection().row == row) model.clear_selection();
    model.mark_changed();
    desk_->note_released_shots(held_before, "drop_row_from_group");
}

// Clears previous_pinned first, so that a group being forgotten cannot come back as the pin. If it
// was pinned, the previous group takes its place, and exchange empties the memory so that it is
// used once.
void BuildDesk::forget_group(const ShotId& id) {
    auto& model = *model_;
    if (state_.previous_pinned == id) state_.previous_pinned.reset();
    if (state_.third_group == id) state_.third_group.reset();
    if (model.pinned_group() == id) model.restore_pin(std::exchange(state_.previous_pinned, std::nullopt));
    state_.marked_groups.erase(id);
    state_.marked_groups_b.erase(id);
}

// A sound or badge row is just cleared. A picture row is taken down with the rows of its groups in
// use: those groups are forgotten, the rows unstaged from Preview, then the ones on Program taken.
void BuildDesk::take_row_off_air(std::size_t row) {
    auto& model = *model_;
    if (model.row_kind(row) != 0) {
        desk_->clear_row(row);
        return;
    }
    if (!model.obs().is_connected()) {
        status("Not connected to OBS.");
        return;
    }
    std::vector<std::size_t> collected;
    std::optional<std::string> on_air_name;
    // Copies, so the walk below does not hang on the model's list while forget_group changes pins.
    std::vector<LayoutGroup> on_row;
    for (const auto& group : model.layout_groups)
        if (group.layer == row) on_row.push_back(group);
    for (const auto& group : on_row) {
        const auto facts = group_staging(group);
        // The pin is read anew for each group: forgetting a pinned one can bring back another
        // group, which then counts here if it sits on this row and is still to come.
        if (!facts.in_preview && !facts.on_program && model.pinned_group() != group.id) continue;
        for (const auto& pick : layout_group_picks(model, group)) collected.push_back(pick.row);
        if (facts.on_program) on_air_name = group.name;
        forget_group(group.id);
    }
    desk_->forget_row_groups_on_row(row);
    collected.push_back(row);
    // Sorted for unique and for the binary_search below: picks 5, 3, 5 with row 3 become 3, 5.
    std::sort(collected.begin(), collected.end());
    collected.erase(std::unique(collected.begin(), collected.end()), collected.end());
    if (model.selection().is_shot() && std::binary_search(collected.begin(), collected.end(), model.selection().row))
        model.clear_selection();
    bool changed = false;
    std::vector<std::size_t> on_program;
    for (auto r : collected) {
        if (r >= model.layers.size()) continue;
        // The call stands before ||, so each row is unstaged even after changed has become true.
        changed = desk_->unstage_preview_row(r) || changed;
        restart_row_timer(r);
        if (r < model.program().rows.size() && model.program().rows[r]) on_program.push_back(r);
    }
    if (on_program.empty()) {
        if (changed) desk_->push_staging_to_obs();
        return;
    }
    // The rows are taken after being unstaged; the other way round, what Preview held for them
    // could go on air.
    desk_->take_rows(on_program);
    desk_->sync_audio_monitoring();
    // Without a tag the row's number from 1 is used: row 2 reads "Layer 3".
    const auto tag = model.layer_tag(row).value_or(fmt::format("Layer {}", row + 1));
    status(on_air_name ? fmt::format("⏹ {}: \"{}\" taken off air.", tag, *on_air_name)
                       : fmt::format("⏹ {}: taken off air.", tag));
}

void BuildDesk::add_to_row(std::size_t row) {
    model_->drop_draft();
    state_.group_chooser = {true, row, true};
}

void BuildDesk::grow_layer(std::size_t row) {
    // Only sound and badge rows grow: a new slot, as their "+" makes; a picture row has none to add.
    const auto kind = model_->row_kind(row);
    if (kind == 1 || kind == 2) model_->services().add_sound_or_badge_slot(row);
}

// Expects an existing row. The rows that go with it are looked at too: custom part rows for one
// with neither role nor group, badge rows for a badge. If any is on Program, nothing is deleted
// yet: the row is noted in pending_layer_delete.
void BuildDesk::delete_layer(std::size_t row) {
    auto& model = *model_;
    std::vector<std::size_t> concerned{row};
    const auto& layer = model.layers[row];
    if (!layer.role && !layer.group && layer.row != 0)
        for (auto r : model.custom_part_layers(layer.row)) concerned.push_back(r);
    if (layer.badge)
        for (auto r : model.badge_rows()) concerned.push_back(r);
    const bool on_air = std::any_of(concerned.begin(), concerned.end(), [&](std::size_t r) {
        return r < model.program().rows.size() && model.program().rows[r].has_value();
    });
    if (on_air) {
        state_.pending_layer_delete = row;
        return;
    }
    model.delete_layer(row);
}

void BuildDesk::rename_layer(std::size_t row, const std::string& name) {
    auto& model = *model_;
    // A row on air keeps a name: the operator finds it by it mid-show.
    const bool on_air = row < model.program().rows.size() && model.program().rows[row].has_value();
    // all_of is true for an empty name, so that is refused too. The unsigned char matters: isspace
    // is undefined for most negative values, which bytes of UTF-8 text can give.
    if (on_air && std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); })) {
        status("A row on air keeps its name: type the new one over it.");
        return;
    }
    app::edit_layer_copy(model, row, [&](app::Layer& layer_copy) { layer_copy.name = name; });
    model.mark_changed();
    if (!model.structure_start()) return;
    const auto band = name_band_row(model, row);
    if (!band || *band >= model.layers.size()) return;
    // The overlay row follows only while it still has its recorded name; a name changed since then
    // is kept. Renaming the row to "Main" makes its overlay "Main Overlay".
    for (const auto& [band_row, recorded] : model.guest_layout().overlay_row_names) {
        if (band_row != *band) continue;
        if (model.layers[*band].name_text() != recorded) return;
        const auto automatic = name + " Overlay";
        model.rename_overlay_row(*band, automatic);
        app::edit_layer_copy(model, *band, [&](app::Layer& layer_copy) { layer_copy.name = automatic; });
        // Leaves at once, so the list is not walked further after rename_overlay_row.
        return;
    }
}

// Acts at once, without waiting for a TAKE: a badge on Program is cleared, any other is staged if
// needed and its row alone is taken.
void BuildDesk::badge_switch(std::size_t row, std::size_t index) {
    auto& model = *model_;
    if (!model.obs().is_connected()) {
        status("Not connected to OBS.");
        return;
    }
    const auto& badge = model.layers[row].shots[index];
    if (row < model.program().rows.size() && model.program().rows[row] == badge.id) {
        desk_->clear_row(row);
        return;
    }
    // Switching off comes before this test, so a badge on air can be taken off even without its
    // items.
    if (!badge.item_a || !badge.item_b) {
        status("That badge is still being made in OBS. Try again in a moment.");
        return;
    }
    if (row >= model.preview().rows.size() || model.preview().rows[row] != badge.id) desk_->stage_shot(row, index);
    desk_->take_rows({row});
    desk_->sync_audio_monitoring();
}

void BuildDesk::set_auto_advance(std::size_t row, bool on) {
    auto& model = *model_;
    app::edit_layer_copy(model, row, [&](app::Layer& layer_copy) { layer_copy.auto_advance = on; });
    model.mark_changed();
    // Turning it on stops files in the row from looping, except compiled loops; audio that is not
    // from a file is not touched. Turning it off leaves looping as it is and restarts the timer.
    if (on) {
        for (std::size_t index = 0; index < model.layers[row].shots.size(); ++index) {
            const auto& shot = model.layers[row].shots[index];
            const bool plays_file = shot.source_type == show::SourceType::Video ||
                                    (shot.source_type == show::SourceType::Audio &&
                                     shot.audio_capture_mode == show::AudioCaptureMode::File);
            if (!shot.looping || !plays_file || shot.is_compiled_loop) continue;
            const auto id = shot.id;
            edit_shot_copy(model, row, index, [](Shot& looped) { looped.looping = false; });
            model.refresh_shot_in_obs(id);
        }
    } else {
        restart_row_timer(row);
    }
    if (!model.structure_start()) return;
    // The name band row follows its row, on and off alike, and its timer restarts in both cases.
    if (const auto band = name_band_row(model, row); band && *band < model.layers.size()) {
        app::edit_layer_copy(model, *band, [&](app::Layer& layer_copy) { layer_copy.auto_advance = on; });
        restart_row_timer(*band);
    }
}

void BuildDesk::drop_dragged(const std::pair<std::size_t, std::size_t>& target) {
    auto& model = *model_;
    const auto [row, shot] = target;
    if (row >= model.layers.size()) return;
    if (state_.dragged_group) {
        const auto& layer = model.layers[row];
        if (!layer.role && !layer.group) move_group_to_row(*state_.dragged_group, row);
    } else if (state_.dragged_shot && *state_.dragged_shot != target && valid_shot(state_.dragged_shot->first, state_.dragged_shot->second)) {
        // Reached only when the target differs from the shot's own place: shot {2, 1} dropped on
        // {2, 1} stays, on {2, 2} the move is asked for.
        model.move_shot_to_layer(state_.dragged_shot->first, state_.dragged_shot->second, row, shot);
    }
}

}  // namespace app
