/*
 * Finds shots that layout groups share and makes shots showing the same source use one OBS input.
 * The group half only reports and repoints: shots_shared_by_groups names the shots and the later
 * groups, and repoint_group swaps an id inside one group. The input half edits the rows in place,
 * either giving later shots the first one's input or taking the name of an input already kept.
 * inputs_to_link is the cheap test for that half, and nothing is stored between calls.
 */
#include "app/show/show_tidying.h"

#include "vdo_ninja/links.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace app {

namespace {

// A camera without a device is left out, since all such cameras would otherwise match on the same
// empty source.
bool shares_by_source(const Shot& shot) {
    if (shot.source_type == show::SourceType::Camera) return !shot.source_ref.empty();
    return shot.source_type == show::SourceType::BrowserSource && vdo_ninja::parse_solo_link(shot.source_ref);
}

const Shot* find_live_shot(const std::vector<Layer>& layers, const ShotId& id) {
    for (const auto& layer : layers)
        for (const auto& shot : layer.shots)
            if (shot.id == id) return &shot;
    return nullptr;
}

}  // namespace

bool copyable_kind(const Shot& shot) {
    using K = show::SourceType;
    switch (shot.source_type) {
        case K::Video:
        case K::Image:
        case K::Title:
        case K::ScrollText:
        case K::SlideShow:
        case K::LowerThird: return true;
        // Audio counts only when it plays from a file; other capture modes are live.
        case K::Audio: return shot.audio_capture_mode == show::AudioCaptureMode::File;
        default: return false;
    }
}

std::vector<SharedGroupShot> shots_shared_by_groups(const std::vector<Layer>& layers,
                                                     const std::vector<LayoutGroup>& groups) {
    std::vector<SharedGroupShot> shared;
    std::map<ShotId, std::size_t> first_group;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // Holds this group's distinct shots. Erasing an id at its first use below makes a shot
        // named by two parts of one group count once.
        std::set<ShotId> held;
        for (const auto& part : groups[g].parts)
            for (const auto& slot : {part.shot, part.banner})
                if (slot) held.insert(*slot);
        // Group order, then the order the group's parts name them.
        for (const auto& part : groups[g].parts) {
            for (const auto& slot : {part.shot, part.banner}) {
                if (!slot || !held.erase(*slot)) continue;
                // Remembers the first group to hold the shot, which keeps the original. If groups
                // 0, 1 and 2 hold it, the entry lists 1 and 2 as later groups.
                auto [first, fresh] = first_group.emplace(*slot, g);
                if (fresh) continue;
                const auto* shot = find_live_shot(layers, *slot);
                // An id without a live shot, or a live input, is passed over, as there is nothing
                // to copy.
                if (!shot || !copyable_kind(*shot)) continue;
                auto it = std::find_if(shared.begin(), shared.end(), [&](const auto& s) { return s.shot == *slot; });
                if (it == shared.end()) it = shared.insert(shared.end(), SharedGroupShot{*slot, {}});
                it->later_groups.push_back(g);
            }
        }
    }
    return shared;
}

bool groups_match_stored(const std::vector<LayoutGroup>& groups, const std::vector<show::LayoutShotSpec>& stored) {
    for (std::size_t g = 0; g < groups.size() && g < stored.size(); ++g) {
        const auto& parts = groups[g].parts;
        const auto& spec = stored[g].parts;
        if (parts.size() != spec.size()) return false;
        // Compares only whether a slot is filled, not which shot fills it. A stored part with shot
        // and banner against a live part with just the banner gives false.
        for (std::size_t p = 0; p < parts.size(); ++p)
            if (parts[p].shot.has_value() != spec[p].shot.has_value() ||
                parts[p].banner.has_value() != spec[p].banner.has_value())
                return false;
    }
    return true;
}

void repoint_group(LayoutGroup& group, const ShotId& from, const ShotId& to) {
    for (auto& part : group.parts) {
        // An empty slot never equals an id, so it stays empty.
        if (part.shot == from) part.shot = to;
        if (part.banner == from) part.banner = to;
    }
}

void link_shared_inputs(std::vector<Layer>& layers) {
    // Points into the rows' own shots, so no shot may be added or removed while this map is in
    // use.
    std::map<std::string, Shot*> owners;
    std::set<std::string> shared_inputs;
    for (auto& layer : layers) {
        for (auto& shot : layer.shots) {
            if (!shares_by_source(shot)) continue;
            // Clears a mark left from an earlier run; a shot that no longer has a partner ends up
            // unmarked.
            shot.shares_input = false;
            auto [owner, first] = owners.emplace(shot.source_ref, &shot);
            if (first) continue;
            shot.input_name = owner->second->input_name;
            shot.background_input_name = owner->second->background_input_name;
            Shot::copy_shared_settings(*owner->second, shot);
            shot.shares_input = true;
            shared_inputs.insert(shot.input_name);
        }
    }
    // A second pass is needed because the owner was passed before its first partner turned up.
    // Matching by input name marks it now.
    for (auto& layer : layers)
        for (auto& shot : layer.shots)
            if (shared_inputs.contains(shot.input_name)) shot.shares_input = true;
}

std::size_t adopt_camera_inputs(std::vector<Layer>& layers, const std::vector<obs::ui_event::CameraInput>& inputs) {
    std::size_t changed = 0;
    for (auto& layer : layers)
        for (auto& shot : layer.shots) {
            if (shot.source_type != show::SourceType::Camera || shot.source_ref.empty()) continue;
            auto kept = std::find_if(inputs.begin(), inputs.end(),
                                     [&](const auto& input) { return input.device == shot.source_ref; });
            // Shots already on the kept input aren't counted, so a result of 0 means the rows are
            // unchanged.
            if (kept == inputs.end() || shot.input_name == kept->input) continue;
            shot.input_name = kept->input;
            ++changed;
        }
    return changed;
}

bool inputs_to_link(const std::vector<Layer>& layers) {
    // Adopting, too, changes only cameras with a device, which share by their source.
    for (const auto& layer : layers)
        for (const auto& shot : layer.shots)
            if (shares_by_source(shot)) return true;
    return false;
}

}  // namespace app
