#pragma once
// The look of one person's tile in the run-of-show panel, shared by the Live guests row and the
// Spotlight seats: the still in a 16:9 box, the outline of its air state, the name and the state
// in words; and the large picture shown while the pointer rests on a tile.
#include "app/guests/run_of_show.h"
#include "app/ui/still_texture.h"

#include <imgui.h>

#include <optional>
#include <string>

namespace app {

ImU32 rgb(const Rgb& colour);
void paint_person_tile(ImVec2 at, ImVec2 size, const std::optional<StillTexture>& still, const TileLook& look,
                       const std::string& label);
// The hover picture: 384 × 216, the still (or the state in words), "{label} · {state}" and the hint.
void person_tile_preview(const char* id, const std::optional<StillTexture>& still, const TileLook& look,
                         const std::string& label, const std::string& hint);

}  // namespace app
