/*
 * Lists the parts of the selected layout group as rows for the tall picture, and applies one edit
 * to them at a time. Both sides start from the show's selected group; the listing comes back empty
 * without one, while an edit of the new-parts setting or a cleared pick still works. Part edits
 * change a copy of the group, which goes back to the show in one call at the end. The picked part
 * lives with the caller and is kept in step here when parts leave the portrait.
 */
#include "app/pictures/tall_parts.h"

#include "app/ui/text_fit.h"

#include <fmt/format.h>

namespace app {
namespace {

GroupPart* group_part_of(LayoutGroup& group, const show::LayoutPart& part) {
    for (auto& p : group.parts)
        if (p.part == part) return &p;
    return nullptr;
}

// A part the group has no entry for gets one appended. The pointer is taken after the push_back,
// since growing the vector may move its elements.
void set_in_portrait(LayoutGroup& group, std::optional<PickedPart>& picked, const show::LayoutPart& part, bool value) {
    GroupPart* found = group_part_of(group, part);
    if (!found) {
        GroupPart added;
        added.part = part;
        group.parts.push_back(added);
        found = &group.parts.back();
    }
    found->in_portrait = value;
    // A part taken out of the portrait can't stay picked; a pick in another group is left alone.
    if (!value && picked && picked->group == group.id && picked->part == part) picked.reset();
}

}  // namespace

std::string part_display_name(const show::LayoutPart& part) {
    using P = show::LayoutPart;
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

std::vector<TallPartRow> selected_group_parts(const ShowModel& show) {
    std::vector<TallPartRow> rows;
    const auto id = show.selected_group();
    const LayoutGroup* group = id ? show.group_by_id(*id) : nullptr;
    if (!group) return rows;
    for (const auto& p : group->parts) {
        TallPartRow row{part_display_name(p.part), p.part, p.in_portrait, p.portrait.has_value(), false};
        if (p.shot)
            if (const Shot* shot = show.shot_by_id(*p.shot)) {
                // A shot id the show can't resolve leaves the row as an empty part under its
                // standard name.
                row.holds_something = true;
                if (!shot->name.empty()) row.name = shot->name;
            }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string cut_part_name(const std::string& name) {
    const auto chars = utf8_chars(name);
    // Counted in the pieces utf8_chars returns, not bytes, so no character is split. 24 pieces
    // stay whole; 25 become 23 plus the ellipsis, again 24.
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
    // True comes back only for the new-parts setting, which belongs to the show and not to a
    // group. The returns inside leave just the visitor, so the hand-back below still runs.
    const bool result = std::visit(
        [&](const auto& e) -> bool {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, TallPartEdit::SetNewPartsInPortrait>) {
                show.new_parts_in_portrait = e.value;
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
                // Each part passed here is already in the group, so the helper finds it and never
                // appends, which would invalidate this loop's iterators.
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
