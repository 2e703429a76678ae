/*
 * Scans the layers in order for a shot id and copies out its place and wanted kind.
 */
#include "app/show/find_box.h"

namespace app {

std::optional<FoundBox> find_box_by_id(const std::vector<Layer>& layers, const ShotId& id) {
    for (std::size_t layer = 0; layer < layers.size(); ++layer) {
        const auto& shots = layers[layer].shots;
        for (std::size_t index = 0; index < shots.size(); ++index) {
            if (shots[index].id != id) continue;
            // The first match settles it, so a later shot with the same id isn't tried.
            if (!shots[index].box_wants) return std::nullopt;
            return FoundBox{shots[index].name, layer, index, *shots[index].box_wants};
        }
    }
    return std::nullopt;
}

}  // namespace app
