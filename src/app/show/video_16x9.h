#pragma once
// "▭ Make it 16:9": the show video a portrait show is switched to, 1920×1080 at OBS's frame
// rate when OBS has reported its video, else at 30/1.
#include "obs/ui_event.h"
#include "show_format/show_format.h"

#include <algorithm>
#include <optional>

namespace app {

inline show_format::ShowVideo video_16x9(const std::optional<obs::ui_event::VideoSettings>& reported) {
    show_format::ShowVideo video{1920, 1080, 1920, 1080, 30, 1};
    if (reported && reported->base_width != 0 && reported->base_height != 0) {
        video.fps_numerator = std::max<std::uint32_t>(reported->fps_numerator, 1);
        video.fps_denominator = std::max<std::uint32_t>(reported->fps_denominator, 1);
    }
    return video;
}

}  // namespace app
