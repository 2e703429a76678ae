// The "🎞 OBS video" window of the Monitors menu: OBS's output size and frame rate, each a
// choice that asks OBS for it at once. Its canvas stays as it is; an open show takes the
// new video as its own.
#include "app/main_windows/main_windows_desk.h"
#include "app/desk_hooks/obs_connection_port.h"
#include "app/desk_hooks/show_file_port.h"

#include "app/ui/window_frame.h"
#include "app/ui/combo_choice_lists.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "settings/video_choices.h"

#include <fmt/format.h>

#include <algorithm>

void app::MainWindowsDesk::draw_obs_video_window() {
    auto& w = windows_;
    if (!w.obs_video_open) return;
    bool open = true;
    std::optional<app::VideoChoice> asked;
    if (app::begin_centred_window("🎞 OBS video", open, 360, false)) {
        const auto& facts = obs_connection_.obs_facts();
        const auto& video = facts.video_settings;
        if (!video) {
            app::ui::weak_text("Loading…");
        } else {
            app::ui::text(fmt::format("Canvas {}×{}", video->base_width, video->base_height));
            if (const auto& pending = facts.pending_video_switch)
                app::ui::weak_text(fmt::format("Switching OBS to {}…", app::describe_video(pending->target)));
        }
        app::ui::separator(6);
        app::ui::weak_text("Output size");
        const auto current = video.value_or(app::VideoSettings{});
        auto sizes = app::output_size_entries(current.base_width, current.base_height, current.output_width,
                                              current.output_height);
        // A size set in OBS itself that is no step of the canvas is still shown as the one chosen.
        if (current.output_width > 0 && std::ranges::none_of(sizes, &app::OutputSizeEntry::selected))
            sizes.insert(std::ranges::find_if(sizes, [&](const auto& size) { return size.width < current.output_width; }),
                         {current.output_width, current.output_height,
                          fmt::format("{}×{}", current.output_width, current.output_height), true});
        for (const auto& size : sizes)
            if (app::ui::choice(size.label, size.selected) && !size.selected)
                asked = app::OutputSizeChoice{size.width, size.height};
        app::ui::separator(6);
        app::ui::weak_text("Frame rate");
        for (const auto& rate : settings::standard_frame_rates) {
            const bool chosen = rate.numerator == current.fps_numerator && rate.denominator == current.fps_denominator;
            if (app::ui::choice(fmt::format("{} fps", rate.label), chosen) && !chosen)
                asked = app::FrameRateChoice{rate.numerator, rate.denominator};
        }
    }
    ImGui::End();
    if (asked) show_files_.ask_obs_for_video(*asked);
    if (!open) w.obs_video_open = false;
}
