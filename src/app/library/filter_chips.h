#pragma once
// The Library filter menu's toggle rows: one selectable chip per kind of media, or per shape,
// with its count. A click on a chip that is off adds its value to the selection; on one that is
// on, it takes out every copy of the value and the rest keep their order.
#include "media/media_kind.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace app::ui {

// "Video 3", "Picture 1", … in the order of `counts`; nothing for an empty list.
void media_kind_chips(const std::vector<std::pair<media::MediaKind, std::size_t>>& counts,
                      std::vector<media::MediaKind>& chosen);
// The same keyed by name: "16:9 4", …
void filter_toggle_list(const std::vector<std::pair<std::string, std::size_t>>& choices,
                        std::vector<std::string>& selection);

// The name a chip gives a kind.
const char* media_kind_chip_name(media::MediaKind kind);

}  // namespace app::ui
