// The Preflight Checklist's "🎞 Video" tab: what OBS's video is set to, what runs on it, and the
// grid that edits the canvas, output size and frame rate, applied to OBS by "Apply".
#include "app/onboarding/onboarding_desk.h"
#include "app/desk_context.h"
#include "app/controllers.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/desk_hooks/obs_facts.h"
#include "app/onboarding/onboarding.h"
#include "app/desk_hooks/show_file_port.h"

#include "app/show/video_16x9.h"
#include "app/desk_hooks/obs_outputs.h"
#include "app/onboarding/preflight_video_grid.h"
#include "app/onboarding/preflight_video_rules.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "settings/video_choices.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace {

ImVec4 video_tab_rgb(int r, int g, int b) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

}  // namespace

// Joins the outputs the show file port reports with the ones polled from OBS; an output in both
// lists is passed on twice. outputs_at_switch then sorts them into those that block a change and
// the NDI ones.
app::OutputsAtSwitch app::OnboardingDesk::outputs_on_obs_video() const {
    auto& obs_facts = hooks_.obs_facts();
    auto running = show_files_.running_outputs();
    running.insert(running.end(), obs_facts.polled_outputs.begin(), obs_facts.polled_outputs.end());
    return app::outputs_at_switch(running);
}

void app::OnboardingDesk::make_show_16x9() {
    const auto video = app::video_16x9(hooks_.obs_facts().video_settings);
    // A refusal goes to the status line; video_apply_error is kept for the Apply button further
    // down the tab.
    if (auto switched = show_files_.switch_obs_video(video, std::nullopt); !switched)
        context_.set_status(fmt::format("Can't make it 16:9 now: {}.", switched.error()), true);
}

void app::OnboardingDesk::preflight_video_tab() {
    auto& obs_facts = hooks_.obs_facts();
    // Worked out once for the frame, so the note and the two buttons agree on what is running.
    const auto outputs = outputs_on_obs_video();
    const bool blocked = !outputs.blocking_names.empty();
    app::ui::text("Video", std::nullopt, fonts::TextStyle::Heading);
    // The click is only remembered here and acted on after the block, when `video` no longer
    // refers into the settings the switch is about.
    bool make_16x9 = false;
    if (const auto& video = obs_facts.video_settings) {
        app::ui::text(app::video_tab_line(*video), video_tab_rgb(90, 200, 90), fonts::TextStyle::Heading);
        if (app::portrait_canvas(*video)) {
            app::ui::text("9:16: layouts are off", std::nullopt, fonts::TextStyle::Body,
                          "Layouts are for 16:9 shows. A 16:9 show can also stream a portrait beside it.");
            ImGui::SameLine();
            make_16x9 = app::ui::button("▭ Make it 16:9", !blocked, "Sets OBS to 1920×1080 for this show");
        }
    } else {
        app::ui::weak_text("Loading…");
    }
    if (make_16x9) make_show_16x9();
    app::ui::separator(6);
    if (auto note = app::running_outputs_note(outputs.blocking_names, outputs.ndi_outputs)) {
        ImGui::PushTextWrapPos(0.0f);
        app::ui::text(note->text, note->blocking ? video_tab_rgb(220, 80, 80) : video_tab_rgb(120, 170, 220));
        ImGui::PopTextWrapPos();
    }
    const auto& name = show_files_.show_name();
    app::ui::text(name ? fmt::format("Applies to: {}", *name) : std::string("Applies to OBS; a new show takes it when saved"),
                  std::nullopt, fonts::TextStyle::Body,
                  "A show remembers its canvas, output size and frame rate, and opening it sets OBS back to them. "
                  "Changing them here changes the open show.");
    ImGui::Dummy(ImVec2(0, 4));
    // The edit is separate from the settings shown above and can still be empty when those are
    // there. Without it neither the grid nor Apply has anything to work on.
    if (!obs_facts.video_edit) {
        app::ui::weak_text("Loading…");
        return;
    }
    // The grid changes a copy, which goes back through edit_video in each frame, changed or not.
    // Apply reads the same copy, so a choice made in this very frame is included.
    auto edit = *obs_facts.video_edit;
    app::video_edit_grid(edit);
    hooks_.edit_video(edit);
    ImGui::Dummy(ImVec2(0, 6));
    if (app::ui::button("Apply", !blocked)) {
        // The last refusal is dropped before the new try, so a switch that succeeds leaves no old
        // error under the button.
        hooks_.take_video_apply_error(std::nullopt);
        // Filled by position: canvas, output, then the rate as numerator and denominator.
        const show_format::ShowVideo target{edit.base_width,   edit.base_height,   edit.output_width,
                                            edit.output_height, edit.fps_numerator, edit.fps_denominator};
        if (auto switched = show_files_.switch_obs_video(target, std::nullopt); !switched) hooks_.take_video_apply_error(switched.error());
        return;
    }
    if (obs_facts.video_apply_error) {
        ImGui::PushTextWrapPos(0.0f);
        app::ui::text(*obs_facts.video_apply_error, video_tab_rgb(220, 80, 80));
        ImGui::PopTextWrapPos();
    }
}
