#pragma once
// The geometry behind Swap: which parts of a row group may trade boxes, where each part's box
// lies (its own box, or the tile it gets by default), and the two versions of a group that a
// Swap moves between.
#include "show_records/live/layout_group.h"
#include "app/show/show_model.h"
#include "app/show/staging_state.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace app {

// The default boxes of parts without a box of their own.
enum class PartTile : std::uint8_t { FullFrame, Band, CentreBox, TopBand, LowerBand };

struct TiledPart {
    show::LayoutPart part;
    PartTile tile = PartTile::FullFrame;
    std::size_t stack = 0;  // how many earlier parts without a box share the tile
    bool operator==(const TiledPart&) const = default;
};

// In canvas fractions.
struct PartRect {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const PartRect&) const = default;
};

// A part that may trade its box, with the shot it holds.
struct SwapPart {
    show::LayoutPart part;
    ShotId shot;
    bool operator==(const SwapPart&) const = default;
};
using SwapPair = std::pair<SwapPart, SwapPart>;

// The Custom and CustomN parts, in custom part order, with their tile and stack index.
std::vector<TiledPart> tiled_parts(const ShowModel& model, const std::vector<GroupPart>& parts);
// The part's box: its own Custom box, else its tile moved down (up for the lower band) by its
// stack index and kept inside the canvas.
std::optional<PartRect> part_rect(const ShowModel& model, const std::vector<GroupPart>& parts,
                                  const show::LayoutPart& part);
// A part holding a picture shot of the show that is no name band and no thin strip (4:1 or wider).
std::optional<SwapPart> swappable_part(const ShowModel& model, const GroupPart& part);
// The two parts of a row group that Swap trades: exactly two swappable parts, in different places.
std::optional<SwapPair> swap_parts(const ShowModel& model, const LayoutGroup& group);
// Version 0 is the group as built, version 1 the two parts' boxes, places in the part order
// and shot placements traded; the name bands of the two shots are left out meanwhile.
std::optional<LayoutGroupEdit> swapped_group_edit(const ShowModel& model, const LayoutGroup& group,
                                                  const SwapPair& pair);

}  // namespace app
