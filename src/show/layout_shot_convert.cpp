// Layout groups between the live show and the file form.
#include "app/layers.h"
#include "app/layout_group.h"
#include "show/layout_shot.h"

#include <algorithm>

namespace show {

// Shots are written as their position among `layers` rather than by identifier, so `layers` should
// be those the group's ids belong to. The group's own identifier is not copied: to_group makes a
// group with a fresh one.
LayoutShotSpec LayoutShotSpec::from_group(const app::LayoutGroup& group, std::span<const app::Layer> layers) {
    LayoutShotSpec spec;
    spec.name = group.name;
    spec.preset = group.preset;
    spec.layer = group.layer;
    spec.position = group.position;
    spec.order = group.order;
    auto position_of = [&](const std::optional<app::ShotId>& id) -> std::optional<ShotRef> {
        if (!id) return std::nullopt;
        return app::find_shot(layers, *id);
    };
    for (const app::GroupPart& part : group.parts) {
        spec.parts.push_back({.part = part.part,
                              .shot = position_of(part.shot),
                              .placement = part.placement,
                              .portrait = part.portrait,
                              .portrait_crop = part.portrait_crop,
                              .in_portrait = part.in_portrait,
                              .portrait_gap = part.portrait_gap,
                              .portrait_pan = part.portrait_pan,
                              .banner = position_of(part.banner)});
    }
    return spec;
}

// Positions are looked up in the `layers` given here. If shots were moved since from_group ran,
// the same position can name a different shot.
app::LayoutGroup LayoutShotSpec::to_group(std::span<const app::Layer> layers) const {
    app::LayoutGroup group;  // with a new identifier
    group.name = name;
    group.preset = preset;
    group.order = order;
    group.position = position;
    // A layer number past the end falls back to the last layer: 5 with three layers gives 2. The
    // empty case is tested first because size() - 1 is unsigned and would wrap to a huge number.
    group.layer = layers.empty() ? 0 : std::min<std::uint64_t>(layer, layers.size() - 1);
    // A position with no shot behind it becomes an unset shot. The part itself stays in the group
    // with its placement and portrait settings.
    auto shot_of = [&](const std::optional<ShotRef>& ref) -> std::optional<app::ShotId> {
        if (!ref) return std::nullopt;
        const app::Shot* shot = app::shot_at(layers, *ref);
        if (!shot) return std::nullopt;
        return shot->id;
    };
    for (const PartSpec& part : parts) {
        // Designated initializers must follow the order in which the members are declared, so
        // `banner` comes second here but last in from_group.
        group.parts.push_back({.part = part.part,
                               .shot = shot_of(part.shot),
                               .banner = shot_of(part.banner),
                               .placement = part.placement,
                               .portrait = part.portrait,
                               .portrait_crop = part.portrait_crop,
                               .in_portrait = part.in_portrait,
                               .portrait_gap = part.portrait_gap,
                               .portrait_pan = part.portrait_pan});
    }
    return group;
}

}  // namespace show
