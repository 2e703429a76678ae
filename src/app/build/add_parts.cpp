// ADD in Build: a new part of the group being built, a lone plain shot turned into a group of
// its own first, placeholders for a camera or a guest, and a new shot in a layout box's place.
#include "app/build/build_desk.h"
#include "app/ui/side_tab_for_kind.h"
#include "app/show/edited_copies.h"
#include "app/show/band_picture.h"
#include "app/show/box_content.h"
#include "show_records/live/shot_names.h"
#include "app/show/group_building.h"
#include "app/show/group_staging.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>

namespace app {

namespace {

// Text that is empty or all blanks gives an empty string, which the callers replace with a default
// word; " Host \n" gives "Host".
std::string trimmed_name(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// Kinds that can stand as a named placeholder until the real source is picked. The other kinds go
// straight to a draft.
bool holds_placeholder(show::SourceType kind) {
    return kind == show::SourceType::Camera || kind == show::SourceType::BrowserSource;
}

// Compares exactly, case included, over the shots of every layer, so a placeholder's number is
// unique in the whole show and not just in its own row.
bool show_has_shot_named(const ShowModel& model, std::string_view name) {
    for (const auto& layer : model.layers)
        for (const auto& shot : layer.shots)
            if (shot.name == name) return true;
    return false;
}

// The kinds a new part is finished in Properties: every one but those picked in the Library,
// Feeds or Guests.
bool finished_in_properties(show::SourceType kind) {
    using K = show::SourceType;
    return kind != K::Video && kind != K::Image && kind != K::Camera && kind != K::NdiSource && kind != K::BrowserSource;
}

}  // namespace

SideTab BuildDesk::set_tab_for_kind(show::SourceType kind) {
    // The choice of tab depends on the tab open now, so it is made before turn_side_tab_for_kind
    // changes it.
    const bool guests_tab = hooks_->mode() == AppMode::Show || hooks_->tour_screens();
    const auto tab = side_tab_for_kind(kind, {hooks_->side_tab(), hooks_->mode(), guests_tab});
    const bool camera_like = kind == show::SourceType::Camera || kind == show::SourceType::NdiSource;
    // The lists are asked for only when neither is there yet; having one of them is enough to skip
    // the request.
    if (camera_like && !model_->camera_devices() && !model_->audio_inputs()) hooks_->refresh_obs_lists();
    turn_side_tab_for_kind(tab);
    return tab;
}

void BuildDesk::turn_side_tab_for_kind(SideTab tab) {
    // The old tab has to be read before the new one is set, because only leaving Build or Looks
    // for another tab in Show mode asks for the later return to Looks.
    const auto before = hooks_->side_tab();
    if (hooks_->mode() == AppMode::Show && (before == SideTab::Build || before == SideTab::Looks) && tab != before)
        model_->return_to_looks_once_chosen();
    hooks_->set_side_tab(tab);
}

// Rows of kind 1 and 2 get their slot from the services, other rows a blank draft. The result is
// read back from the model, so callers may use shot_draft() only after true.
bool BuildDesk::start_draft(std::size_t row) {
    auto& model = *model_;
    if (row >= model.layers.size()) return false;
    const auto kind = model.row_kind(row);
    if (kind == 1 || kind == 2) {
        model.services().add_sound_or_badge_slot(row);
    } else {
        ShotDraft draft;
        // Image is just a starting value: the callers set the wanted kind on the draft afterwards.
        draft.shot = Shot::make("", show::SourceType::Image, "");
        draft.row = row;
        model.start_draft(std::move(draft));
    }
    return model.shot_draft().has_value();
}

// A plain row takes no draft directly. Any draft under way is dropped before the group chooser is
// opened for that row.
void BuildDesk::plain_row_request(std::size_t row) {
    model_->drop_draft();
    state_.group_chooser = {true, row, false};
}

// Works in two stages: a selected plain shot outside a pinned group is first wrapped in a new
// group, then the new part goes to the first unfilled row layer. Returns the side tab that is open
// or was chosen, also when nothing could be added.
SideTab BuildDesk::add_part_of_kind(show::SourceType kind) {
    auto& model = *model_;
    // A lone plain shot becomes a group of its own first.
    if (!model.pinned_group() && plain_shot_selected(model)) {
        const auto r = model.selection().row;
        const auto old_index = model.selection().shot;
        const auto shot_id = model.layers[r].shots[old_index].id;
        // The new group's part layers are found by the row number, so a layer still on 0 first
        // gets one of its own, one above the highest: rows 0, 2 and 5 give 6.
        if (model.layers[r].row == 0) {
            std::uint32_t top = 0;
            for (const auto& layer : model.layers) top = std::max(top, layer.row);
            app::edit_layer_copy(model, r, [&](app::Layer& layer_copy) { layer_copy.row = top + 1; });
        }
        const auto m = model.layers[r].row;
        const auto customs = model.custom_part_layers(m);
        const auto c = customs.empty() ? model.add_custom_part_layer(m) : customs.front();
        // Both are read before the move, while row r still holds the shot. The size checks cover a
        // staging with fewer rows than the show has layers.
        const bool in_preview = r < model.preview().rows.size() && model.preview().rows[r] == shot_id;
        const bool on_program = r < model.program().rows.size() && model.program().rows[r] == shot_id;
        model.move_shot_to_layer(r, old_index, c, model.layers[c].shots.size());
        // The shot left a gap in layer r, so groups placed after it step down by one: with
        // old_index 2, position 4 becomes 3 and position 1 stays. Groups without a position are
        // left alone.
        for (const auto& group : model.layout_groups)
            if (group.layer == r && group.position != show::no_position && group.position > old_index)
                edit_group_copy(model, group.id, [](LayoutGroup& edited) { --edited.position; });
        // The selection is a row and an index, and after the move those no longer point at this
        // shot.
        model.clear_selection();
        const auto played = model.layer_layout_part(c);
        if (!played) return hooks_->side_tab();
        if (!model.shot_by_id(shot_id)) return hooks_->side_tab();
        edit_shot_copy(model, shot_id, [](Shot& moved) { moved.custom_stack = show::CustomStack::InFrontOfTitles; });
        const auto base = trimmed_name(model.shot_by_id(shot_id)->name);
        LayoutGroup group;
        group.name = model.unique_group_name(base.empty() ? "Group" : base);
        group.layer = r;
        // The group takes over the place the shot had in its old layer.
        group.position = old_index;
        GroupPart part;
        part.part = played->part;
        part.shot = shot_id;
        group.parts.push_back(part);
        // Copied out because the group is moved into the model next, while its id and name are
        // still needed below.
        const auto id = group.id;
        const auto name = group.name;
        model.add_group(std::move(group));
        model.count_group_made();
        desk_->adopt_row_group(m, id, in_preview, on_program);
        model.mark_changed();
        model.ensure_custom_layers();
        // A shot that was already on Program or in Preview has its group pinned; one that was on
        // neither has its group staged.
        if (on_program || in_preview)
            model.pin_group(id);
        else
            desk_->stage_layout_group(id);
        status(fmt::format("\"{}\" is a group now: ADD puts more in it.", name));
    }
    // A pinned group goes first; the focused group is looked up only when none is pinned. The
    // layers are ensured before the search, so that a missing one is not taken for a full group.
    const auto focused = model.pinned_group() ? std::nullopt : focused_layout_group(model, desk_->groups());
    model.ensure_custom_layers(focused);
    const auto row = model.first_unfilled_row_layer(focused);
    if (!row) {
        status(fmt::format("A group holds up to {} parts of its own. Remove one first.", max_group_parts));
        return hooks_->side_tab();
    }
    // In Build a camera or guest becomes a placeholder at once, with no draft left open, unless
    // the live guests hook says otherwise. The tab is read after the call because the call turns
    // it.
    if (hooks_->mode() == AppMode::Build && holds_placeholder(kind) && !hooks_->live_guests_build_state()) {
        add_placeholder_shot(*row, kind, std::nullopt);
        return hooks_->side_tab();
    }
    if (model.row_kind(*row) != 0) {
        if (start_draft(*row)) {
            model.choose_draft_kind(kind);
        }
    } else {
        plain_row_request(*row);
    }
    const auto tab = set_tab_for_kind(kind);
    // A kind that isn't picked in the Library or Feeds is finished in Properties, as its box says:
    // a narrow side panel that showed the Library would leave the new part out of sight.
    if (finished_in_properties(kind)) hooks_->show_properties();
    return tab;
}

// Adds a picture that carries the name and remembers in box_wants which kind belongs there. With
// `box` given, the new shot replaces it and keeps its placement and stacking; without, it counts
// as filling the whole frame.
void BuildDesk::add_placeholder_shot(std::size_t row, show::SourceType kind, std::optional<Shot> box) {
    auto& model = *model_;
    if (row >= model.layers.size()) return;
    const bool camera = kind == show::SourceType::Camera;
    const std::string base = camera ? "Camera" : "Guest";
    const std::string note = camera ? "its camera is chosen in Feeds, now or in Show"
                                    : "a guest admitted in Show is put here (Properties' Guest, or Live guests)";
    std::string name;
    // A real shot of the same kind passes its name on to the placeholder. A camera still called
    // after its device does not, since that name would tie the place to one device; it gets a
    // numbered name instead.
    if (box && box->source_type == kind && !box->box_wants) {
        const bool named_after_device =
            box->source_type == show::SourceType::Camera && model.camera_devices() &&
            std::any_of(model.camera_devices()->begin(), model.camera_devices()->end(),
                        [&](const NamedDevice& d) { return d.id == box->source_ref && d.name == box->name; });
        if (!named_after_device) name = box->name;
    }
    if (name.empty()) {
        // Takes the lowest free number: with "Camera 1" and "Camera 3" in the show the result is
        // "Camera 2". When all 99 are taken nothing is added.
        for (int n = 1; n <= 99 && name.empty(); ++n) {
            auto candidate = fmt::format("{} {}", base, n);
            if (!show_has_shot_named(model, candidate)) name = std::move(candidate);
        }
        if (name.empty()) return;
    }
    if (model.row_kind(row) == 0) {
        plain_row_request(row);
        return;
    }
    if (!start_draft(row)) return;
    // The picture is made in the proportions of the box's visible part, or of the full frame when
    // there is no box.
    const auto rect = box ? model.shot_visible_rect(*box) : show::NormRect{0, 0, 1, 1};
    auto draft = *model.shot_draft();
    draft.shot.source_type = show::SourceType::Image;
    draft.shot.source_ref = band_picture(model, name, rect.w, rect.h);
    draft.shot.name = name;
    // The label is what marks a placeholder: set_box_wants tests it to tell one from an ordinary
    // shot.
    draft.shot.box_label = name;
    draft.shot.box_wants = kind;
    draft.kind_chosen = true;
    if (box) {
        draft.shot.placement = box->placement;
        draft.shot.custom_stack = box->custom_stack;
        draft.shot.custom_order = box->custom_order;
        // Names the shot whose place the draft takes when it is committed.
        draft.replaces = box->id;
        draft.custom_order = box->custom_order;
    }
    model.update_draft(std::move(draft));
    model.commit_draft_shot();
    if (camera) {
        hooks_->set_side_tab(SideTab::Feeds);
        if (!model.camera_devices() && !model.audio_inputs()) hooks_->refresh_obs_lists();
    } else {
        hooks_->set_side_tab(SideTab::Library);
    }
    status(fmt::format("{}: {}.", name, note));
}

// An ordinary shot is replaced, by a placeholder for a camera or guest and by an open draft for
// other kinds. An existing placeholder just changes its wish when the new kind is a camera or
// guest, and otherwise gives way to a draft too.
void BuildDesk::set_box_wants(std::size_t row, std::size_t index, show::SourceType kind) {
    auto& model = *model_;
    if (!valid_shot(row, index)) return;
    // A copy, because the calls below take it by reference while they change the model's shots.
    const Shot shot = model.layers[row].shots[index];
    if (!shot.box_label) {
        if (holds_placeholder(kind))
            add_placeholder_shot(row, kind, shot);
        else
            draft_for_box(row, shot, kind);
        return;
    }
    if (!holds_placeholder(kind)) {
        draft_for_box(row, shot, kind);
        return;
    }
    // Only the wanted kind changes; the placeholder's name, label and picture stay as they are.
    app::edit_shot_copy(model, row, index, [&](app::Shot& shot_copy) { shot_copy.box_wants = kind; });
    model.mark_changed();
    if (kind == show::SourceType::Camera) {
        hooks_->set_side_tab(SideTab::Feeds);
        if (!model.camera_devices() && !model.audio_inputs()) hooks_->refresh_obs_lists();
    }
}

// Unlike add_placeholder_shot, this leaves the draft open to be finished by the user. The tab
// turns to the kind even when the row is plain and the group chooser opens instead.
void BuildDesk::draft_for_box(std::size_t row, const Shot& box, show::SourceType kind) {
    auto& model = *model_;
    if (row >= model.layers.size()) return;
    if (model.row_kind(row) == 0) {
        plain_row_request(row);
    } else if (start_draft(row)) {
        auto draft = *model.shot_draft();
        draft.shot.source_type = kind;
        draft.kind_chosen = true;
        draft.shot.placement = box.placement;
        draft.shot.custom_stack = box.custom_stack;
        draft.shot.custom_order = box.custom_order;
        draft.replaces = box.id;
        draft.custom_order = box.custom_order;
        model.update_draft(std::move(draft));
    }
    set_tab_for_kind(kind);
}

// Makes a banner shot that follows the title through band_of and sits in a part layer of its own.
// A title has one backing at most, so a second call changes nothing.
void BuildDesk::add_title_backing(std::size_t row, std::size_t index, show::BannerBg background) {
    auto& model = *model_;
    if (!valid_shot(row, index)) return;
    const Shot title = model.layers[row].shots[index];
    if (model.backing_shot_of(title.id)) return;
    model.ensure_custom_layers();
    const auto target = model.first_unfilled_row_layer();
    if (!target) {
        status(fmt::format("A group holds up to {} parts of its own. Remove one first.", max_group_parts));
        return;
    }
    const auto base = trimmed_name(title.name);
    // "Host " gives "Host backing", and a title with a blank name gives "Title backing"; the model
    // then makes the name unique.
    const auto name = model.unique_shot_name(fmt::format("{} backing", base.empty() ? "Title" : base));
    Shot backing = Shot::make(name, show::SourceType::LowerThird, model.services().lower_third_picture_path().string());
    backing.id = shot::fresh_id(model.all_shot_ids());
    backing.banner.bg = background;
    backing.banner.color = show::Rgb{24, 24, 37};
    backing.banner.opacity = 0.7f;
    backing.banner.corners = 0.2f;
    backing.band_of = title.id;
    backing.backing = true;
    // Past the title on every side.
    backing.banner_band = std::array<float, 4>{-0.06f, -0.22f, 1.12f, 1.44f};
    // Asked only after band_of and the band are set, since the backing is passed whole. The band
    // runs from -0.06 to -0.06 + 1.12 = 1.06 across and from -0.22 to 1.22 down, in shares of the
    // title's size. Without an answer the title's own placement is used.
    backing.placement = model.name_band_placement(backing).value_or(title.placement);
    // Takes the placement, so it has to follow the line that sets it.
    backing.refresh_input_names(backing.placement);
    backing.custom_stack = title.custom_stack;
    const auto ready = model.shot_for_obs(backing);
    model.obs().create_shot(ready, std::nullopt);
    // The name-band tracking knows the picture sent, so a move of the title re-sends it only
    // when it changed.
    model.note_band_source(backing.id, ready.source_ref);
    // Kept because the backing is moved into the model on the next line.
    const auto id = backing.id;
    model.add_shot(*target, std::move(backing));
    model.set_group_part_shot(*target, id);
    if (model.pinned_group() && model.layer_layout_part(*target)) model.restage_once_created(id);
    // The backing goes just behind the title: they trade places in the stack.
    const Shot* added = model.shot_by_id(id);
    // Both are looked up by id after the backing is added, as adding a shot can move the others in
    // memory.
    const Shot* words = model.shot_by_id(title.id);
    if (added && words) {
        // Both orders are read before either edit: title 3 and backing 7 become backing 3 and
        // title 7. The pointers are not used again once the edits begin.
        const auto added_order = added->custom_order;
        const auto words_order = words->custom_order;
        edit_shot_copy(model, id, [&](Shot& shot) { shot.custom_order = words_order; });
        edit_shot_copy(model, title.id, [&](Shot& shot) { shot.custom_order = added_order; });
    }
    // The title is selected again, at whatever place it now has.
    if (const auto at = model.find_shot(title.id)) model.select_shot(at->first, at->second);
    model.mark_changed();
    // Comes last, so that OBS gets the staging with the traded order.
    desk_->push_staging_to_obs();
}

// Without a backing, a look with a background creates one, and just that background is taken from
// the look; the rest starts from add_title_backing's values. With a backing, the whole look is
// replaced, and a background of None keeps the shot in place.
void BuildDesk::set_title_backing(std::size_t row, std::size_t index, const show::BannerLook& look) {
    auto& model = *model_;
    if (!valid_shot(row, index)) return;
    const auto backing = model.backing_shot_of(model.layers[row].shots[index].id);
    if (!backing) {
        if (look.bg != show::BannerBg::None) add_title_backing(row, index, look.bg);
        return;
    }
    Shot shot = model.layers[backing->first].shots[backing->second];
    // An unchanged look stops here, so the show is not marked changed and nothing is applied.
    if (shot.banner == look) return;
    shot.banner = look;
    model.update_shot(backing->first, backing->second, shot);
    model.mark_changed();
    model.apply_shot_change(shot, true);
}

}  // namespace app
