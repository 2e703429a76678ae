#pragma once
// The sections of the slideshow editor and of a slideshow shot's Properties: the chooser of a
// saved slideshow with its list, the header (name, end mode, pass length), the quick durations
// and the change between slides, one row per slide, the preview transport and the closing
// buttons. Each reads what it is given and sets fields or requests; the editor carries the
// requests out on the same frame.
#include "app/ui/picture_prepare.h"
#include "show_records/slide_show.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app::ui {

struct SlideshowRequests {
    std::optional<std::size_t> go_to;
    std::optional<std::pair<std::size_t, std::size_t>> move;
    std::optional<std::size_t> select;
    std::optional<std::size_t> remove;
    std::optional<std::size_t> drag;  // the slide whose thumbnail is being dragged to another place
    bool open_editor = false;
    bool done = false;
    bool apply = false;
    bool cancel = false;
};

// ---- the texts, for the sections and their tests ---------------------------------------------

// A slide's time as every section counts it: a time that is not finite counts as 5 s.
float slide_secs_counted(float secs);
// One pass's length as the header writes it: "59.6s" below a minute, else "2:05" of the whole
// seconds; a length that is not finite or below 0 counts as 0.
std::string pass_length_text(float secs);
// "⏱ {}  ·  {} slide{}".
std::string slideshow_pass_label(const show::SlideShow& slides);
// The fade that will really run (`transition_ms` within 100 … 2000, at most half the shortest
// slide held to 1 … 600 s, 1.0 without slides), and whether it differs by more than 0.01 s from
// the one asked for.
std::pair<float, bool> fade_that_runs(const show::SlideShow& slides);
// A saved slideshow's hover in the list: "{} slide{}, {:.0}s a pass".
std::string saved_slideshow_hover(const show::SlideShow& slides);
// The fade field's value stored as whole milliseconds, held to what `transition_ms` takes.
std::uint32_t fade_field_ms(float secs);

// ---- the sections -----------------------------------------------------------------------------

// The drop-down's list: "✚ New slideshow" (a fresh one, no current slide), then each saved
// slideshow, copied whole on a click with its first slide as the current one.
void slideshow_pick_list(show::SlideShow& edited, const std::vector<show::SlideShow>& saved,
                         std::string& current_slide);
// "Slideshow:", the drop-down over that list, and "🖼 Edit slides…".
void slideshow_chooser(show::SlideShow& edited, const std::vector<show::SlideShow>& saved, std::string& current_slide,
                       SlideshowRequests& requests);
void slideshow_header(show::SlideShow& slides);
void slideshow_timing(show::SlideShow& slides);

// What a slide row goes by besides the slide itself.
struct SlideRowFacts {
    std::size_t count = 0;
    std::optional<std::size_t> current;
    std::function<std::optional<PictureTexture>(const std::string&)> picture;
    std::function<std::string(const std::string&)> shown_path;  // the hover's path (home as "~")
};
void slide_row(show::Slide& slide, std::size_t index, const SlideRowFacts& facts, SlideshowRequests& requests);
void slide_transport(std::size_t count, std::optional<std::size_t> current, float& preview_time, float pass_secs,
                     SlideshowRequests& requests);
// "✔ Done" while the edits go to the shot at once; else "✔ Apply", "✖ Cancel" and, while the
// list differs from the shot's, "Not applied yet".
void slideshow_closing_buttons(bool live, bool changed, SlideshowRequests& requests);

}  // namespace app::ui
