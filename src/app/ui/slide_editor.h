#pragma once
// The Slides tab's model: a working copy of one slideshow shot's SlideShow, its target (the shot
// being made in Build, or a shot by row and place) and the preview's place in a pass; the
// summary line the Build panel shows for a slideshow. No ImGui here.
#include "app/show/show_model.h"
#include "app/ui/text_target.h"
#include "app/show/slide_timing.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

using SlideTarget = TextTarget;

struct SlideEditor {
    std::optional<SlideTarget> target;  // none: no editor open
    show::SlideShow working;
    float position = 0.0f;  // seconds from the start of a pass
    std::optional<std::size_t> dragging;  // the slide being dragged to another place
};

// The show's named slide shows, one per name, sorted by name whatever its case: what another
// slide show shot can pick in its "Slideshow:" list.
std::vector<show::SlideShow> named_slide_shows(const ShowModel& model);

// The shot the target names now; none when it is gone.
const Shot* slide_target_shot(const ShowModel& model, const SlideTarget& target);

// Opens the editor on the shot with a copy of its slideshow.
void open_slides_editor(SlideEditor& editor, ShowModel& model, const SlideTarget& target);
// Whether the working copy differs from the target's slideshow (a gone draft counts as changed).
bool slides_changed(const SlideEditor& editor, ShowModel& model);
// Whether edits go to the shot at once: not while it is on Program, nor during a guided tour
// that doesn't run on the show's current screens.
bool slides_live(const SlideEditor& editor, const ShowModel& model, bool tour_loaded, bool tour_current_screens);

// What the slide area asked for this frame, applied in this order: a move, a removal, a selection.
struct SlideActions {
    std::optional<std::pair<std::size_t, std::size_t>> move;
    std::optional<std::size_t> remove;
    std::optional<std::size_t> select;
};
void apply_slide_actions(SlideEditor& editor, const SlideActions& actions);

// A picture from the Library into the working copy at the end (`secs` long), or out of it
// when it is there already; answers whether it went in.
bool toggle_slide(SlideEditor& editor, const std::string& path, float secs = 5.0f);

// The slideshow onto its target: its first slide becomes the shot's source; an existing shot's
// running slide state is forgotten and the edit goes to OBS; a gone target gets nothing.
void apply_slideshow_edit(ShowModel& model, const show::SlideShow& slides, const SlideTarget& target,
                          const std::function<void(const ShotId&)>& forget_running);

}  // namespace app
