/*
 * Chooses the short label for a shot: the first cue of the active rundown that shows it, else the
 * tag of the row it is displayed under. A shot counts as shown when it is picked directly or is a
 * part or banner of a picked layout group.
 */
#include "app/show/shot_cue_badge.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {

bool part_shows(const GroupPart& part, const ShotId& shot) { return part.shot == shot || part.banner == shot; }

bool group_shows_shot(const LayoutGroup& group, const ShotId& shot) {
    return std::any_of(group.parts.begin(), group.parts.end(), [&](const GroupPart& part) { return part_shows(part, shot); });
}

}  // namespace

std::vector<std::uint64_t> rundown_cues_showing(const ShowModel& model, const ShotId& shot) {
    std::vector<std::uint64_t> numbers;
    // An active index past the end means there is no rundown to search, so the answer is empty.
    if (model.active_rundown() >= model.rundowns.size()) return numbers;
    std::vector<ShotId> groups;
    for (const auto& group : model.layout_groups)
        if (group_shows_shot(group, shot)) groups.push_back(group.id);
    const auto& cues = model.rundowns[model.active_rundown()].cues;
    for (std::size_t i = 0; i < cues.size(); ++i) {
        // Skipped cues still use up a number: with a live-guests cue second of three, a shot in
        // the first and third gives 1 and 3.
        if (cues[i].live_guests) continue;
        const bool shows = std::any_of(cues[i].picks.begin(), cues[i].picks.end(), [&](const CuePick& pick) {
            if (pick.kind == CuePick::Kind::Shot) return pick.id == shot;
            return std::find(groups.begin(), groups.end(), pick.id) != groups.end();
        });
        if (shows) numbers.push_back(i + 1);
    }
    return numbers;
}

// Badge rows share the first badge row's index, and a "Show Custom" row with a nonzero number
// takes the plain row of that number. Other plain rows stand for themselves. Whatever is left,
// including a row out of range, takes the layer of the first group showing the shot, else the row
// unchanged.
std::size_t row_display_index(const ShowModel& model, std::size_t row, const ShotId& shot) {
    const auto& layers = model.layers;
    if (row < layers.size()) {
        const auto& layer = layers[row];
        if (layer.badge) {
            for (std::size_t i = 0; i < layers.size(); ++i)
                if (layers[i].badge) return i;
        }
        if (layer.group == "Show Custom" && layer.row != 0) {
            for (std::size_t i = 0; i < layers.size(); ++i)
                if (!layers[i].role && !layers[i].group && layers[i].row == layer.row) return i;
        }
        if (!layer.role && !layer.group) return row;
    }
    for (const auto& group : model.layout_groups)
        if (group_shows_shot(group, shot)) return static_cast<std::size_t>(group.layer);
    return row;
}

std::optional<std::string> shot_cue_badge(const ShowModel& model, std::size_t row, const ShotId& shot) {
    const auto cues = rundown_cues_showing(model, shot);
    // Numbers are collected in ascending order, so the front one is the earliest cue.
    if (!cues.empty()) return fmt::format("Cue {}", cues.front());
    return model.layer_tag(row_display_index(model, row, shot));
}

}  // namespace app
