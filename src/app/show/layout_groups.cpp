// Layout groups: which group the Build editor works on, how a group's part finds its shot on a
// row, recording staged shots in the pinned group, and the helpers the show clean-up calls.
#include "app/show/show_model.h"
#include "show_records/template_parts.h"
#include "app/show/box_order.h"

#include <algorithm>
#include <limits>

namespace app {

namespace layout_shot {

// Custom counts as number 1, so custom parts form one run 1, 2, 3 whichever of the two forms they
// have.
std::optional<std::uint32_t> custom_number(const show::LayoutPart& part) {
    if (std::holds_alternative<show::LayoutPart::Custom>(part.value)) return 1;
    if (auto* n = std::get_if<show::LayoutPart::CustomN>(&part.value)) return n->number;
    return std::nullopt;
}

std::set<ShotId> shot_ids_in_use(const std::vector<LayoutGroup>& groups) {
    std::set<ShotId> ids;
    for (const auto& group : groups)
        for (const auto& part : group.parts) {
            if (part.shot) ids.insert(*part.shot);
            if (part.banner) ids.insert(*part.banner);
        }
    return ids;
}

std::map<ShotId, std::vector<std::size_t>> groups_holding_shots(const std::vector<LayoutGroup>& groups) {
    std::map<ShotId, std::vector<std::size_t>> held;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // Collected per group first, so a group that uses a shot in several parts is listed once
        // for it. Group indices come out in ascending order.
        std::vector<ShotId> ids;
        for (const auto& part : groups[g].parts)
            for (const auto& id : {part.shot, part.banner})
                if (id && std::find(ids.begin(), ids.end(), *id) == ids.end()) ids.push_back(*id);
        for (const auto& id : ids) held[id].push_back(g);
    }
    return held;
}

// Looks at host, screen share and special show rows only; shots on guest rows and plain rows are
// never reported, nor are placeholders. The results are row and shot indices, so removing one shot
// shifts the later ones of its row.
std::vector<std::pair<std::size_t, std::size_t>> unused_shots(const std::vector<Layer>& rows,
                                                              const std::vector<LayoutGroup>& groups) {
    const auto in_use = shot_ids_in_use(groups);
    std::vector<std::pair<std::size_t, std::size_t>> unused;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        const bool person = row.role && (std::holds_alternative<show::LayerRole::Host>(row.role->value) ||
                                         std::holds_alternative<show::LayerRole::ScreenShare>(row.role->value));
        const bool overlay = row.is_special_show_layer();
        if (!person && !overlay) continue;
        for (std::size_t i = 0; i < row.shots.size(); ++i)
            if (!row.shots[i].is_placeholder && !in_use.contains(row.shots[i].id)) unused.emplace_back(r, i);
    }
    return unused;
}

void remove_from_order(std::vector<show::LayoutPart>& order, const show::LayoutPart& part) {
    std::erase(order, part);
}

// Empties the references but keeps the parts, and returns each changed group's name once. The id
// must not be a reference into these groups, as the first reset would destroy it while the loop
// still compares against it.
std::vector<std::string> release_shot(std::vector<LayoutGroup>& groups, const ShotId& id) {
    std::vector<std::string> changed;
    for (auto& group : groups) {
        bool any = false;
        for (auto& part : group.parts) {
            if (part.shot == id) part.shot.reset(), any = true;
            if (part.banner == id) part.banner.reset(), any = true;
        }
        if (any) changed.push_back(group.name);
    }
    return changed;
}

void apply_template(const show::LayoutTemplate& layout, LayoutGroup& group) {
    ::layout_shot::apply_template_parts(layout.parts, group);
}

// Keeps the numbers without gaps, matching the count layer_layout_part makes over the rows.
// Removing 2 from 1, 2, 3 turns 3 into 2; removing 1 turns CustomN{2} into Custom, the only form
// number 1 has.
void remove_custom_part(std::vector<LayoutGroup>& groups, std::uint32_t number) {
    auto renumber = [&](show::LayoutPart& part) {
        auto n = custom_number(part);
        if (!n || *n <= number) return;
        if (*n - 1 <= 1)
            part = show::LayoutPart::Custom{};
        else
            part = show::LayoutPart::CustomN{*n - 1};
    };
    for (auto& group : groups) {
        // Erasing must come before renumbering, or the part that moves down to this number would
        // be erased as well.
        std::erase_if(group.parts, [&](const GroupPart& part) { return custom_number(part.part) == number; });
        std::erase_if(group.order, [&](const show::LayoutPart& part) { return custom_number(part) == number; });
        for (auto& part : group.parts) renumber(part.part);
        for (auto& part : group.order) renumber(part);
    }
}

}  // namespace layout_shot

// A pinned group wins over everything. Without one, a selected plain shot hides the focused group,
// since the work is then on that shot; a selection whose indices are out of range doesn't count.
std::optional<ShotId> ShowModel::selected_group(std::optional<ShotId> focused_group) const {
    if (pinned_group_) return pinned_group_;
    const bool lone_plain_shot = selection_.is_shot() && selection_.row < layers.size() &&
                                 selection_.shot < layers[selection_.row].shots.size() &&
                                 layers[selection_.row].is_plain();
    if (lone_plain_shot) return std::nullopt;
    return focused_group;
}

// A result of 0 stands for a whole-layout group, a row that isn't a plain group row, or no group
// at all. Other values match the number on the group's custom part rows.
std::uint32_t ShowModel::selected_group_row(std::optional<ShotId> focused_group) const {
    const auto id = selected_group(focused_group);
    if (!id) return 0;
    const auto* group = group_by_id(*id);
    if (!group || !group->preset.empty()) return 0;
    if (group->layer < layers.size() && !layers[group->layer].role && !layers[group->layer].group)
        return layers[group->layer].row;
    return 0;
}

// When there is a group and the row plays a part, only the group decides: a missing part, an empty
// one or a shot that isn't on this row gives nothing. Without a group, or for a row with no part,
// the row's staged shot is the answer.
std::optional<std::size_t> ShowModel::group_part_shot_index(std::optional<ShotId> group_id, std::size_t row) const {
    const auto* group = group_id ? group_by_id(*group_id) : nullptr;
    const auto row_part = layer_layout_part(row);
    if (group && row_part) {
        auto part = std::find_if(group->parts.begin(), group->parts.end(),
                                 [&](const GroupPart& p) { return p.part == row_part->part; });
        if (part == group->parts.end()) return std::nullopt;
        const auto& id = row_part->name_band ? part->banner : part->shot;
        if (!id) return std::nullopt;
        const auto& shots = layers[row].shots;
        for (std::size_t i = 0; i < shots.size(); ++i)
            if (shots[i].id == *id) return i;
        return std::nullopt;
    }
    return staged_shot_index(row);
}

bool ShowModel::pinned_group_fills_row(std::size_t row) const {
    // With no pinned group a selected plain shot fills its own row; otherwise the call below gets
    // no group and falls back to the staged shot.
    if (!pinned_group_) {
        const bool lone_plain_shot = selection_.is_shot() && selection_.row < layers.size() &&
                                     selection_.shot < layers[selection_.row].shots.size() &&
                                     layers[selection_.row].is_plain();
        if (lone_plain_shot && selection_.row == row) return true;
    }
    return group_part_shot_index(pinned_group_, row).has_value();
}

// Writes to the pinned group only, never to a merely focused one, and leaves the groups alone
// while staging is in progress.
void ShowModel::set_group_part_shot(std::size_t row, const ShotId& shot_id) {
    if (staging_in_progress_ || !pinned_group_) return;
    const auto row_part = layer_layout_part(row);
    if (!row_part) return;
    auto* group = edit_group_by_id(*pinned_group_);
    if (!group) return;

    // A row group records only its own custom rows; a whole-layout group everything but the
    // custom rows of numbered rows.
    std::uint32_t c = 0;
    if (group->preset.empty() && group->layer < layers.size() && !layers[group->layer].role &&
        !layers[group->layer].group)
        c = layers[group->layer].row;
    const std::uint32_t w = layers[row].group == "Show Custom" ? layers[row].row : 0;
    const bool custom = layout_shot::custom_number(row_part->part).has_value();
    // Both numbers must agree: a group numbered 2 takes custom rows numbered 2 and refuses titles
    // or people, whose number here is 0. A whole-layout group has 0 and so refuses custom rows
    // with a number.
    if (c != w || (c != 0 && !custom)) return;

    // Has to be taken before the group changes, because note_released_shots at the end needs the
    // ids that were in use beforehand.
    const auto held_before = layout_shot::shot_ids_in_use(layout_groups);
    bool part_is_new = false;
    bool same_shot = false;
    if (custom) {
        // Recording the shot the part already holds must not lift it to the top of its stack
        // again.
        const auto current = group_part_shot_index(pinned_group_, row);
        same_shot = current && layers[row].shots[*current].id == shot_id;
        if (!same_shot) {
            Shot* shot = nullptr;
            for (auto& s : edit_layers()[row].shots)
                if (s.id == shot_id) shot = &s;
            if (shot) {
                // On top of its stack among the group's other custom parts; alone there, it keeps its order.
                std::vector<RowShot> held;
                for (auto custom_row : custom_part_layers(selected_group_row()))
                    if (const auto index = group_part_shot_index(pinned_group_, custom_row)) held.emplace_back(custom_row, *index);
                // One less goes in and one is added back, so a shot alone in its stack with order
                // 5 passes 4 and ends at 5. The lower bound of minimum + 1 keeps that subtraction
                // from overflowing.
                const auto own = std::max(shot->custom_order, std::numeric_limits<std::int32_t>::min() + 1);
                shot->custom_order = top_custom_order(layers, held, shot->custom_stack, shot_id, own - 1) + 1;
            }
        }
        // Asked before the part is written below; afterwards the row would count as filled. Only
        // custom parts can be new in this sense.
        part_is_new = !same_shot && !row_part->name_band && !pinned_group_fills_row(row);
    }

    const bool in_portrait = custom ? new_parts_in_portrait_ : true;
    // A custom part that gets filled anew gives up any place in the order left from earlier.
    if (part_is_new) layout_shot::remove_from_order(group->order, row_part->part);
    auto part = std::find_if(group->parts.begin(), group->parts.end(),
                             [&](const GroupPart& p) { return p.part == row_part->part; });
    if (part != group->parts.end()) {
        if (row_part->name_band) {
            part->banner = shot_id;
        } else {
            part->shot = shot_id;
            // Set only for a new part, so swapping the shot of a filled part keeps its portrait
            // setting.
            if (part_is_new) part->in_portrait = in_portrait;
        }
    } else if (!row_part->name_band) {
        // A missing part is created for a shot but not for a name banner, which is only stored on
        // a part that exists.
        GroupPart fresh;
        fresh.part = row_part->part;
        fresh.shot = shot_id;
        fresh.in_portrait = in_portrait;
        group->parts.push_back(std::move(fresh));
    }
    services_->note_released_shots(held_before);
}

void ShowModel::make_layer_a_group(std::size_t row) {
    if (row >= layers.size() || layers[row].role || layers[row].group) return;
    if (layers[row].row == 0) {
        // 0 means the row has no number yet, so numbering starts at 1: with 3 as the highest in
        // use, this row gets 4. A row that already has a number keeps it, and its groups share the
        // same custom part rows.
        std::uint32_t highest = 0;
        for (const auto& layer : layers) highest = std::max(highest, layer.row);
        edit_layers()[row].row = highest + 1;
    }
    LayoutGroup group;
    group.id = new_shot_id();
    group.name = unique_group_name("Group");
    group.layer = row;
    group.position = show::no_position;
    edit_groups().push_back(group);
    ++added_.groups;
    // Must follow the push_back, since the numbers are gathered from the groups in the list; a
    // newly numbered row gets its first custom part row here.
    ensure_custom_layers();
    mark_changed();
    services_->stage_layout_group(group.id);
}

void ShowModel::duplicate_layout_group(const ShotId& group_id, std::size_t row) {
    const auto* original = group_by_id(group_id);
    if (!original) return;
    LayoutGroup copy = *original;
    copy.id = new_shot_id();
    copy.name = unique_group_name(original->name);
    // Copied because the pointer to the original may no longer be valid once a group has been
    // added to the list.
    const auto original_name = original->name;
    if (row < layers.size() && layers[row].is_plain()) copy.layer = row;
    copy.position = show::no_position;

    // People and live devices stay the copied group's; pictures and titles get copies of their own.
    std::map<ShotId, ShotId> duplicated;
    for (auto& part : copy.parts) {
        const bool guest = std::holds_alternative<show::LayoutPart::Guest>(part.part.value);
        for (auto* ref : {&part.shot, &part.banner}) {
            if (!*ref) continue;
            // A shot that several parts use is duplicated once, and those parts then share the one
            // copy.
            if (auto done = duplicated.find(**ref); done != duplicated.end()) {
                *ref = done->second;
                continue;
            }
            const auto at = find_shot(**ref);
            // The copied part keeps pointing at the same shot, as it does for a live source below.
            // Audio played from a file isn't live and gets its own copy.
            if (!at || guest) continue;
            const auto& shot = layers[at->first].shots[at->second];
            const bool live = shot.source_type == show::SourceType::Camera ||
                              shot.source_type == show::SourceType::NdiSource ||
                              (shot.source_type == show::SourceType::Audio &&
                               shot.audio_capture_mode != show::AudioCaptureMode::File);
            if (live) continue;
            // The reference to the shot isn't used past this point, as adding a shot can move the
            // others in the row.
            const auto index = duplicate_shot(at->first, at->second);
            if (!index) continue;
            const auto fresh = layers[at->first].shots[*index].id;
            duplicated[**ref] = fresh;
            *ref = fresh;
        }
    }
    // Saved now because the push_back below moves the copy away.
    const auto copy_id = copy.id;
    const auto copy_name = copy.name;
    edit_groups().push_back(std::move(copy));
    ++added_.groups;
    // A copy with shots of its own goes through stage_group_once_created; one that only shares
    // existing shots is staged directly.
    if (!duplicated.empty())
        stage_group_once_created(copy_id);
    else
        services_->stage_layout_group(copy_id);
    status("\u201c" + copy_name + "\u201d: a copy of \u201c" + original_name + "\u201d, to change on its own.");
}

// Parked rows are stored per group by row index, which delete_layer keeps in step with the rows.
bool ShowModel::part_on_standby(std::size_t row) const {
    if (!pinned_group_) return false;
    auto it = parked_rows_.find(*pinned_group_);
    return it != parked_rows_.end() && it->second.contains(row);
}

}  // namespace app
