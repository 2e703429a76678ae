// The rows header's requests: a new layer, rows hidden and shown, the layout picked.
#include "app/build/rows_header_requests.h"
#include "app/show/edited_copies.h"

#include "app/build/rows_list_rules.h"
#include "app/desk_hooks/live_guests.h"
#include "app/show/group_building.h"
#include "show_records/live/guest_layouts.h"
#include "app/show/row_queries.h"
#include "app/show/sound_badge_slots.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace app {

// Returns one count per entry of guest_layouts(), in the same order, matching groups to layouts by
// name. With layouts A, B and C and groups preset to A, A and B, the result is {2, 1, 0}.
std::vector<std::size_t> layout_group_counts(const ShowModel& model) {
    const auto layouts = guest_layouts();
    std::vector<std::size_t> counts(layouts.size(), 0);
    for (const auto& group : model.layout_groups) {
        // Groups on a live guests row are left out unless that row is a badge. The range check
        // comes before the row is read, and a group whose row is out of range is still counted.
        if (group.layer < model.layers.size()) {
            const auto& row = model.layers[group.layer];
            if (is_live_guests_layer(row) && !row.badge) continue;
        }
        for (std::size_t i = 0; i < layouts.size(); ++i)
            if (group.preset == layouts[i].name) ++counts[i];
    }
    return counts;
}

// Gives indices into model.layers, in model order, for rows with neither a role nor a group. Sound
// and badge rows are included, unlike in plain_picture_layers.
std::vector<std::size_t> header_rows_in_play(const ShowModel& model) {
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < model.layers.size(); ++row)
        if (!model.layers[row].role && !model.layers[row].group) rows.push_back(row);
    return rows;
}

std::size_t plain_picture_layers(const ShowModel& model) {
    return static_cast<std::size_t>(std::count_if(model.layers.begin(), model.layers.end(), [](const Layer& l) {
        return !l.role && !l.group && !l.badge && !l.audio;
    }));
}

bool has_person_rows(const ShowModel& model) {
    return std::any_of(model.layers.begin(), model.layers.end(), [](const Layer& l) { return l.role.has_value(); });
}

// The Layout row counts only when person rows exist, because otherwise the menu offers no "Parts"
// entry to bring it back. Two folded picture rows and a hidden Layout row give 3.
std::size_t hidden_row_count(const ShowModel& model, const BuildState& state) {
    std::size_t hidden = 0;
    for (auto row : header_rows_in_play(model))
        if (model.layers[row].folded) ++hidden;
    if (has_person_rows(model) && state.layout_row_hidden) ++hidden;
    return hidden;
}

void BuildDesk::hide_row(std::size_t row, bool hidden) {
    auto& model = *model_;
    model.mark_changed();
    if (row >= model.layers.size()) return;
    // Badge rows fold and unfold together, whichever one was named, to match their single entry in
    // the menu.
    if (model.layers[row].badge) {
        for (auto badge : model.badge_rows()) app::edit_layer_copy(model, badge, [&](app::Layer& layer_copy) { layer_copy.folded = hidden; });
    } else {
        app::edit_layer_copy(model, row, [&](app::Layer& layer_copy) { layer_copy.folded = hidden; });
    }
    // Showing a row ends here; only hiding one goes on to close_open_row.
    if (!hidden) return;
    close_open_row(row);
}

void BuildDesk::dock_into_build_tab() {
    state_.build_floats = false;
    hooks_->set_side_tab(SideTab::Build);
}

void BuildDesk::carry_out_strip(RowsPanelRequests& r) {
    // exchange reads the flag and clears it in one step, so a request acts once even if the caller
    // keeps the struct for the next frame.
    if (std::exchange(r.toggle_float, false)) {
        if (state_.build_floats) dock_into_build_tab();
        else state_.build_floats = true;
        state_.build_in_show = true;
    }
    if (std::exchange(r.save_show, false)) hooks_->save_show();
}

// The requests are const and stay set, unlike those of the strip, so passing the same struct twice
// would add a second layer. A new layer is made before hide is applied; push_layer appends, so it
// leaves the index recorded while drawing valid.
void BuildDesk::carry_out_header(const RowsHeaderRequests& r) {
    auto& model = *model_;
    if (r.picked_layout) pick_layout(*r.picked_layout, state_.layout_choice_row);
    if (r.open_structure) open_structure();
    if (r.add_layer) {
        switch (*r.add_layer) {
            case NewLayerKind::Group:
                // The same limit that disables the button is tested again as the row is made. At
                // the limit this does nothing and gives no message.
                if (plain_picture_layers(model) < max_plain_picture_layers) model.push_layer();
                break;
            case NewLayerKind::Audio:
                // The show's limit holds before any row is made.
                if (rows::audio_rows(model, rows::all(model)).size() >= max_audio_rows)
                    status(fmt::format("A show holds up to {} sounds. Delete one first.", max_audio_rows));
                else
                    model.add_audio_layer();
                break;
            case NewLayerKind::Badge:
                if (!model.badge_rows().empty())
                    status("The badge row is already there: its + adds a badge.");
                else
                    model.add_badge_layer();
                break;
        }
    }
    if (r.hide) hide_row(r.hide->first, r.hide->second);
    // Unfolds every row of the model, not just those the menu lists, and brings back the Layout
    // row as well.
    if (r.show_all) {
        hide_layout_row(false);
        for (std::size_t row = 0; row < model.layers.size(); ++row)
            app::edit_layer_copy(model, row, [](app::Layer& layer) { layer.folded = false; });
        model.mark_changed();
    }
}

// True when at least one row has the Guest role and holds a shot. The role is tested first, as its
// value can be read only when it is set.
bool has_guest_rows_to_tick(const ShowModel& model) {
    return std::any_of(model.layers.begin(), model.layers.end(), [](const Layer& layer) {
        return layer.role && !layer.shots.empty() && std::holds_alternative<show::LayerRole::Guest>(layer.role->value);
    });
}

namespace {

// A plain picture row (no role, no group, no sound or badge flag, not "Live guests") without shots.
bool empty_plain_row(const Layer& layer) {
    return layer.is_plain() && !is_live_guests_layer(layer) && layer.shots.empty();
}

// The row a picked layout's new group (or a copy) goes on: the one asked for when it is an empty
// plain row, else the first such row, else a new one.
std::size_t row_for_new_group(ShowModel& model, std::optional<std::size_t> asked) {
    // An asked row that is out of range, not plain or already holding shots is passed over without
    // a message, and the search starts from row 0.
    if (asked && *asked < model.layers.size() && empty_plain_row(model.layers[*asked])) return *asked;
    for (std::size_t row = 0; row < model.layers.size(); ++row)
        if (empty_plain_row(model.layers[row])) return row;
    model.push_layer();
    return model.layers.size() - 1;
}

}  // namespace

// Starts a pick that ends in finish_layout_pick, either at once or after the guests have been
// chosen. The layout and row are remembered first, because finish_layout_pick takes them from
// there and not as arguments.
void BuildDesk::make_picked_layout_group(std::size_t index, std::optional<std::size_t> row) {
    if (index >= guest_layouts().size()) return;
    auto& model = *model_;
    const auto& layout = guest_layouts()[index];
    await_layout_pick(index, row);
    // The show's own layout: its new group is made at once.
    if (model.guest_layout().current == index) {
        finish_layout_pick();
        return;
    }
    // A layout with guest boxes asks who goes in them, provided there are guests to tick. Nothing
    // is applied yet, so this returns without finishing the pick.
    if (guest_box_count(layout) > 0 && has_guest_rows_to_tick(model)) {
        model.ask_guests_for_layout(index, {});
        return;
    }
    model.apply_guest_layout_by_index(index);
    finish_layout_pick();
}

// Lists the groups made from this layout, matched by name and leaving out those on live guests
// rows. An unknown layout gives an empty list. restructure_for_show_layout also uses it to tell
// whether the layout has a group yet.
std::vector<ShotId> groups_to_copy(const ShowModel& model, std::size_t layout) {
    std::vector<ShotId> out;
    if (layout >= guest_layouts().size()) return out;
    for (const auto& group : model.layout_groups) {
        if (group.preset != guest_layouts()[layout].name) continue;
        if (group.layer < model.layers.size() && is_live_guests_layer(model.layers[group.layer])) continue;
        out.push_back(group.id);
    }
    return out;
}

// The rows come in display order, but the values are still indices into model.layers. Rows that
// already hold shots are included.
std::vector<std::size_t> rows_for_new_group(const ShowModel& model) {
    std::vector<std::size_t> out;
    for (auto row : rows_display_order(model.layers))
        if (row < model.layers.size() && model.layers[row].is_plain() && !is_live_guests_layer(model.layers[row]))
            out.push_back(row);
    return out;
}

void BuildDesk::make_group_from_popup(const NewGroupPopup& popup, std::optional<std::size_t> target) {
    auto& model = *model_;
    if (popup.source.kind == NewGroupSource::Kind::Copy) {
        // The id is looked up again now, since the group may have gone since it was chosen. When
        // it has, control drops out of this branch to the call at the end, which makes a group
        // from popup.layout.
        if (model.group_by_id(popup.source.copy)) {
            model.duplicate_layout_group(popup.source.copy, row_for_new_group(model, target));
            return;
        }
        // Deleted while the pop-up was open (an undo, a guest leaving): an empty one instead.
        status("The group to copy is gone, so the new group starts empty.");
    } else if (popup.source.kind != NewGroupSource::Kind::Empty) {
        return;
    }
    make_picked_layout_group(popup.layout, target);
}

void BuildDesk::finish_layout_pick() {
    // This comes before take_layout_pick, so a pick still waiting for its guests keeps its target
    // for the later call.
    auto& model = *model_;
    // "📐 Apply Layout…" still asks for the guests: the group waits for its Apply.
    if (model.guest_layout().apply_layout_open) return;
    const auto target = take_layout_pick();
    // A layout that was not applied (a 9:16 show, say) makes no group.
    if (!target || target->first >= guest_layouts().size() || model.guest_layout().current != target->first) return;
    const auto canvas = model.obs().canvas_size();
    // Only a canvas taller than wide stops here: 1080 by 1920 makes no group, while 1920 by 1080
    // and a square one go on.
    if (canvas.height > canvas.width) return;
    // row_for_new_group may add a row to the show, so it runs only once every check has passed.
    create_layout_group(model, desk_->groups(), guest_layouts()[target->first].name,
                        row_for_new_group(model, target->second));
}

// Makes sure the show's layout has a group, and adds one only when there is none. Calling it again
// changes nothing once that group exists on an ordinary row.
void BuildDesk::restructure_for_show_layout(std::size_t layout) {
    if (layout >= guest_layouts().size()) return;
    // A pick of this same layout is still under way and will make its own group in
    // finish_layout_pick, so making one here would give two.
    if (const auto& target = state_.layout_pick_target; target && target->first == layout) return;
    auto& model = *model_;
    const auto canvas = model.obs().canvas_size();
    if (canvas.height > canvas.width) return;
    if (!groups_to_copy(model, layout).empty()) return;
    create_layout_group(model, desk_->groups(), guest_layouts()[layout].name, row_for_new_group(model, std::nullopt));
}

}  // namespace app
