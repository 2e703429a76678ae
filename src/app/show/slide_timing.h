#pragma once
// A slideshow's times as the Slides tab and the Build panel show them: the pass, the slide at a
// place in the pass, and the summary line.
#include "show_records/slide_show.h"

#include <cstddef>
#include <optional>
#include <string>

namespace app {

// A pass: the sum of the shown times (secs held to 1 … 600, 5 when not finite).
float pass_secs(const show::SlideShow& slides);
// Moves one slide from `from` to `to` when both lie in the list and differ.
void move_slide(show::SlideShow& slides, std::size_t from, std::size_t to);
// The seconds before slide `index` (the whole pass from the end of the list on).
float start_of_slide(const show::SlideShow& slides, std::size_t index);
// The slide the preview shows at `position` (the last one from the end of the pass on); none
// for an empty list.
std::optional<std::size_t> preview_slide(const show::SlideShow& slides, float position);

// "{} slide{}, {}s a pass{}" with the end mode, or the note for a show without slides.
std::string slideshow_summary_text(const show::SlideShow& slides);
// The pass length as the tab writes it: "{}s" below a minute, "{}:{:02}" from a minute on.
std::string slides_clock_text(float secs);

}  // namespace app
