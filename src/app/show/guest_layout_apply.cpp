// Applying a guest layout to the show: the person rows, their name-band rows and the overlay rows
// made sure of, each box given to a person row, what is missing staged in Preview, and the people
// without a box parked (taken out of Preview, never deleted). Also choosing a layout by index.
#include "app/show/show_model.h"
#include "show_records/live/row_groups.h"

#include <algorithm>
#include <limits>
#include <map>

namespace app {

namespace {

using row_groups::overlays;

// Gives the group a newly made person row is filed under; all guests share "Guests". Any role that
// is neither guest nor screen share falls through to "Host".
std::string role_group(const show::LayerRole& role) {
    if (std::holds_alternative<show::LayerRole::Guest>(role.value)) return "Guests";
    if (std::holds_alternative<show::LayerRole::ScreenShare>(role.value)) return "Screen Share";
    return "Host";
}

std::string role_row_name(const show::LayerRole& role) {
    if (const auto* guest = std::get_if<show::LayerRole::Guest>(&role.value))
        return "Guest " + std::to_string(guest->number);
    if (std::holds_alternative<show::LayerRole::ScreenShare>(role.value)) return "Screen Share";
    return "Host";
}

// Guests get the bare number, so Guest 2 is labelled "2".
std::string role_label(const show::LayerRole& role) {
    if (const auto* guest = std::get_if<show::LayerRole::Guest>(&role.value)) return std::to_string(guest->number);
    if (std::holds_alternative<show::LayerRole::ScreenShare>(role.value)) return "SHARE";
    return "HOST";
}

// Only a guest can be refused. A guest number is also the offset of the band row in
// ensure_name_band_row, so a guest 5 would land on the screen share's band row.
bool role_refused(const show::LayerRole& role) {
    const auto* guest = std::get_if<show::LayerRole::Guest>(&role.value);
    return guest && !valid_guest_number(guest->number);
}

// A row without a priority counts as 0: priorities 3, none and 7 give 8, while -5 and none give 1.
std::int64_t next_priority(const std::vector<Layer>& layers) {
    std::int64_t highest = std::numeric_limits<std::int64_t>::min();
    for (const auto& layer : layers) highest = std::max(highest, layer.priority.value_or(0));
    // The highest possible value stays the highest possible value.
    return highest == std::numeric_limits<std::int64_t>::max() ? highest : highest + 1;
}

}  // namespace

// Only grows the list. Rows that fall in the six-row name-band block starting at
// `structure_start_` join the overlays group as they are made; with a start of 4 that is rows 4 to
// 9.
void ShowModel::ensure_layer_count(std::size_t count) {
    while (layers.size() < count) {
        push_layer();
        const auto row = layers.size() - 1;
        if (structure_start_ && row >= *structure_start_ && row < *structure_start_ + 6) edit_layers().back().group = overlays;
    }
}

// Returns the first row with the role and false, or a row added at the end and true. Callers use
// the flag to name only rows that were just made, so an existing row keeps its name.
std::optional<std::pair<std::size_t, bool>> ShowModel::find_or_add_role_layer(const show::LayerRole& role) {
    if (role_refused(role)) return std::nullopt;
    for (std::size_t row = 0; row < layers.size(); ++row)
        if (layers[row].role == role) return std::pair{row, false};
    // The name-band block must be full before a person row is appended. With a start of 1 and only
    // 2 rows, the new row would otherwise become row 2, which is Guest 1's band row.
    if (structure_start_) ensure_layer_count(*structure_start_ + 6);
    push_layer();
    edit_layers().back().role = role;
    edit_layers().back().group = role_group(role);
    return std::pair{layers.size() - 1, true};
}

// Band rows are found by position: host at offset 0, guest n at offset n, screen share at 5. The
// first call fixes the block's start at the current end of the rows. In an empty show the host
// takes row 0, the block is rows 1 to 6, and Guest 1 to Guest 4 follow on rows 7 to 10.
std::optional<std::size_t> ShowModel::ensure_name_band_row(const show::LayerRole& role, std::size_t person_row) {
    if (role_refused(role) || person_row >= layers.size()) return std::nullopt;
    if (!structure_start_) structure_start_ = layers.size();
    std::size_t offset = 0;
    if (const auto* guest = std::get_if<show::LayerRole::Guest>(&role.value)) offset = guest->number;
    if (std::holds_alternative<show::LayerRole::ScreenShare>(role.value)) offset = 5;
    const auto row = *structure_start_ + offset;
    ensure_layer_count(row + 1);

    const auto automatic = std::string(layers[person_row].name_text()) + " Overlay";
    auto& names = guest_layout_.overlay_row_names;
    auto entry = std::find_if(names.begin(), names.end(), [&](const auto& e) { return e.first == row; });
    // `overlay_row_names` holds the name recorded for each band row. A row whose name now differs
    // from its record was named otherwise, so that name stays; a row with no record, or one that
    // still matches, follows the person row's name.
    const bool own_name = entry != names.end() && entry->second != layers[row].name_text();
    if (!own_name) edit_layers()[row].name = automatic;
    edit_layers()[row].group = overlays;
    if (entry != names.end())
        entry->second = automatic;
    else
        names.emplace_back(row, automatic);
    return row;
}

// Rows are made first, then boxes are filled in layout order, and whoever got no box is parked.
// `guests` gives the numbers for the guest boxes in box order. While `opening_show_` is set, no
// row's shot is staged, no on-air placement is pushed and the show is not marked changed.
void ShowModel::apply_guest_layout(const GuestLayout& layout, std::optional<std::vector<std::uint32_t>> guests) {
    // 1. The priorities as they were, to give them back when nothing was reordered.
    std::vector<std::optional<std::int64_t>> remembered;
    for (const auto& layer : layers) remembered.push_back(layer.priority);

    // 2. Inputs that earlier staging left for later go now.
    services_->remove_retired_inputs();

    // 3.
    guest_layout_.labels.clear();

    // 4. The host and the four guests, whatever boxes the layout has.
    std::vector<show::LayerRole> people{show::LayerRole::Host{}};
    for (std::uint32_t n = 1; n <= max_guests; ++n) people.push_back(show::LayerRole::Guest{n});
    for (const auto& role : people) {
        const auto found = find_or_add_role_layer(role);
        if (!found) continue;
        if (found->second) edit_layers()[found->first].name = role_row_name(role);
        // The band row is made right after its person, so the host's call sets the block's start
        // before any guest row is added.
        ensure_name_band_row(role, found->first);
    }

    // 5. The overlay rows.
    struct OverlayRow {
        const char* group;
        const char* name;
    };
    static constexpr OverlayRow overlay_rows[] = {{"Show Background", "Background"},
                                                  {"Show Title", "Title"},
                                                  {"Show Lower Third", "Lower Third"},
                                                  {"Show Custom", "Custom"}};
    std::vector<OverlayRow> missing;
    for (const auto& wanted : overlay_rows) {
        // A "Show Custom" row with a non-zero `row` does not count as present, so the plain one is
        // still added beside it.
        const bool custom = std::string_view(wanted.group) == "Show Custom";
        const bool present = std::any_of(layers.begin(), layers.end(), [&](const Layer& layer) {
            return layer.group == wanted.group && (!custom || layer.row == 0);
        });
        if (!present) missing.push_back(wanted);
    }
    // Fills the name-band block first, so that an overlay row added below cannot land inside it.
    if (!missing.empty() && structure_start_) ensure_layer_count(*structure_start_ + 6);
    for (const auto& row : missing) {
        push_layer();
        edit_layers().back().name = row.name;
        edit_layers().back().group = row.group;
    }

    // 6. Guest numbers: the caller's, else the existing guests in order. Numbers outside 1..4
    // are refused: their band row would be another person's.
    std::vector<std::uint32_t> in_use;
    for (const auto& layer : layers)
        if (layer.role)
            if (const auto* guest = std::get_if<show::LayerRole::Guest>(&layer.role->value)) in_use.push_back(guest->number);
    std::sort(in_use.begin(), in_use.end());
    // Step 4 has made sure of the guests, so without a caller's list the boxes go to the lowest
    // numbers first. A given but empty list is not the same as none: every guest box then asks for
    // a free number.
    std::vector<std::uint32_t> queue = guests ? *guests : in_use;
    std::size_t next_in_queue = 0;

    // 7.
    const auto placements = guest_layout_box_placements(layout, guest_layout_.pip_orientation);

    // A row is staged only if Preview shows nothing there, so a picture already prepared is not
    // replaced. A staged group or cue holds back the staging of all rows.
    auto may_stage = [&](std::size_t row) {
        return row < layers.size() && !opening_show_ && !group_or_cue_staged_ &&
               (row >= preview_.rows.size() || !preview_.rows[row]) && !layers[row].shots.empty();
    };
    // Stages the shot last staged on the row, or the first one if there is none or it is gone. The
    // row must have shots, which may_stage checks.
    auto stage_current = [&](std::size_t row) {
        const auto& shots = layers[row].shots;
        std::size_t index = 0;
        if (layers[row].last_staged)
            for (std::size_t i = 0; i < shots.size(); ++i)
                if (shots[i].id == *layers[row].last_staged) index = i;
        services_->stage_shot(row, index);
    };

    // 8. Each box to its person row.
    for (std::size_t i = 0; i < layout.boxes.size() && i < placements.size(); ++i) {
        const auto& box = layout.boxes[i];
        const auto& placement = placements[i];
        show::LayerRole role = box.role;
        // The number written in a guest box is not used; it only marks the box as a guest's. With
        // a queue of 2 and 4, the first guest box gets Guest 2 and the second Guest 4.
        if (std::holds_alternative<show::LayerRole::Guest>(box.role.value)) {
            std::optional<std::uint32_t> number;
            if (next_in_queue < queue.size())
                number = queue[next_in_queue++];
            else
                number = free_guest_number(in_use);
            // A refused number still uses up its box: with a queue of 7 and 2, the first guest box
            // stays empty and the second gets Guest 2.
            if (!number || !valid_guest_number(*number)) continue;
            if (std::find(in_use.begin(), in_use.end(), *number) == in_use.end()) in_use.push_back(*number);
            role = show::LayerRole::Guest{*number};
        }
        const auto found = find_or_add_role_layer(role);
        if (!found) continue;
        const auto row = found->first;
        if (found->second) edit_layers()[row].name = role_row_name(role);

        // Guests are raised in box order, and each band row is raised after its person. If the
        // highest priority is 10, the first guest gets 11, its band 12, the next guest 13 and its
        // band 14. Step 11 may undo this.
        if (std::holds_alternative<show::LayerRole::Guest>(role.value)) edit_layers()[row].priority = next_priority(layers);

        edit_layers()[row].default_placement = placement;
        // Every shot of the row moves to the box, not just the staged one. The old placements are
        // kept by shot id, because push_on_air_placement needs the changed shot together with
        // where it stood before.
        std::vector<std::pair<ShotId, show::Placement>> previous;
        for (auto& shot : edit_layers()[row].shots) {
            previous.emplace_back(shot.id, shot.placement);
            shot.placement = placement;
        }
        if (!opening_show_)
            for (const auto& [id, before] : previous)
                if (const Shot* shot = shot_by_id(id)) push_on_air_placement(*shot, before);

        // Step 9 reads these labels to tell who has a box, so a row that is placed without a label
        // would be parked again.
        guest_layout_.labels.push_back({role_label(role), row, placement});
        // Staged only after the new placement is set on the shots; the band row below likewise
        // waits for place_person_name_bands.
        if (may_stage(row)) stage_current(row);

        if (const auto band_row = ensure_name_band_row(role, row)) {
            place_person_name_bands(row, placement, false);
            if (may_stage(*band_row)) stage_current(*band_row);
            edit_layers()[*band_row].priority = next_priority(layers);
        }
    }

    // 9. The people without a box are parked: out of Preview, their rows and Program kept.
    std::set<std::size_t> placed;
    for (const auto& label : guest_layout_.labels) placed.insert(label.row);
    bool unstaged = false;
    for (std::size_t row = 0; row < layers.size(); ++row) {
        if (!layers[row].role || placed.contains(row)) continue;
        // The name band is parked with its person, so it does not stay in Preview alone.
        std::vector<std::size_t> parked{row};
        if (auto band_row = name_band_row_of(*layers[row].role)) parked.push_back(*band_row);
        for (auto r : parked) {
            if (services_->unstage_preview_row(r)) unstaged = true;
            // A row still on Program is not taken off here, only noted for the next TAKE.
            if (r < program_.rows.size() && program_.rows[r]) services_->leave_dark_at_take(r);
        }
    }
    // One restack after all rows are parked, and none if nothing left Preview.
    if (unstaged) services_->restack_scenes();

    // 10.
    services_->push_staging_to_obs();

    // 11. Nothing reordered: every row gets its priority back.
    if (remembered.size() == layers.size()) {
        // Both lists hold row indexes sorted by priority, with ties left in row order. Added rows
        // have no remembered priority, so the comparison runs only when the row count is
        // unchanged.
        std::vector<std::size_t> by_now(layers.size()), by_before(layers.size());
        for (std::size_t i = 0; i < layers.size(); ++i) by_now[i] = by_before[i] = i;
        std::stable_sort(by_now.begin(), by_now.end(), [&](std::size_t a, std::size_t b) {
            return layers[a].priority.value_or(0) < layers[b].priority.value_or(0);
        });
        std::stable_sort(by_before.begin(), by_before.end(), [&](std::size_t a, std::size_t b) {
            return remembered[a].value_or(0) < remembered[b].value_or(0);
        });
        // Equal order means the raises changed nothing, so the old numbers return and do not climb
        // with each apply. Priorities 1, 2, 3 raised to 1, 12, 14 go back; 5, 2 raised to 5, 6
        // swap the two rows, so the new ones stay.
        if (by_now == by_before)
            for (std::size_t i = 0; i < layers.size(); ++i) edit_layers()[i].priority = remembered[i];
    }

    // 12.
    services_->show_all_rows();
    if (!opening_show_) mark_changed();
}

void ShowModel::apply_guest_layout_by_index(std::size_t index) {
    const auto table = guest_layouts();
    if (index >= table.size()) return;
    const auto canvas = obs_->canvas_size();
    if (canvas.height > canvas.width) {
        status("Layouts aren't available in 9:16 shows yet.");
        return;
    }
    const auto& layout = table[index];
    const auto boxes = guest_box_count(layout);
    std::vector<std::uint32_t> with_shots;
    for (const auto& layer : layers)
        if (layer.role && !layer.shots.empty())
            if (const auto* guest = std::get_if<show::LayerRole::Guest>(&layer.role->value))
                with_shots.push_back(guest->number);
    std::sort(with_shots.begin(), with_shots.end());
    // Asks only when more guests have shots than the layout has guest boxes. With Guests 1, 2 and
    // 3 and two boxes, the question opens with 1 and 2 ticked, and nothing is applied yet.
    if (boxes != 0 && with_shots.size() > boxes) {
        with_shots.resize(boxes);
        ask_guests_for_layout(index, std::move(with_shots));
        return;
    }
    apply_chosen_guest_layout(index);
}

// Only notes the question; rows and stagings stay as they are until a layout is applied.
void ShowModel::ask_guests_for_layout(std::size_t index, std::vector<std::uint32_t> ticked) {
    guest_layout_.pending = index;
    guest_layout_.picked_guests = std::move(ticked);
    guest_layout_.apply_layout_open = true;
}

// Forgets the pending layout and the ticked guests but leaves `apply_layout_open` alone;
// close_apply_layout does the reverse.
void ShowModel::drop_layout_question() {
    guest_layout_.pending.reset();
    guest_layout_.picked_guests.clear();
}

void ShowModel::close_apply_layout() { guest_layout_.apply_layout_open = false; }

// Changes the recorded name, not the row's own. ensure_name_band_row compares the two, so this
// decides whether the next apply may rename the row. A row without a record is ignored.
void ShowModel::rename_overlay_row(std::size_t band_row, const std::string& name) {
    auto& names = guest_layout_.overlay_row_names;
    auto entry = std::find_if(names.begin(), names.end(), [&](const auto& e) { return e.first == band_row; });
    if (entry != names.end()) entry->second = name;
}

// The layout is recorded after it is applied; an index outside the table does neither.
void ShowModel::apply_chosen_guest_layout(std::size_t index, std::optional<std::vector<std::uint32_t>> guests) {
    const auto table = guest_layouts();
    if (index >= table.size()) return;
    apply_guest_layout(table[index], std::move(guests));
    record_show_layout(index);
}

// `recent` runs newest first without duplicates: 3, 1, 2 becomes 1, 3, 2 when layout 1 is used
// again.
void ShowModel::record_show_layout(std::size_t index) {
    guest_layout_.current = index;
    auto& recent = guest_layout_.recent;
    std::erase(recent, index);
    recent.insert(recent.begin(), index);
    services_->set_show_layout(index);
}

// Applies the layout for its rows and labels, then puts back the roles, priorities and placements
// that the show had before. Rows the layout adds under new names keep the layout's values.
void ShowModel::restore_guest_layout(std::size_t index) {
    const auto table = guest_layouts();
    if (index >= table.size()) return;
    struct Kept {
        std::optional<show::LayerRole> role;
        std::optional<std::int64_t> priority;
        std::optional<show::Placement> default_placement;
    };
    // Rows are matched by name, since their indexes could shift. For a repeated name the first row
    // is both the one kept and the one restored; a row without a name is not restored. Shots are
    // matched by id.
    std::map<std::string, Kept> rows;
    std::map<ShotId, show::Placement> placements;
    for (const auto& layer : layers) {
        if (layer.name) rows.try_emplace(*layer.name, Kept{layer.role, layer.priority, layer.default_placement});
        for (const auto& shot : layer.shots) placements.emplace(shot.id, shot.placement);
    }
    // A show read from its file has its people's name-band rows already: the first run of six
    // overlay rows, which the layout then finds instead of making them again.
    for (std::size_t start = 0; !structure_start_ && start + 6 <= layers.size(); ++start)
        if (std::all_of(layers.begin() + static_cast<std::ptrdiff_t>(start),
                        layers.begin() + static_cast<std::ptrdiff_t>(start + 6),
                        [](const Layer& layer) { return layer.group == overlays && !layer.role; }))
            structure_start_ = start;
    // Must be set for this call only, or later applies would neither stage shots nor mark the show
    // changed.
    opening_show_ = true;
    apply_guest_layout(table[index]);
    opening_show_ = false;
    auto& edited = edit_layers();
    for (const auto& [name, kept] : rows) {
        auto layer = std::find_if(edited.begin(), edited.end(), [&](const Layer& l) { return l.name == name; });
        if (layer == edited.end()) continue;
        layer->default_placement = kept.default_placement;
        layer->role = kept.role;
        layer->priority = kept.priority;
    }
    for (auto& layer : edited)
        for (auto& shot : layer.shots)
            if (auto it = placements.find(shot.id); it != placements.end()) shot.placement = it->second;
    // Updates the current and recent layouts as record_show_layout does, but without passing the
    // index to set_show_layout.
    guest_layout_.current = index;
    std::erase(guest_layout_.recent, index);
    guest_layout_.recent.insert(guest_layout_.recent.begin(), index);
}

// None while no layout is current.
std::optional<std::size_t> ShowModel::guest_layout_for_count() const {
    if (!guest_layout_.current) return std::nullopt;
    return next_larger_layout(*guest_layout_.current);
}

}  // namespace app
