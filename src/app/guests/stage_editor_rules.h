#pragma once
// The live stage editor's rules without drawing: which corner the box sits in, moving it into
// one, the name a new look gets, and what the requests of one frame do to the stage, its saved
// looks and who sits in the box, applied at the frame's end in a fixed order.
#include "settings/stage_looks.h"
#include "show_records/geometry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace app {

// ↖ ↗ ↙ ↘ as the editor numbers them.
enum class StageCorner : std::uint8_t { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

// The corner nearest the box's centre, when the box lies within 0.002 of its margin place there
// on both axes.
std::optional<StageCorner> box_corner_shown(const show::NormRect& box, float canvas_w, float canvas_h);
// The box moved into the corner's margin place, its size kept (never above or left of 0).
show::NormRect box_into_corner(show::NormRect box, StageCorner corner, float canvas_w, float canvas_h);

// "Look {n}" with the first n from 1 to 999 no saved look has, else "Look".
std::string new_look_name(const std::vector<settings::StageLook>& looks);

// The stage editor's settings: the stage, the saved looks, the look shown, who is in the box.
struct StageSettings {
    settings::LiveStage& stage;
    std::vector<settings::StageLook>& looks;
    std::string& shown_look;
    bool& host_pip;
};

struct StageEditorRequests {
    std::optional<std::size_t> choose_look;  // its index among the saved looks
    std::optional<bool> host_in_box;         // "In the corner": Host (true) or Guest (false)
    bool new_look = false;
    std::optional<std::string> look_name;    // the shown look's name as typed
    bool delete_look = false;
    std::optional<std::string> graphic;      // a banner picture picked for behind the names
};

struct StageEditorOutcome {
    bool stage_changed = false;
    bool box_person_changed = false;
    bool save_now = false;  // a rename or a delete: saved at once, not after the pointer is let go
};

// The edited copy of the stage first, then the requests in the editor's order.
StageEditorOutcome apply_stage_editor_requests(StageSettings settings, const settings::LiveStage& edited,
                                               const StageEditorRequests& requests);

}  // namespace app
