/*
 * Turns a cue's picks into labels by looking each one up in the model, and joins those labels into
 * one line of text. Picks are resolved first, then merged by label or counted as badges, and
 * sorted by row at the end. The summary is built from the finished list, so both give the same
 * wording and order.
 */
#include "app/show/cue_labels.h"
#include "app/show/group_staging.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace app {

std::vector<CuePickLabel> cue_pick_list(const ShowModel& model, const GroupStagingState& groups, const Cue& cue) {
    struct Entry {
        CuePickLabel label;
        std::size_t row = 0;
    };
    std::vector<Entry> entries;
    std::size_t badges = 0;
    std::size_t badges_on_air = 0;
    for (const auto& pick : cue.picks) {
        Entry entry;
        if (pick.kind == CuePick::Kind::Shot) {
            const auto at = model.find_shot(pick.id);
            if (!at) continue;
            entry.label.label = model.layers[at->first].shots[at->second].display_name(at->second);
            entry.row = at->first;
            // The size is tested first because program rows are indexed by layer and a missing
            // entry means not on air.
            entry.label.on_program = at->first < model.program().rows.size() && model.program().rows[at->first] == pick.id;
        } else {
            const LayoutGroup* group = model.group_by_id(pick.id);
            if (!group) continue;
            entry.label.label = group->name;
            entry.row = group->layer;
            entry.label.on_program = layout_group_staging(model, groups, *group).second;
        }
        // Badge picks leave the loop before the merge below, so their own names never appear.
        if (entry.row < model.layers.size() && model.layers[entry.row].badge) {
            ++badges;
            badges_on_air += entry.label.on_program;
            continue;
        }
        // Two picks with one label share an entry, which keeps the first pick's row and is on air
        // only while both are.
        auto same = std::find_if(entries.begin(), entries.end(),
                                 [&](const Entry& e) { return e.label.label == entry.label.label; });
        if (same != entries.end())
            same->label.on_program = same->label.on_program && entry.label.on_program;
        else
            entries.push_back(std::move(entry));
    }
    // Stable, so picks on the same row stay in the order the cue has them.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.row < b.row; });
    std::vector<CuePickLabel> list;
    for (auto& entry : entries) list.push_back(std::move(entry.label));
    if (badges == 1) list.push_back({"1 badge", badges_on_air == 1});
    // With three badges of which two are on air, the entry reads "3 badges" and is not on program.
    if (badges > 1) list.push_back({fmt::format("{} badges", badges), badges_on_air == badges});
    return list;
}

std::string cue_summary(const ShowModel& model, const GroupStagingState& groups, const Cue& cue) {
    const auto list = cue_pick_list(model, groups, cue);
    if (list.empty()) return "black";
    std::string text;
    for (const auto& entry : list) text += (text.empty() ? "" : " · ") + entry.label;
    return text;
}

}  // namespace app
