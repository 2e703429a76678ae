#pragma once
// A box among the show's layers: a shot that waits for a kind of content, found by its id.
#include "show_records/live/layers.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct FoundBox {
    std::string name;
    std::size_t layer = 0;
    std::size_t index = 0;  // within the layer
    show::SourceType wants = show::SourceType::Video;
    bool operator==(const FoundBox&) const = default;
};

// The first shot with that id, in layer order; nothing when there is none or it wants nothing.
std::optional<FoundBox> find_box_by_id(const std::vector<Layer>& layers, const ShotId& id);

}  // namespace app
