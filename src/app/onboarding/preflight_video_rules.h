#pragma once
// What the Preflight's Video tab reads of OBS's video and offers to change, without drawing: the
// line over the tab ("{}×{} base ({}) · {}×{} output ({}) · {} fps"), the canvas and frame-rate
// choices of its grid (the output sizes are app/ui/combo_choice_lists.h's), and the note on the outputs running on OBS's video.
#include "app/desk_hooks/obs_facts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// "{}:{}" of the sides each divided by their greatest common divisor (a divisor of 0 counts as 1).
std::string aspect_ratio_text(std::uint32_t width, std::uint32_t height);
// The frame rate with two decimals; a denominator of 0 counts as 1 and never divides.
std::string frame_rate_text(std::uint32_t numerator, std::uint32_t denominator);
std::string video_tab_line(const VideoSettings& video);
// A canvas taller than wide: layouts are off until it is 16:9 again.
inline bool portrait_canvas(const VideoSettings& video) { return video.base_height > video.base_width; }

// One canvas of the "Canvas:" list: its size, the text it reads ("1920×1080 · the standard") and
// whether it has more pixels than 1920×1080 (its hover text warns of what that costs).
struct CanvasChoice {
    std::uint32_t width = 0, height = 0;
    std::string label;
    bool larger_than_1080p = false;
};
std::vector<CanvasChoice> canvas_choices();
// A canvas choice: the output takes the same size.
void choose_canvas(VideoSettings& edit, std::uint32_t width, std::uint32_t height);

// The text of the frame-rate choice box for the edited rate.
std::string frame_rate_choice_text(const VideoSettings& edit);

// What runs on OBS's video as the tab says it: outputs in the way of any change (red, and the
// Apply button off), else the NDI outputs that pause for it (blue); none when nothing runs.
struct RunningOutputsNote {
    std::string text;
    bool blocking = false;
};
std::optional<RunningOutputsNote> running_outputs_note(const std::vector<std::string>& blocking_names,
                                                       const std::vector<std::string>& ndi_outputs);

}  // namespace app
