#pragma once
// The tall picture being built as the portrait editor draws it: each tile's pictures with the
// texture of its input's still, the backing behind a picture that does not cover its box, and
// the empty boxes with their labels.
#include "app/pictures/portrait_edit.h"
#include "app/pictures/portrait_tiles.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

// `texture_of` gives the texture of an input's still, none while there is no still.
std::vector<PictureTile> editor_tiles(const std::vector<PortraitTile>& tiles,
                                      const std::function<std::optional<void*>(const std::string& input)>& texture_of);

}  // namespace app
