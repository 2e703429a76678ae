// The tour card along the window's foot while a step runs: "Step {} of {}", the step's caption
// (its script on hover) and Back, Next (Finish on the last step), Start over (click twice) and
// End tour. A recorded tutorial shows the text alone. What the buttons asked is applied the
// same frame.
#include "app/onboarding/onboarding_desk.h"
#include "app/desk_context.h"
#include "app/controllers.h"
#include "settings/app_settings.h"
#include "app/onboarding/onboarding.h"
#include "app/desk_hooks/main_windows_port.h"
#include "app/desk_hooks/show_file_port.h"

#include "app/desk_hooks/build_port.h"
#include "app/show/show_model.h"
#include "app/ui/widgets.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace {

using namespace std::chrono_literals;

ImVec4 card_rgb(unsigned rgb) {
    return ImVec4(((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, 1.0f);
}

constexpr float card_height = 32;

}  // namespace

app::TourBarActions app::OnboardingDesk::tour_bar() {
    app::TourBarActions actions;
    auto& t = tour_;
    if (!t.step || *t.step >= t.steps.size() || (tutorial_ && show_files_.show_file().tour_current_screens)) return actions;
    const std::size_t index = *t.step;
    const auto& step = t.steps[index];
    const bool recording = tutorial_.has_value();
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const float top = viewport->WorkPos.y + viewport->WorkSize.y - card_height;
    // The central panel ends where the card begins.
    hooks_.note_frame_anchor("tour_card_top", {viewport->WorkPos.x, top});
    ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x, top));
    ImGui::SetNextWindowSize(ImVec2(viewport->WorkSize.x, card_height));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, card_rgb(0x181825));
    ImGui::PushStyleColor(ImGuiCol_Border, card_rgb(0x89dceb));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(10, 4));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    const auto flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                       ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoScrollWithMouse;
    if (ImGui::Begin("##tour_card", nullptr, flags)) {
        app::ui::text(fmt::format("Step {} of {}", index + 1, t.steps.size()), card_rgb(0x89dceb));
        ImGui::SameLine(0, 8);
        const float caption_width = std::max(0.0f, ImGui::GetContentRegionAvail().x - (recording ? 0.0f : 360.0f));
        ImGui::BeginChild("##tour_caption", ImVec2(caption_width, ImGui::GetFrameHeight()), false,
                          ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground);
        const std::string& hover = step.script.empty() ? step.caption : step.script;
        app::ui::text(step.caption, card_rgb(0xcdd6f4), fonts::TextStyle::Body, hover.c_str());
        ImGui::EndChild();
        if (!recording) {
            ImGui::SameLine();
            if (app::ui::button("◀ Back", index > 0, "The step before, again")) {
                // Steps that began with a menu open can't be rebuilt: Back passes over them.
                std::size_t target = index - 1;
                while (target > 0 && target < t.snapshots.size() && t.snapshots[target] && t.snapshots[target]->popup_open)
                    --target;
                actions.go_to = target;
                actions.by_back = true;
            }
            ImGui::SameLine();
            const bool last = index + 1 == t.steps.size();
            const bool next =
                app::ui::button(last ? "Finish" : "Next ▶", true, last ? "The end of the tour" : "On to the next step");
            // A press meant for the step the tour has just left by itself doesn't pass over this
            // one too: Next counts when it was pressed and let go on this step, and not in the
            // moment after the tour moved on, before this step could be read.
            if (ImGui::IsItemActivated()) t.next_pressed_on = index;
            const bool just_moved_on = t.moved_on_at && context_.now() - *t.moved_on_at < 1s;
            const bool pressed_here = !t.next_pressed_on || *t.next_pressed_on == index;
            if (next && pressed_here && !just_moved_on) actions.go_to = index + 1;
            if (next) t.next_pressed_on.reset();
            ImGui::SameLine();
            const bool armed = t.start_over_armed_at && context_.now() - *t.start_over_armed_at < 4s;
            if (app::ui::button(armed ? "Sure? Start over" : "↺ Start over", true,
                                "Back to step 1, with the show as the tour began: whatever you built in the tour goes. "
                                "Click twice. For a glitch, or to watch it all again.")) {
                if (armed) actions.start_over = true;
                else t.start_over_armed_at = context_.now();
            }
            if (armed) hooks_.request_repaint_after(std::chrono::milliseconds(500));
            ImGui::SameLine();
            if (app::ui::button("End tour", true, "Stop the tour. It starts again when the show is opened again."))
                actions.end_tour = true;
        }
    }
    ImGui::End();
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(2);
    return actions;
}

void app::OnboardingDesk::apply_tour_bar(const app::TourBarActions& actions) {
    auto& t = tour_;
    if (actions.go_to) {
        t.entered_by_back = actions.by_back;
        t.replay.clear();
        t.replay_not_before.reset();
        t.step = *actions.go_to < t.steps.size() ? actions.go_to : std::nullopt;
    } else if (actions.start_over) {
        t.start_over_armed_at.reset();
        if (t.snapshots.empty() || !t.snapshots.front()) return;
        const auto first = *t.snapshots.front();
        t.replay.clear();
        t.replay_not_before.reset();
        t.stage_pending = false;
        t.voice.reset();
        show_.drop_draft();
        if (auto* build = hooks_.build_if_made()) build->close_group_chooser();
        main_windows_.close_preflight();
        auto document = show::ProjectFile::from_text(first.show_json);
        if (!document)
            return context_.set_status(fmt::format("Start over couldn't read the tour's first step: {}", document.error()), true);
        tour_back(std::move(*document));
        hooks_.set_build_mode(false);
        hooks_.set_portrait_monitor_open(true);
        hooks_.show_portrait_bus(0);
        t.snapshots.assign(t.steps.size(), std::nullopt);
        t.entered_by_back = false;
        t.logged_step.reset();
        t.step = 0;
        context_.say("The tour starts over from step 1.");
    } else if (actions.end_tour) {
        t.step.reset();
    }
}
