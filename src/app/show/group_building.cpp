/*
 * Turns the model's rows into an ordered list of boxes and uses that list to create, compare and
 * save layout groups. box_labels produces the list, and selection_box_labels decides which group
 * or single shot it is asked for. held_in_preview pairs those boxes with the shots Preview stages;
 * the check for changes and the save both read it, so they judge the same parts. Changes to an
 * existing group are made on a copy, which goes back through update_group and is followed by
 * mark_changed.
 */
#include "app/show/group_building.h"
#include "show_records/live/row_groups.h"

#include "app/show/box_order.h"
#include "show_records/live/shot_names.h"

#include <algorithm>
#include <numeric>

namespace app {

namespace {

using row_groups::show_background;
using row_groups::show_title;
using row_groups::show_lower_third;

BoxLabel custom_box(const ShowModel& model, std::pair<std::size_t, std::size_t> at) {
    return {std::nullopt, box_label(model.layers[at.first].shots[at.second]), at.first, true};
}

std::optional<std::size_t> first_row_in(const ShowModel& model, const std::string& group) {
    for (std::size_t row = 0; row < model.layers.size(); ++row)
        if (model.layers[row].group == group) return row;
    return std::nullopt;
}

// The operator's own part order: the parts it names take the positions such parts have in the
// default list, among themselves in its sequence; the others keep their places.
std::vector<BoxLabel> in_group_order(const ShowModel& model, std::vector<BoxLabel> boxes,
                                     const std::vector<show::LayoutPart>& order) {
    std::vector<show::LayoutPart> parts;
    for (const auto& box : boxes) {
        const auto part = model.layer_layout_part(box.row);
        // One box whose row plays no layout part is enough to give the whole list back in its
        // default order.
        if (!part) return boxes;
        parts.push_back(part->part);
    }
    auto named = [&](const show::LayoutPart& part) { return std::find(order.begin(), order.end(), part) != order.end(); };
    std::vector<show::LayoutPart> sequence;
    std::size_t next = 0;
    // With default parts A B C D and the order D A, the places of A and D are refilled from the
    // order while B and C stay, which gives D B C A. Ordered parts that have no box are skipped,
    // and once the order is used up a named part keeps its own place.
    for (const auto& part : parts) {
        if (!named(part)) {
            sequence.push_back(part);
            continue;
        }
        while (next < order.size() && std::find(parts.begin(), parts.end(), order[next]) == parts.end()) ++next;
        sequence.push_back(next < order.size() ? order[next++] : part);
    }
    // Boxes can share an equal part; marking them as taken places each one once, in their default
    // sequence.
    std::vector<bool> taken(boxes.size(), false);
    std::vector<BoxLabel> result;
    for (const auto& part : sequence)
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (!taken[i] && parts[i] == part) {
                taken[i] = true;
                result.push_back(boxes[i]);
                break;
            }
    return result;
}

// The shot Preview stages on a row (a staged group does not count).
std::optional<ShotId> preview_shot(const ShowModel& model, std::size_t row) {
    if (row >= model.preview().rows.size() || !model.preview().rows[row]) return std::nullopt;
    const auto& id = *model.preview().rows[row];
    const auto& shots = model.layers[row].shots;
    // The row's pick counts only when it is one of the row's own shots, because the id found there
    // can also be that of a group.
    if (std::none_of(shots.begin(), shots.end(), [&](const Shot& shot) { return shot.id == id; })) return std::nullopt;
    return id;
}

std::optional<ShotId> staged_shot(const ShowModel& model, std::size_t row) {
    const auto index = model.staged_shot_index(row);
    if (!index) return std::nullopt;
    return model.layers[row].shots[*index].id;
}

bool exists(const ShowModel& model, const std::optional<ShotId>& id) { return id && model.group_by_id(*id); }

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> row_custom_part_shots(const ShowModel& model, std::uint32_t n,
                                                                       std::optional<ShotId> shots_of) {
    std::vector<RowShot> kept;
    // A row on which shots_of resolves to no shot gets no entry at all, so later it yields no box
    // either.
    for (auto row : model.custom_part_layers(n))
        if (auto index = model.group_part_shot_index(shots_of, row)) kept.emplace_back(row, *index);
    return box_order(model.layers, std::move(kept));
}

std::vector<BoxLabel> box_labels(const ShowModel& model, std::optional<ShotId> group_id, std::optional<ShotId> shots_of) {
    // No id, or an id the model does not know, leaves this null and the boxes of the whole layout
    // are listed.
    const LayoutGroup* group = group_id ? model.group_by_id(*group_id) : nullptr;
    const bool row_list = group && is_row_group(model, *group);
    // The whole layout reads the custom rows numbered 0; a row group reads those carrying the
    // number of the row it stands on.
    const std::uint32_t n = row_list ? model.layers[group->layer].row : 0;
    const auto custom = row_custom_part_shots(model, n, shots_of);

    std::vector<BoxLabel> boxes;
    // A row group consists of custom boxes alone and returns here, so the people, the titles and
    // the group's own part order further down do not apply to it.
    if (row_list) {
        for (const auto& at : custom) boxes.push_back(custom_box(model, at));
        return boxes;
    }
    // Without a row that has a role there is no layout to describe, and even the background and
    // custom boxes are left out.
    if (std::none_of(model.layers.begin(), model.layers.end(), [](const Layer& layer) { return layer.role.has_value(); }))
        return boxes;

    // Called once for each stack level, between the fixed boxes, so the sequence of pushes is
    // itself the back-to-front order. Within one level the customs keep the order box_order gave
    // them.
    auto customs_in = [&](show::CustomStack stack) {
        for (const auto& at : custom)
            if (model.layers[at.first].shots[at.second].custom_stack == stack) boxes.push_back(custom_box(model, at));
    };
    if (auto row = first_row_in(model, show_background)) boxes.push_back({std::nullopt, "BACKGROUND", *row, true});
    customs_in(show::CustomStack::BehindPeople);

    std::vector<std::size_t> people;
    if (!model.guest_layout().labels.empty())
        for (const auto& label : model.guest_layout().labels) people.push_back(label.row);
    else
        for (std::size_t row = 0; row < model.layers.size(); ++row)
            if (model.layers[row].role) people.push_back(row);
    std::sort(people.begin(), people.end());
    people.erase(std::unique(people.begin(), people.end()), people.end());
    // The rows were sorted by number first, so the stable sort leaves equal priorities in row
    // order. Rows 2, 3 and 5 with priorities 1, none and 1 come out as 3, 2, 5, since no priority
    // counts as 0.
    std::stable_sort(people.begin(), people.end(), [&](std::size_t a, std::size_t b) {
        auto priority = [&](std::size_t r) { return r < model.layers.size() ? model.layers[r].priority.value_or(0) : 0; };
        return priority(a) < priority(b);
    });
    for (auto row : people) {
        // The guest layout's labels can name a row that is out of range or has no role; such a row
        // gets no box.
        if (row >= model.layers.size() || !model.layers[row].role) continue;
        const auto& role = model.layers[row].role->value;
        // Name bands are counted from structure_start: the host at offset 0, a guest at the
        // guest's number. If it is 10, guest 2 has band row 12, or none when the model has just 12
        // rows, because the last is then row 11.
        auto band = [&](std::size_t offset) -> std::optional<std::size_t> {
            if (!model.structure_start() || *model.structure_start() + offset >= model.layers.size()) return std::nullopt;
            return *model.structure_start() + offset;
        };
        if (std::holds_alternative<show::LayerRole::Host>(role))
            boxes.push_back({band(0), "HOST", row, false});
        else if (const auto* guest = std::get_if<show::LayerRole::Guest>(&role))
            boxes.push_back({band(guest->number), "GUEST " + std::to_string(guest->number), row, false});
        else
            boxes.push_back({std::nullopt, "SCREEN", row, true});
    }
    customs_in(show::CustomStack::InFrontOfPeople);
    if (auto row = first_row_in(model, show_title)) boxes.push_back({std::nullopt, "TITLE", *row, true});
    if (auto row = first_row_in(model, show_lower_third)) boxes.push_back({std::nullopt, "LOWER THIRD", *row, true});
    customs_in(show::CustomStack::InFrontOfTitles);

    if (group && !group->order.empty()) return in_group_order(model, std::move(boxes), group->order);
    return boxes;
}

std::vector<BoxLabel> selection_box_labels(const ShowModel& model, std::optional<ShotId> focused) {
    // A pin comes before the selection, and the pinned group supplies both the boxes and the shots
    // that count for them.
    if (model.pinned_group()) return box_labels(model, model.pinned_group(), model.pinned_group());
    const auto& selection = model.selection();
    if (selection.is_shot() && selection.row < model.layers.size() && !model.layers[selection.row].role) {
        const auto& row = model.layers[selection.row];
        // A selected shot on a plain row stands as a single box. Rows that are not plain, and shot
        // indices past the end, fall through to the focused group.
        if (row.is_plain() && selection.shot < row.shots.size())
            return {BoxLabel{std::nullopt, box_label(row.shots[selection.shot]), selection.row, true}};
    }
    if (!focused) return {};
    return box_labels(model, focused, std::nullopt);
}

bool plain_shot_selected(const ShowModel& model) {
    // Both indices are checked against the current rows, so a selection left over from a longer
    // list counts as no shot. The pin plays no part here, unlike in selection_box_labels.
    const auto& selection = model.selection();
    return selection.is_shot() && selection.row < model.layers.size() && model.layers[selection.row].is_plain() &&
           selection.shot < model.layers[selection.row].shots.size();
}

std::optional<ShotId> focused_layout_group(const ShowModel& model, const GroupStagingState& state) {
    auto candidate = [&](const ShotId& id) {
        if (state.program_layout_group == id || state.base_layout_group == id) return true;
        for (const auto* map : {&state.preview_row_groups, &state.program_row_groups})
            for (const auto& [number, group] : *map)
                if (group == id) return true;
        return false;
    };
    std::vector<const LayoutGroup*> candidates;
    for (const auto& group : model.layout_groups)
        if (candidate(group.id)) candidates.push_back(&group);
    // Show order is not row order, and both results below are the first match, so the candidates
    // need sorting by row and position first.
    std::stable_sort(candidates.begin(), candidates.end(), [](const LayoutGroup* a, const LayoutGroup* b) {
        return std::pair{a->layer, a->position} < std::pair{b->layer, b->position};
    });
    const LayoutGroup* on_program = nullptr;
    for (const auto* group : candidates) {
        const auto [in_preview, on_air] = layout_group_staging(model, state, *group);
        // Being built in Preview beats an earlier place: with a group on air on row 4 and one in
        // Preview only on row 6, the one on row 6 is returned. The first group on Program is
        // merely remembered until the loop ends.
        if (in_preview && !on_air) return group->id;
        if (on_air && !on_program) on_program = group;
    }
    if (on_program) return on_program->id;
    return std::nullopt;
}

ShotId create_layout_group(ShowModel& model, const GroupStagingState& state, const std::string& preset,
                           std::size_t layer) {
    std::optional<ShotId> source;
    bool take_content = false;
    // The base group's id can outlive the group, so it is used only while the model still finds
    // it.
    const auto previous = exists(model, state.base_layout_group) ? state.base_layout_group : std::nullopt;
    if (model.pinned_group()) {
        const auto* pinned = model.group_by_id(*model.pinned_group());
        // A pinned row group holds custom parts only and cannot serve as the pattern for a whole
        // layout, so the base group steps in. When there is none, the group on Program supplies
        // the parts but not their shots, as take_content stays false.
        if (!pinned || !is_row_group(model, *pinned)) {
            source = model.pinned_group();
            take_content = true;
        } else if (previous) {
            source = previous;
            take_content = true;
        } else {
            source = state.program_layout_group;
        }
    } else if (previous) {
        source = previous;
        take_content = true;
    } else {
        source = state.program_layout_group;
    }

    LayoutGroup group;
    // The new group's parts follow the order of the source's boxes, so an operator's own order in
    // the source carries over into the sequence of parts.
    for (const auto& box : box_labels(model, source, take_content ? source : std::nullopt)) {
        const auto part = model.layer_layout_part(box.row);
        if (!part) continue;
        GroupPart made;
        made.part = part->part;
        if (take_content) {
            // Without content the part is still added, with its shot and banner left empty.
            made.shot = staged_shot(model, box.row);
            if (box.band_row) made.banner = staged_shot(model, *box.band_row);
        }
        group.parts.push_back(std::move(made));
    }
    const auto taken = model.all_shot_ids();
    group.id = shot::fresh_id(taken);
    group.name = model.unique_group_name(preset);
    group.preset = preset;
    group.layer = layer;
    group.position = show::no_position;
    // Copied out now because the group is moved into the model next, while staging and the return
    // value still need its id.
    const auto id = group.id;
    model.add_group(std::move(group));
    model.count_group_made();
    model.mark_changed();
    model.services().stage_layout_group(id);
    return id;
}

namespace {

// What Preview stages for each part of the Build selection: the part's shot and its name band.
struct Held {
    show::LayoutPart part;
    std::optional<ShotId> shot;
    std::optional<ShotId> band;
};

std::vector<Held> held_in_preview(const ShowModel& model, const GroupStagingState& state) {
    std::vector<Held> held;
    // selection_box_labels looks at the pin first, so the focused group matters only when nothing
    // is pinned.
    const auto focused = model.pinned_group() ? std::nullopt : focused_layout_group(model, state);
    for (const auto& box : selection_box_labels(model, focused)) {
        const auto part = model.layer_layout_part(box.row);
        if (!part) continue;
        held.push_back({part->part, preview_shot(model, box.row),
                        box.band_row ? preview_shot(model, *box.band_row) : std::nullopt});
    }
    return held;
}

}  // namespace

bool preview_changes_group(const ShowModel& model, const GroupStagingState& state, const LayoutGroup& group) {
    // As saving reads it: a part Preview stages nothing for keeps what it holds.
    return std::ranges::any_of(held_in_preview(model, state), [&](const Held& box) {
        auto part = std::ranges::find_if(group.parts, [&](const GroupPart& p) { return p.part == box.part; });
        // A part the group lacks counts as a change only if Preview stages something for it, just
        // as saving would add it only then.
        if (part == group.parts.end()) return box.shot || box.band;
        // If the part holds A, Preview with B is a change, while Preview with nothing is not.
        return (box.shot && part->shot != box.shot) || (box.band && part->banner != box.band);
    });
}

void save_layout_group(ShowModel& model, const GroupStagingState& state, bool automatic) {
    const auto held = held_in_preview(model, state);
    // Taken before the group is updated; the comparison with the set after the update shows which
    // shots the save put out of use.
    const auto before = layout_shot::shot_ids_in_use(model.layout_groups);

    if (const LayoutGroup* pinned = model.pinned_group() ? model.group_by_id(*model.pinned_group()) : nullptr) {
        const LayoutGroup pre_save = *pinned;
        // Parts that are not among the held boxes remain in this copy untouched, and so does a
        // shot or banner for which Preview stages nothing.
        LayoutGroup group = *pinned;
        for (const auto& box : held) {
            auto part = std::find_if(group.parts.begin(), group.parts.end(),
                                     [&](const GroupPart& p) { return p.part == box.part; });
            if (part != group.parts.end()) {
                if (box.shot) part->shot = box.shot;
                if (box.band) part->banner = box.band;
            } else if (box.shot || box.band) {
                GroupPart made;
                made.part = box.part;
                made.shot = box.shot;
                made.banner = box.band;
                group.parts.push_back(std::move(made));
            }
        }
        const auto name = group.name;
        model.update_group(std::move(group));
        model.mark_changed();
        const auto after = layout_shot::shot_ids_in_use(model.layout_groups);
        std::vector<ShotId> released;
        std::string names;
        // A shot is released when no layout group uses it any longer, not merely when this group
        // lets go of it. With A and B in use before and A and C after, B is released, unless
        // another group still holds B.
        for (const auto& id : before)
            if (!after.contains(id)) {
                released.push_back(id);
                const Shot* shot = model.shot_by_id(id);
                names += (names.empty() ? "" : ", ") + (shot ? shot->name : std::string());
            }
        // Receives all ids that were in use before the save, not just the released ones.
        model.services().note_released_shots(before);
        if (!automatic) {
            model.services().set_status("Saved layout group \"" + name + "\".", false);
        } else if (!released.empty()) {
            // An automatic save stays silent unless it released a shot; then the status names what
            // was replaced, and the undo gets the group as it was before the save.
            const auto what = names + " replaced by what Preview holds";
            model.services().set_status("Edit \u203a Undo puts \"" + name + "\" back: " + what + ".", false);
            model.services().set_cue_undo(pre_save, released, what);
        }
        return;
    }

    // With no pinned group, only a save the operator asks for makes a new group, and it needs a
    // current guest layout to take the name and preset from.
    if (automatic || !model.guest_layout().current) return;
    const auto& layout = guest_layouts()[*model.guest_layout().current];
    LayoutGroup made;
    for (const auto& box : held) {
        GroupPart part;
        part.part = box.part;
        // Here empty values are kept as well: the new group gets a part for each held box, staged
        // or not.
        part.shot = box.shot;
        part.banner = box.band;
        made.parts.push_back(std::move(part));
    }
    const auto taken = model.all_shot_ids();
    made.id = shot::fresh_id(taken);
    made.name = model.unique_group_name(layout.name);
    made.preset = layout.name;
    made.position = show::no_position;
    made.layer = model.first_plain_layer();
    // Pinned while made still holds its id; adding the group moves it away.
    model.pin_group(made.id);
    model.add_group(std::move(made));
    model.count_group_made();
    model.mark_changed();
}

void give_part_own_copy(ShowModel& model, std::size_t row, std::size_t index) {
    if (!model.pinned_group()) return;
    auto* group = model.group_by_id(*model.pinned_group());
    const auto old = model.shot_id_at(row, index);
    if (!group || !old) return;
    // The copy is made only for a shot the pinned group really uses, as a part's shot or as its
    // banner.
    if (std::none_of(group->parts.begin(), group->parts.end(),
                     [&](const GroupPart& part) { return part.shot == old || part.banner == old; }))
        return;
    const auto copy_index = model.duplicate_shot(row, index);
    // If no copy could be made, the method leaves before it touches the group, Preview or the
    // selection.
    if (!copy_index) return;
    const auto copy_id = model.layers[row].shots[*copy_index].id;
    // Looked up afresh instead of through the earlier pointer, because duplicate_shot has worked
    // on the model since.
    LayoutGroup edited = *model.group_by_id(*model.pinned_group());
    // Every part of this group that used the old shot moves to the copy, banners included; other
    // groups keep the old shot.
    for (auto& part : edited.parts) {
        if (part.shot == old) part.shot = copy_id;
        if (part.banner == old) part.banner = copy_id;
    }
    model.update_group(std::move(edited));
    const auto& copy = model.layers[row].shots[*copy_index];
    // Preview follows to the copy only if it was showing the old shot on this row; otherwise its
    // pick stays.
    if (row < model.preview().rows.size() && model.preview().rows[row] == old) model.stage_once_created(copy.id);
    model.drop_draft();
    model.select_shot(row, *copy_index);
    model.mark_changed();
    model.services().set_status("This group has its own copy now: \u201c" + copy.name + "\u201d.", false);
}

}  // namespace app
