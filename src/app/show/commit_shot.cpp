// New shots and new sources: a drafted shot committed to its row, a camera, feed or guest put
// into an existing slot, and the microphone that goes with a new camera.
#include "app/show/show_model.h"
#include "base/unicode_text.h"
#include "obs/browser_pages.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace app {

namespace {

// Lowers byte by byte. The unsigned char parameter matters: std::tolower is undefined for negative
// values, which bytes of non-ASCII text are where char is signed.
std::string lowered_device_text(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

// Reduces a device name to what a camera and its microphone have in common, so the two can be
// compared. "Microphone (Desk Cam)" gives "desk cam", and "Studio Camera" gives "studio".
std::string device_key(std::string_view name) {
    std::string key = lowered_device_text(unicode_text::trim(name));
    // The text in the last parentheses replaces the whole name. A name that is nothing but
    // parentheses is kept, since its opening one stands at 0.
    if (key.ends_with(')'))
        if (const auto open = key.rfind('('); open != std::string::npos && open > 0)
            key = std::string(unicode_text::trim(std::string_view(key).substr(open + 1, key.size() - open - 2)));
    // The leading space keeps a device called just "Camera" from shrinking to an empty key. At
    // most one ending is removed.
    for (std::string_view word : {std::string_view(" camera"), std::string_view(" microphone"), std::string_view(" mic")})
        if (key.ends_with(word)) {
            key.erase(key.size() - word.size());
            break;
        }
    return key;
}

// Tries the names of all devices before any identifier, so a name match further down the list wins
// over an identifier match near its top. The pointer refers into the given vector and is good only
// as long as that is unchanged.
const NamedDevice* find_device_by_name(const std::vector<NamedDevice>& devices, std::string_view name) {
    const auto key = device_key(name);
    // A blank name names no device, not the first one listed without a name.
    if (key.empty()) return nullptr;
    for (const auto& device : devices)
        if (device_key(device.name) == key) return &device;
    // A saved name may be a piece of the device's identifier ("Vendor:BRIO:1234").
    const auto plain = lowered_device_text(unicode_text::trim(name));
    for (const auto& device : devices) {
        const auto id = lowered_device_text(device.id);
        for (std::size_t from = 0; from <= id.size();) {
            // Without another colon, find gives npos and min turns it into the end of the text.
            // "vendor:brio:1234" is cut at 0, 7 and 12; then from becomes 17, past the size of 16,
            // and the loop ends.
            const auto to = std::min(id.find(':', from), id.size());
            const std::string_view part = std::string_view(id).substr(from, to - from);
            if (part == plain || part == key) return &device;
            from = to + 1;
        }
    }
    return nullptr;
}

// Gives a new camera shot its microphone: the one remembered for the camera if there is an entry,
// else one matched by name. A shot that already has a microphone or shares another's input is left
// alone, so sharing has to be settled before this call.
void ShowModel::pair_camera_microphone(Shot& shot, const std::string& camera_name) {
    if (shot.source_type != show::SourceType::Camera || shot.mic_device || shot.shares_input) return;
    if (auto remembered = camera_microphones_.find(shot.source_ref); remembered != camera_microphones_.end()) {
        // An entry without a device is an answer too: the shot stays without a microphone and no
        // match by name is tried.
        if (!remembered->second) return;
        shot.mic_device = remembered->second;
        const bool known = audio_inputs_ && std::any_of(audio_inputs_->begin(), audio_inputs_->end(),
                                                       [&](const NamedDevice& d) { return d.id == *remembered->second; });
        if (known) return;
        // The remembered device is set even when it is not in the list. The pairing is noted as
        // pending, and OBS is asked for a fresh list if connected.
        pending_mic_pairings_.emplace_back(shot.id, camera_name);
        if (obs_->is_connected()) obs_->refresh_device_lists(device_list_audio_inputs);
        return;
    }
    if (!audio_inputs_) return;
    const NamedDevice* match = find_device_by_name(*audio_inputs_, camera_name);
    // The camera's name may match no microphone, so its source reference gets a second try.
    if (!match) match = find_device_by_name(*audio_inputs_, shot.source_ref);
    if (match) shot.mic_device = match->id;
}

// Turns the draft into a shot of its row, or for a shared camera in a pinned group reuses the shot
// the row already has. The new shot is created in OBS, added to the row and selected before any
// shot it replaces is removed.
void ShowModel::commit_draft_shot() {
    if (!shot_draft_) return;
    // A page OBS can't be given stays a draft, its words and address with it.
    if (obs::needs_browser_source(shot_draft_->shot.source_type))
        if (auto refused = services_->pages_refusal()) {
            status(fmt::format("{} can't be added: {}", shot_draft_->shot.source_type == show::SourceType::ScrollText
                                                            ? "Scrolling words"
                                                            : "A web page",
                               *refused),
                   true);
            return;
        }
    // The draft is taken out before the row is checked, so a draft whose row no longer exists is
    // dropped and does not linger.
    ShotDraft draft = std::move(*shot_draft_);
    shot_draft_.reset();
    if (draft.row >= layers.size()) return;
    const auto row = draft.row;

    if (draft.shot.source_type == show::SourceType::Camera && draft.share_camera && pinned_group_) {
        const auto& shots = layers[row].shots;
        for (std::size_t i = 0; i < shots.size(); ++i) {
            if (shots[i].source_type != show::SourceType::Camera || shots[i].source_ref != draft.shot.source_ref) continue;
            const auto id = shots[i].id;
            const auto name = shots[i].name;
            set_group_part_shot(row, id);
            // Staging is skipped when Preview already holds this shot in the row.
            if (row >= preview_.rows.size() || preview_.rows[row] != id) services_->stage_shot(row, i);
            selection_ = BuildSelection::of_shot(row, i);
            status("This group shares the camera shot \u201c" + name + "\u201d with the others that use it.");
            return;
        }
    }

    Shot shot = std::move(draft.shot);
    shot.id = new_shot_id();
    shot.name = unique_shot_name(shot.name);
    // A name band made on a person's band row before that row was ever placed sits under the
    // person's box like the bands placed with it.
    if (shot.source_type == show::SourceType::LowerThird && !layers[row].default_placement)
        if (const auto box = structure_layer_placement(row)) place_person_name_bands(*structure_person_row(row), *box, false);
    shot.refresh_input_names(layers[row].default_placement);
    // Must run before the microphone pairing, which passes over a shot that shares its input.
    if (share_input_with_same_source(shot))
        status("This camera is already in the show: this shot shares it, with its own place, size and crop.");
    pair_camera_microphone(shot, shot.name);
    // Not in its row yet: named as its tile will name it, the row's next.
    auto ready = shot_for_obs(shot);
    ready.label = shot.display_name(layers[row].shots.size());
    obs_->create_shot(ready, draft.create_option);

    // Copied because the shot is moved into the row below, while its id is still needed for the
    // group, the selection and the bands.
    const auto id = shot.id;
    if (draft.replaces && draft.custom_order) shot.custom_order = *draft.custom_order;
    count_part_filled(shot);
    edit_layers()[row].shots.push_back(std::move(shot));
    set_group_part_shot(row, id);
    if (pinned_group_ && layer_layout_part(row)) restage_once_created(id);
    selection_ = BuildSelection::of_shot(row, layers[row].shots.size() - 1);

    if (draft.replaces) {
        const auto old = *draft.replaces;
        const auto in_use = layout_shot::shot_ids_in_use(layout_groups);
        // A replaced shot that a layout group still uses stays in the show; the bands are pointed
        // at the new shot either way.
        if (!in_use.contains(old))
            if (auto at = find_shot(old)) {
                remove_shot(at->first, at->second);
                // Removing the old shot can shift the indices, so the new one is found again by
                // its id.
                if (auto now = find_shot(id)) selection_ = BuildSelection::of_shot(now->first, now->second);
            }
        point_bands_at(old, id);
    }
    mark_changed();
}

// Fills a slot by making a new shot that inherits the look of the old one, then moving everything
// that named the old id to the new. The result tells whether the slot changed and, if so, the new
// id; each refusal returns before anything is modified.
std::pair<bool, std::optional<ShotId>> ShowModel::set_slot_source(std::size_t row, std::size_t index,
                                                                 show::SourceType kind, const std::string& source,
                                                                 const std::string& display_name) {
    if (row >= layers.size() || index >= layers[row].shots.size()) return {false, std::nullopt};
    // A copy, because it is read until the end, after the row has grown and the original may be
    // gone.
    const Shot old = layers[row].shots[index];
    const auto old_label = old.display_name(index);
    // A placeholder passes this test even with the same kind and source, since it still has to
    // become a real shot.
    if (!old.box_wants && old.source_type == kind && old.source_ref == source) {
        status(old_label + " is " + display_name + " already.");
        return {false, std::nullopt};
    }
    if (kind == show::SourceType::Camera) {
        const auto used = services_->camera_shots_by_device(old.id);
        if (auto it = used.find(source); it != used.end()) {
            status(display_name + " is " + it->second + " in this cue already: a camera is in one place at a time. Change " +
                   it->second + " first.",
                   true);
            return {false, std::nullopt};
        }
    }

    bool named_after_camera = false;
    // A name that is just the old camera's listed name follows the new camera; a name of its own
    // stays. A slot called "Desk Cam" after its device becomes "Stage Cam", while one called
    // "Host" remains "Host".
    if (old.source_type == show::SourceType::Camera && camera_devices_)
        named_after_camera = std::any_of(camera_devices_->begin(), camera_devices_->end(), [&](const NamedDevice& d) {
            return d.id == old.source_ref && d.name == old.name;
        });
    const std::string name = named_after_camera ? display_name : old.name;
    const bool on_air = !old.box_wants && is_on_air(old.id);

    Shot shot = Shot::make(name, kind, source);
    shot.id = new_shot_id();
    shot.refresh_input_names();
    shot.placement = old.placement;
    shot.custom_stack = old.custom_stack;
    shot.opacity = old.opacity;
    shot.mask = old.mask;
    shot.mask_fit = old.mask_fit;
    share_input_with_same_source(shot);
    pair_camera_microphone(shot, display_name);
    obs_->create_shot(shot_for_obs(shot), std::nullopt);

    const auto id = shot.id;
    // Bands, group parts and the picks of cues in all rundowns are moved to the new id before the
    // old shot is removed, so none of them is left naming a shot that is gone.
    point_bands_at(old.id, id);
    count_part_filled(shot);
    edit_layers()[row].shots.push_back(std::move(shot));
    point_group_parts_at(old.id, id);
    for (auto& rundown : edit_rundowns())
        for (auto& cue : rundown.cues)
            for (auto& pick : cue.picks)
                if (pick.kind == CuePick::Kind::Shot && pick.id == old.id) pick.id = id;

    if (on_air) {
        // The old shot stays on Program until TAKE.
        supersede_on_air(old.id, id);
    } else if (auto at = find_shot(old.id)) {
        // Off air there is nothing to wait for, so the old shot goes at once.
        remove_shot(at->first, at->second);
    }
    mark_changed();
    change_slot_once_created(id);
    slot_made_shots_.insert(id);
    // Looked up by id only now, since the removal above may have moved the new shot to another
    // index.
    if (auto at = find_shot(id)) selection_ = BuildSelection::of_shot(at->first, at->second);
    services_->follow_return_to_looks();
    status(old_label + " is " + display_name + " now.");
    return {true, id};
}

}  // namespace app
