#pragma once
// The Slides tab's preview: the slide at the preview's place in the pass, letterboxed into a
// frame of the canvas's shape, the transport row under it and where in the pass the place is.
#include "app/ui/picture_prepare.h"
#include "app/ui/slideshow_sections.h"

#include <cstddef>
#include <optional>
#include <string>

namespace app {

struct SlideshowPreviewInputs {
    float canvas_w = 1920, canvas_h = 1080;
    float available_h = 0;  // the height the preview may take, transport and caption included
    std::optional<PictureTexture> picture;  // the slide's picture; none while it loads
    std::size_t slides = 0;
    std::optional<std::size_t> current;
    float elapsed = 0;     // seconds into the pass
    float pass_secs = 0;   // the pass's length, for the scrubber
};

// The frame's size in an area `available_w` wide (80 at least): as high as the canvas's shape
// makes it, at most the height less 52 and 60 at least; and the picture's width inside it.
struct SlideshowFrame {
    float w = 0, h = 0;
    float picture_w = 0;
};
SlideshowFrame slideshow_frame(float canvas_w, float canvas_h, float available_w, float available_h);

// "Slide {} of {}  ·  {} in", the time as "{:.0}s" under a minute and "m:ss" from there.
std::string slideshow_caption(std::size_t slide, std::size_t slides, float elapsed);

// Draws the preview, the transport (which may move `preview_time` or ask for a slide in
// `requests`) and the caption.
void slideshow_preview(const SlideshowPreviewInputs& in, float& preview_time, ui::SlideshowRequests& requests);

}  // namespace app
