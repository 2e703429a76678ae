/*
 * Gives the other boxes outlined with the selected shot what that shot has. share_among_selection
 * picks a helper by its kind number. The mask and crop helpers copy from the first member to the
 * rest and count the shots that really changed, and that count decides whether the show is marked
 * as changed. The two name band helpers change the selection instead and leave the count at 0.
 * Members are places (row, index), so they hold only as long as no shot moves.
 */
#include "app/build/share_selection.h"

#include "app/show/box_content.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {

using Places = std::vector<std::pair<std::size_t, std::size_t>>;

// The place isn't checked, so it must be a valid one in the model. The answer refers into the
// model's own list.
const Shot& at(const ShowModel& model, const std::pair<std::size_t, std::size_t>& place) {
    return model.layers[place.first].shots[place.second];
}

std::size_t share_mask(ShowModel& model, const Places& members) {
    const Shot& first = at(model, members[0]);
    const auto mask = first.mask;
    const auto fit = first.mask_fit;
    std::size_t changed = 0;
    for (std::size_t i = 1; i < members.size(); ++i) {
        Shot shot = at(model, members[i]);
        // A shot that already matches is neither sent on nor counted, so sharing twice answers 0
        // the second time.
        if (shot.mask == mask && shot.mask_fit == fit) continue;
        shot.mask = mask;
        shot.mask_fit = fit;
        model.update_shot(members[i].first, members[i].second, shot);
        model.apply_shot_change(shot, true);
        // Read from the model again, after the update, so the bands follow what the place holds
        // now and not the copy.
        model.sync_following_name_bands(at(model, members[i]));
        ++changed;
    }
    return changed;
}

std::size_t share_crop(ShowModel& model, const Places& members) {
    const Shot& first = at(model, members[0]);
    const auto size = model.known_source_sizes().find(first.id);
    if (size == model.known_source_sizes().end()) {
        model.services().set_status(
            fmt::format("{}'s picture size isn't known yet, so its crop can't be shared: show it once first.",
                        first.display_name(members[0].second)),
            false);
        return 0;
    }
    // The crop travels as a share of the picture, since pixels mean different things in different
    // sizes: 192 px off a side of a 1920 px wide picture is a tenth, which on a 1280 px wide one
    // is 128 px.
    const auto fraction = show::CropFraction::from_pixels(first.crop, size->second.first, size->second.second);
    if (!fraction) return 0;
    std::size_t changed = 0;
    for (std::size_t i = 1; i < members.size(); ++i) {
        Shot shot = at(model, members[i]);
        const auto own = model.known_source_sizes().find(shot.id);
        if (own == model.known_source_sizes().end()) continue;  // its crop stays until its size is known
        const auto crop = fraction->to_pixels(own->second.first, own->second.second);
        if (shot.crop == crop) continue;
        shot.crop = crop;
        model.update_shot(members[i].first, members[i].second, shot);
        model.apply_shot_change(shot, true);
        model.sync_following_name_bands(at(model, members[i]));
        ++changed;
    }
    return changed;
}

// The name bands that follow any of the members, in the members' order.
std::vector<ShotId> bands_of(const ShowModel& model, const Places& members) {
    std::vector<ShotId> bands;
    for (const auto& [row, index] : members) {
        const auto person = model.layers[row].shots[index].id;
        for (const auto& layer : model.layers)
            for (const auto& shot : layer.shots)
                if (shot.band_of == person && std::find(bands.begin(), bands.end(), shot.id) == bands.end())
                    bands.push_back(shot.id);
    }
    return bands;
}

// Ids are gathered before the first part is added, because the places in members may be out of
// date after it. Each id is then looked up afresh, and a shot that already has a band is passed
// over.
void add_missing_bands(ShowModel& model, std::vector<ShotId>& multi_selection, const Places& members) {
    const auto kept = multi_selection;
    std::vector<ShotId> ids;
    for (const auto& place : members) ids.push_back(at(model, place).id);
    for (const auto& id : ids) {
        const auto place = model.find_shot(id);
        if (!place || !bands_of(model, {*place}).empty()) continue;
        add_part_with_shot(model, place->first, place->second, std::nullopt);
    }
    // Adding parts may move shots: the first member is selected again where it is now.
    if (const auto first = model.find_shot(ids[0])) model.select_shot(first->first, first->second);
    multi_selection = kept;
}

void select_bands(ShowModel& model, std::vector<ShotId>& multi_selection, const Places& members) {
    const auto bands = bands_of(model, members);
    if (bands.empty()) {
        model.services().set_status("None of them has a name band yet: + Names gives them one.", false);
        return;
    }
    const auto first = model.find_shot(bands[0]);
    if (!first) return;
    model.select_shot(first->first, first->second);
    // The first band is the selected shot and the rest are outlined with it, so the first is left
    // out of this list.
    multi_selection.assign(bands.begin() + 1, bands.end());
}

}  // namespace

std::size_t share_among_selection(ShowModel& model, std::vector<ShotId>& multi_selection, const Places& members,
                                  std::uint32_t kind) {
    std::size_t changed = 0;
    switch (kind) {
    case 10: changed = share_mask(model, members); break;
    case 11: changed = share_crop(model, members); break;
    case 12: add_missing_bands(model, multi_selection, members); break;
    case 13: select_bands(model, multi_selection, members); break;
    default: break;
    }
    if (changed) model.mark_changed();
    return changed;
}

}  // namespace app
