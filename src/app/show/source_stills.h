#pragma once
// Stills of single OBS inputs, kept as the show's latest picture of each input for the tiles,
// part editors and monitor stand-ins.
#include "app/show/show_model.h"

#include <string>
#include <vector>

namespace app {

// Keeps the still in `model.input_stills()` under its input's name, replacing the older one.
// Dropped (false) when it is fully transparent and no lower-third shot of the show uses the
// input: a lower third's band is often blank between titles, while a blank still of anything
// else is a source that has not drawn yet, and the picture it had stays.
bool take_source_still(ShowModel& model, obs::ui_event::SourceStill still);

struct StillInput {
    std::string input;
    bool own_size = false;  // a title's or a lower third's words keep their pixel size in the pictures
    bool operator==(const StillInput&) const = default;
};
// The OBS inputs whose stills picture the shot: its own input, and a lower third's backing.
std::vector<StillInput> shot_still_inputs(const Shot& shot);
// Whether the shot's picture changes only when the show changes the shot (a colour, a picture
// file other than an animation, a title): once its stills are in, a new still of it is asked
// only when it is made or changed again.
bool picture_fixed_until_changed(const Shot& shot);

}  // namespace app
