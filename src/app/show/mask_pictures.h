#pragma once
// The mask pictures of a shot as the copy sent to OBS carries them: the size of the source the
// mask is cut for, the crop with which the picture fills its box, and the shape and outline
// files made for that size.
#include "app/show/show_model.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace app {

// Whether a shot's picture can be masked: videos, cameras, NDI, scrolling text, web pages and
// pictures shown from a file.
bool takes_mask(const Shot& shot);

// The source's size in pixels: the size OBS reported for the shot, else an image file's own
// size read from its header, else the canvas.
std::pair<std::uint32_t, std::uint32_t> mask_source_size(const ShowModel& model, const Shot& shot);

// The crop in source pixels with which the picture fills its box on the canvas.
show::Crop effective_crop(const ShowModel& model, const Shot& shot, std::uint32_t source_w, std::uint32_t source_h);

// The shape picture's path; none when the shot takes no mask, has none, or the file can't be made.
std::optional<std::string> shot_mask_image(const ShowModel& model, const Shot& shot);
// The outline's two pictures (under, over); none as above, or when the mask has no outline.
std::optional<std::pair<std::string, std::string>> shot_mask_line_image(const ShowModel& model, const Shot& shot);

}  // namespace app
