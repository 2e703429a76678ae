// The operator's own choice of OBS's output size or frame rate, and the outputs this run knows
// to be running on OBS's video, which a change of it must wait for.
#include "app/show_files/show_file_desk.h"

#include "app/desk_hooks/going_live.h"

#include <fmt/format.h>

// Lists what runs by joining two views, OBS's own state and the going-live state. The second text
// is an OBS output id for the first three, and empty for outputs named by their label alone.
std::vector<app::VideoOutput> app::ShowFileDesk::running_outputs() const {
    std::vector<app::VideoOutput> running;
    if (hooks_.obs_view().streaming) running.push_back({"stream", "rtmp_output"});
    if (hooks_.obs_view().recording) running.push_back({"recording", "ffmpeg_muxer"});
    if (hooks_.going_live().replay_buffer_running) running.push_back({"replay buffer", "replay_buffer"});
    // Either view reporting the portrait output is enough, and it still gives a single entry.
    if (hooks_.obs_view().portrait_live || hooks_.going_live().portrait_streaming) running.push_back({"portrait output", ""});
    for (const auto& site : hooks_.going_live().site_outputs)
        if (site.started_at && !site.error) running.push_back({fmt::format("site output to {}", site.label), ""});
    if (hooks_.going_live().destination_test) running.push_back({"destination test", ""});
    return running;
}

void app::ShowFileDesk::ask_obs_for_video(const app::VideoChoice& choice) {
    // Starts from the current settings, so a size choice carries the present frame rate along and
    // a rate choice the present size.
    auto wanted = hooks_.obs_facts().video_settings.value_or(app::VideoSettings{});
    if (const auto* size = std::get_if<app::OutputSizeChoice>(&choice)) {
        wanted.output_width = size->width;
        wanted.output_height = size->height;
    } else if (const auto* rate = std::get_if<app::FrameRateChoice>(&choice)) {
        wanted.fps_numerator = rate->numerator;
        wanted.fps_denominator = rate->denominator;
    }
    // A zero here stops the request before OBS is asked; a zero denominator would also spoil the
    // division in the message at the end.
    if (wanted.base_width == 0 || wanted.output_width == 0 || wanted.fps_numerator == 0 || wanted.fps_denominator == 0) {
        set_status("Couldn't read OBS's current video settings, so nothing was changed.", true);
        return;
    }
    const show_format::ShowVideo target{wanted.base_width,   wanted.base_height,   wanted.output_width,
                                        wanted.output_height, wanted.fps_numerator, wanted.fps_denominator};
    if (auto switched = switch_obs_video(target, std::nullopt); !switched) {
        set_status(fmt::format("Couldn't change OBS's video: {}.", switched.error()), true);
        return;
    }
    // The rate is rounded for display: 30000/1001 is 29.97 and reads as 30 fps.
    say(fmt::format("Asked OBS for {}x{} at {:.0f} fps.", wanted.output_width, wanted.output_height,
                    static_cast<double>(wanted.fps_numerator) / static_cast<double>(wanted.fps_denominator)));
}
