/*
 * Turns the boxes of the selected layout group into rows for a panel and carries the panel's edits
 * back into the show. Rows are read from the show's group and layers; an edit goes through a copy
 * of the group, which edit_selected_parts changes and hands back with update_group. The picked
 * part lives outside the group, in the caller's optional, so taking a part out of the tall picture
 * also has to clear it there.
 */
#include "app/ui/tall_parts.h"

#include "app/show/group_building.h"
#include "show_records/live/row_groups.h"
#include "app/ui/text_fit.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {
namespace {

// The pointer leads into group.parts, so it holds only until the vector grows; null means the
// group has no entry for the part.
GroupPart* group_part_of(LayoutGroup& group, const show::LayoutPart& part) {
    for (auto& p : group.parts)
        if (p.part == part) return &p;
    return nullptr;
}

void set_in_portrait(LayoutGroup& group, std::optional<PickedPart>& picked, const show::LayoutPart& part, bool value) {
    GroupPart* found = group_part_of(group, part);
    if (!found) {
        GroupPart added;
        added.part = part;
        group.parts.push_back(added);
        // push_back can move the parts in memory, so the pointer is taken from the vector
        // afterwards.
        found = &group.parts.back();
    }
    found->in_portrait = value;
    if (!value && picked && picked->group == group.id && picked->part == part) picked.reset();
}

}  // namespace

std::string part_display_name(const show::LayoutPart& part) {
    using P = show::LayoutPart;
    // Only Guest and the kind that falls to the last branch put a number in the name; a new kind
    // without a number member would fail to compile there rather than get a wrong name.
    return std::visit(
        [](const auto& p) -> std::string {
            using T = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<T, P::Background>) return "Background";
            else if constexpr (std::is_same_v<T, P::Screen>) return "Screen";
            else if constexpr (std::is_same_v<T, P::Host>) return "Host";
            else if constexpr (std::is_same_v<T, P::Guest>) return fmt::format("Guest {}", p.number);
            else if constexpr (std::is_same_v<T, P::Custom>) return "Custom";
            else if constexpr (std::is_same_v<T, P::Title>) return "Title";
            else if constexpr (std::is_same_v<T, P::LowerThird>) return "Lower third";
            else return fmt::format("Custom {}", p.number);
        },
        part.value);
}

std::vector<TallPartRow> selected_group_parts(const ShowModel& show, std::optional<ShotId> focused) {
    std::vector<TallPartRow> rows;
    const auto id = show.selected_group(focused);
    const LayoutGroup* group = id ? show.group_by_id(*id) : nullptr;
    if (!group) return rows;
    // The boxes as Build lists them, each named by its box label and what fills it.
    for (const auto& box : selection_box_labels(show, focused)) {
        const auto played = show.layer_layout_part(box.row);
        if (!played || played->name_band) continue;
        const auto found = std::ranges::find_if(group->parts, [&](const GroupPart& p) { return p.part == played->part; });
        const auto& layer = show.layers[box.row];
        // held stays at end() when the group has no entry for the part, when the entry names no
        // shot, or when its shot is not in the layer; the three cases share the empty row below.
        const auto held = found == group->parts.end() || !found->shot
                              ? layer.shots.end()
                              : std::ranges::find_if(layer.shots, [&](const Shot& s) { return s.id == *found->shot; });
        if (held != layer.shots.end()) {
            if (held->source_type == show::SourceType::Audio) continue;
            const auto index = static_cast<std::size_t>(held - layer.shots.begin());
            rows.push_back({fmt::format("{} · {}", box.label, held->display_name(index)), played->part, found->in_portrait,
                            found->portrait.has_value(), true});
            continue;
        }
        if (layer.group == row_groups::show_background) continue;
        // A part without an entry counts as in the tall picture, so its empty box shows a tick.
        const bool in_portrait = found == group->parts.end() || found->in_portrait;
        rows.push_back({fmt::format("{} · empty", box.label), played->part, in_portrait, false, false});
    }
    return rows;
}

std::string cut_part_name(const std::string& name) {
    const auto chars = utf8_chars(name);
    // The count is in characters, not bytes. A name of 24 stays whole; one of 25 becomes 23
    // characters and the ellipsis, again 24 in total.
    if (chars.size() <= 24) return name;
    std::string cut;
    for (std::size_t i = 0; i < 23; ++i) cut += chars[i];
    return cut + "…";
}

bool edit_selected_parts(ShowModel& show, std::optional<PickedPart>& picked, const TallPartEdit& edit) {
    const auto id = show.selected_group();
    // The edits go to a copy of the group, handed back to the show afterwards.
    std::optional<LayoutGroup> edited;
    if (const LayoutGroup* found = id ? show.group_by_id(*id) : nullptr) edited = *found;
    LayoutGroup* group = edited ? &*edited : nullptr;
    // The returns inside leave only the visitor, so update_group below runs after each kind of
    // edit as long as a group is selected. True comes back only for the new-parts setting; edits
    // to the group report through mark_changed instead.
    const bool result = std::visit(
        [&](const auto& e) -> bool {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, TallPartEdit::SetNewPartsInPortrait>) {
                show.set_new_parts_in_portrait(e.value);
                return true;
            } else if constexpr (std::is_same_v<T, TallPartEdit::Pick>) {
                if (e.part && group) picked = PickedPart{group->id, *e.part};
                else if (!e.part) picked.reset();
                return false;
            } else if constexpr (std::is_same_v<T, TallPartEdit::SetInPortrait>) {
                if (!group) return false;
                set_in_portrait(*group, picked, e.part, e.value);
                show.mark_changed();
            } else if constexpr (std::is_same_v<T, TallPartEdit::SetAllInPortrait>) {
                if (!group) return false;
                // set_in_portrait finds each of these parts in the list, so it never appends while
                // the loop walks the vector.
                for (auto& p : group->parts) set_in_portrait(*group, picked, p.part, e.value);
                if (!e.value) picked.reset();
                show.mark_changed();
            } else if constexpr (std::is_same_v<T, TallPartEdit::StandardPlace>) {
                if (!group) return false;
                if (GroupPart* p = group_part_of(*group, e.part)) p->portrait.reset();
                show.mark_changed();
            }
            return false;
        },
        edit.value);
    if (edited) show.update_group(std::move(*edited));
    return result;
}

}  // namespace app
