#pragma once
// A lower third's band picture for the copy of the shot that goes to OBS: its plate (a colour,
// its backing picture, or nothing) at the band's size on the canvas, cut by the mask of the
// person it follows when that person's picture is masked.
#include "app/show/show_model.h"

namespace app {

// Only for a LowerThird: the rendered band becomes `ready`'s generated picture (its crop
// cleared); when the band can't be made, the look's backing picture alone, when it has one.
void render_lower_third(ShowModel& model, const Shot& shot, Shot& ready);

}  // namespace app
