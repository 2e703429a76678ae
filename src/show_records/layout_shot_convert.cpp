// Layout groups between the live show and the file form.
#include "show_records/live/layers.h"
#include "show_records/live/layout_group.h"
#include "show_records/layout_shot.h"

#include <algorithm>

namespace show {
namespace {

// A part's arrangement, which the live part and its file form share one to one.
template <class From, class To>
To with_arrangement(const From& from, To to) {
    // `to` arrives with its shot and banner already resolved; this adds the fields that live and
    // stored parts hold under the same names. Both directions go through here, so a field added to
    // both types but not copied here would be lost on saving as well as on opening.
    to.part = from.part;
    to.placement = from.placement;
    to.portrait = from.portrait;
    to.portrait_crop = from.portrait_crop;
    to.in_portrait = from.in_portrait;
    to.portrait_gap = from.portrait_gap;
    to.portrait_pan = from.portrait_pan;
    return to;
}

}  // namespace

LayoutShotSpec LayoutShotSpec::from_group(const app::LayoutGroup& group, std::span<const app::Layer> layers) {
    LayoutShotSpec spec;
    spec.name = group.name;
    spec.preset = group.preset;
    spec.layer = group.layer;
    spec.position = group.position;
    spec.order = group.order;
    // Shots are stored as [row, index], so `layers` must be the rows as they are being saved. An
    // identifier found in no row is stored as none, like an unset one, and the part itself is
    // kept.
    auto position_of = [&](const std::optional<app::ShotId>& id) -> std::optional<ShotRef> {
        if (!id) return std::nullopt;
        return app::find_shot(layers, *id);
    };
    for (const app::GroupPart& part : group.parts) {
        PartSpec stored;
        stored.shot = position_of(part.shot);
        stored.banner = position_of(part.banner);
        spec.parts.push_back(with_arrangement(part, std::move(stored)));
    }
    return spec;
}

app::LayoutGroup LayoutShotSpec::to_group(std::span<const app::Layer> layers) const {
    app::LayoutGroup group;  // with a new identifier
    group.name = name;
    group.preset = preset;
    group.order = order;
    group.position = position;
    // Clamps a stored row to the last one: row 7 in a show of 3 rows becomes row 2. The empty case
    // is separate because size() - 1 would wrap round to a huge number.
    group.layer = layers.empty() ? 0 : std::min<std::uint64_t>(layer, layers.size() - 1);
    // The shots must already be in `layers` with their new identifiers. A position past the end of
    // the rows leaves that box empty and does not drop the part.
    auto shot_of = [&](const std::optional<ShotRef>& ref) -> std::optional<app::ShotId> {
        if (!ref) return std::nullopt;
        const app::Shot* shot = app::shot_at(layers, *ref);
        if (!shot) return std::nullopt;
        return shot->id;
    };
    for (const PartSpec& part : parts) {
        app::GroupPart live;
        live.shot = shot_of(part.shot);
        live.banner = shot_of(part.banner);
        group.parts.push_back(with_arrangement(part, std::move(live)));
    }
    return group;
}

}  // namespace show
