#pragma once
// The new layout group pop-up: "New {}" with the layout's diagram, a "COPY · {}" card per group of
// the layout and "EMPTY", the Build rows the group may go on (or "A new row"), and "Make group".
#include "app/build/build_desk.h"

#include <imgui.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace app {

struct NewGroupAnswer {
    bool closed = false;  // "✕", Escape or a click on the backdrop
    bool make = false;
    std::optional<std::size_t> row_clicked;
};

// The body, over a backdrop covering `screen`; clicking a card changes `source` at once.
NewGroupAnswer new_group_popup(ImVec2 screen_min, ImVec2 screen_max, std::size_t layout, const BuildDesk& build,
                               const std::vector<ShotId>& copies, const std::vector<std::size_t>& rows,
                               std::optional<std::size_t> target, NewGroupSource& source);

// The frame's part while the pop-up is open: the choices worked out, the body drawn, the answer
// carried out.
void new_group_popup_frame(BuildDesk& build);

}  // namespace app
