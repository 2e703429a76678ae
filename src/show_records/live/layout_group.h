#pragma once
// A live layout group: boxes on one row, each holding shots by identifier.
#include "show_records/live/shot_id.h"
#include "show_records/geometry.h"
#include "show_records/layout_shot.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct GroupPart {
    show::LayoutPart part;
    std::optional<ShotId> shot;
    std::optional<ShotId> banner;  // the shot that is the part's name band
    std::optional<show::Placement> placement;
    std::optional<show::Placement> portrait;
    std::optional<show::Crop> portrait_crop;
    bool in_portrait = true;
    show::GapFill portrait_gap = show::GapFill::Blurred;
    std::array<float, 2> portrait_pan{0.0f, 0.0f};
    bool operator==(const GroupPart&) const = default;
};

struct LayoutGroup {
    ShotId id = ShotId::new_v4();
    std::string name;
    std::string preset;
    std::vector<GroupPart> parts;
    std::vector<show::LayoutPart> order;
    std::uint64_t layer = 0;
    std::uint64_t position = show::no_position;  // a new group has no place among its row's shots
    bool operator==(const LayoutGroup&) const = default;
};

}  // namespace app
