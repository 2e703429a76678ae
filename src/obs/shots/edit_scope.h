#pragma once
// What an edit of a shot changed against what OBS was last brought to for it: only the look of
// its items (box, crop, zoom), a title's or lower third's words, or anything else, which needs
// the whole settings push.
#include "obs/shots/obs_shot.h"

namespace obs {

struct EditScope {
    bool everything = false;  // more than look and words: the whole push
    bool look = false;        // box, crop, crop fractions or zoom
    bool words = false;       // a title's text or style; a lower third's words, style or band picture
    bool operator==(const EditScope&) const = default;
};

// `sent` is the shot as OBS was last brought to it; `now` the edited shot. The item ids are not
// compared: a look edit places the items `now` names.
EditScope edit_scope(const ObsShot& sent, const ObsShot& now);

}  // namespace obs
