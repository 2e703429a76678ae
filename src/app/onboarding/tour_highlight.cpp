// The window's side of the tour anchors: recording them while panels draw, and the ring over the
// current step's area at the frame's end.
#include "app/onboarding/onboarding_desk.h"
#include "app/desk_context.h"
#include "app/controllers.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/onboarding/onboarding.h"
#include "diagnostics/log.h"

#include <fmt/format.h>
#include <imgui.h>

namespace {

// ImGui answers for the item drawn last, so this must be called straight after the widget it is to
// measure.
app::AnchorRect item_rect() {
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    return {min.x, min.y, max.x, max.y};
}

}  // namespace

void app::OnboardingDesk::note_anchor(const std::string& name) { note_anchor(name, item_rect()); }

void app::OnboardingDesk::note_anchor(const std::string& name, app::AnchorRect rect) {
    // Panels also place themselves by these corners.
    hooks_.note_frame_anchor(name, {rect.x0, rect.y0});
    tour_.anchors.note(name, rect);
}

// Used for areas inside scrolling panels. A step's entry sets scroll_pending, and the first time
// its area is noted the flag is cleared whether or not a scroll was needed, so the operator can
// scroll away afterwards.
void app::OnboardingDesk::note_anchor_clipped(const std::string& name, app::AnchorRect rect, bool keep_first) {
    const ImVec2 clip_min = ImGui::GetWindowDrawList()->GetClipRectMin();
    const ImVec2 clip_max = ImGui::GetWindowDrawList()->GetClipRectMax();
    const auto* step = tour_.current();
    const bool wanted = tour_.scroll_pending && step && step->area == name;
    auto scroll = tour_.anchors.note_clipped({clip_min.x, clip_min.y, clip_max.x, clip_max.y}, name, rect, keep_first,
                                             wanted);
    if (wanted) tour_.scroll_pending = false;
    if (scroll) {
        // The rect is in screen coordinates but ImGui wants a position within the window. With the
        // window's top at 200 and an area from 500 to 540, centring asks for 320 at ratio 0.5, and
        // otherwise 300 is brought to the top.
        const float window_top = ImGui::GetWindowPos().y;
        if (scroll->centre) ImGui::SetScrollFromPosY((scroll->top + scroll->bottom) / 2 - window_top, 0.5f);
        else ImGui::SetScrollFromPosY(scroll->top - window_top, 0.0f);
    }
    // Looked up again because the anchor that was stored may not be the rect passed in.
    if (const auto* kept = tour_.anchors.find(name)) hooks_.note_frame_anchor(name, {kept->x0, kept->y0});
}

void app::OnboardingDesk::tour_highlight() {
    const auto* step = tour_.current();
    if (!step) return;
    // The lit area follows the step's voice while it plays.
    float voice_seconds = 0.0f;
    // Until the voice has started the time stays 0, which picks the area for the voice's
    // beginning.
    if (tour_.voice)
        if (const auto started = tour_.voice->started_at())
            voice_seconds = std::chrono::duration<float>(std::chrono::steady_clock::now() - *started).count();
    const auto& lit_id = step->area_at(voice_seconds);
    const auto* lit = tour_.anchors.find(lit_id);
    const auto& io = ImGui::GetIO();
    // Clicks are judged before last_lit is updated below, so the area lit on the previous frame
    // can still be compared.
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left) || ImGui::IsMouseClicked(ImGuiMouseButton_Right))
        if (app::lit_click_counts(io.MousePos.x, io.MousePos.y, lit, tour_.last_lit, *tour_.step))
            ++tour_.tally.lit_clicks;
    if (lit) tour_.last_lit = app::LastLit{*tour_.step, *lit};
    else tour_.last_lit.reset();
    // Written before the return below, so a recording gets its ring lines even on frames where a
    // drag hides the ring.
    if (lit && tutorial_) {
        const auto [x, y] = hooks_.screen_position();
        app::write_ring_lines(*tutorial_, *tour_.step, lit_id, *lit, tour_.anchors, static_cast<float>(x),
                              static_cast<float>(y));
    }
    // A drag under way (a divider, a box) would be hidden by the ring, and so would a recorded
    // drop's card.
    if (!lit || ImGui::IsMouseDragging(ImGuiMouseButton_Left) || (tutorial_ && tutorial_->hovering_drop)) return;
    const auto ring = app::ring_shape(*lit, ImGui::GetTime());
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    draw->AddRect({ring.inner.x0, ring.inner.y0}, {ring.inner.x1, ring.inner.y1}, app::ring_rgba, 8, 0, 3);
    draw->AddRect({ring.halo.x0, ring.halo.y0}, {ring.halo.x1, ring.halo.y1}, ring.halo_rgba, 9, 0, 2);
}
