#include "app/ui/slides_tab_panel.h"

#include "app/ui/picture_widgets.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace app::ui {
namespace {

void header_row(const SlidesTabFacts& facts, SlidesTabAsk& ask) {
    if (facts.live) {
        if (button("✔ Done##slides_done", true, "Back to the Library. The list is already on the part.")) ask.done = true;
        return;
    }
    if (button("✅ Apply##slides_apply", true, "Puts this list on the shot: Preview and Program show it from then on."))
        ask.apply = true;
    same_line();
    if (button("✖ Cancel##slides_cancel")) ask.cancel = true;
    if (facts.changed) {
        same_line();
        label("Not applied yet",
              "The shot still has the list as it was: Preview and Program don't change until you press Apply.");
    }
}

void name_and_end_row(show::SlideShow& slides) {
    label("Name:");
    same_line();
    text_field("Name:", slides.name, 140, "Untitled");
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Naming it is what puts it in the Slideshow dropdown, so another shot in this show can use "
                          "the same set of pictures.");
    label("At the end:");
    same_line();
    if (choice("Loop##slides_end", slides.loops)) slides.loops = true, slides.standby_at_end = false;
    same_line();
    if (choice("Hold last##slides_end", !slides.loops && !slides.standby_at_end))
        slides.loops = false, slides.standby_at_end = false;
    same_line();
    if (choice("Standby##slides_end", !slides.loops && slides.standby_at_end))
        slides.loops = false, slides.standby_at_end = true;
    same_line();
    const auto count = slides.slides.size();
    label(fmt::format("{} · {} slide{}", slides_clock_text(pass_secs(slides)), count, count == 1 ? "" : "s"),
          "How long one pass takes, adding up every slide's own time. With Loop on it starts again from here.");
}

void slides_transition_row(show::SlideShow& slides) {
    using T = show::SlideTransition;
    label("All slides:");
    for (int secs : {3, 5, 10, 20}) {
        same_line();
        if (button(fmt::format("{}s##slides_all", secs)))
            for (auto& slide : slides.slides) slide.secs = static_cast<float>(secs);
    }
    label("Between slides:");
    same_line();
    if (choice("Straight swap", slides.transition == T::Cut,
               "Straight swap, no fade. One instruction to OBS per slide, so nothing can be half-done."))
        slides.transition = T::Cut;
    same_line();
    if (choice("Down to black", slides.transition == T::FadeBlack,
               "Down to black and back up. One source, so it works on any slideshow."))
        slides.transition = T::FadeBlack;
    same_line();
    if (choice("Crossfade", slides.transition == T::Crossfade,
               "The next picture comes up underneath and this one fades off it. The smoothest of the three, and the "
               "only one that needs a second source in OBS."))
        slides.transition = T::Crossfade;
    if (slides.transition == T::Cut) return;
    float ms = static_cast<float>(slides.transition_ms);
    if (drag_float("##slides_fade", ms, 5, 0, 2000, "%.0f ms", "How long the fade takes.", 90))
        slides.transition_ms = static_cast<std::uint32_t>(std::lround(std::max(ms, 0.0f)));
    same_line();
    const float secs = slides.transition_secs();
    label(fmt::format("→ {:.2f}s", secs));
    const float wanted = slides.transition_ms == 0 ? 1.0f : std::clamp(slides.transition_ms, 100u, 2000u) / 1000.0f;
    if (secs < wanted) {
        ImGui::PushTextWrapPos(0);
        weak_text("Capped at half the shortest slide — a longer fade would still be running when the next slide was due.",
                  fonts::TextStyle::Small);
        ImGui::PopTextWrapPos();
    }
}

// The list: each slide's poster, its moves, its time and its removal, with a strip between two
// slides where a dragged one lands.
void slide_list(SlideEditor& editor, const SlidesTabFacts& facts, float width, SlidesTabAsk& ask) {
    auto& slides = editor.working.slides;
    const auto shown = preview_slide(editor.working, editor.position);
    const std::optional<ImVec2> pointer =
        editor.dragging ? std::optional<ImVec2>(ImGui::GetMousePos()) : std::optional<ImVec2>();
    const bool released = editor.dragging && !ImGui::IsMouseDown(ImGuiMouseButton_Left);
    const float tile_w = std::min(72.0f, width * 0.3f);
    const float tile_h = tile_w * facts.canvas_h / std::max(facts.canvas_w, 1.0f);
    for (std::size_t i = 0; i <= slides.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        if (drop_strip(editor.dragging.has_value(), pointer, width) && released) {
            const std::size_t from = *editor.dragging;
            ask.actions.move = std::pair{from, i > from ? i - 1 : i};
        }
        if (i == slides.size()) {
            ImGui::PopID();
            break;
        }
        auto& slide = slides[i];
        const auto poster = facts.poster ? facts.poster(slide.path) : std::nullopt;
        const std::string name = std::filesystem::path(slide.path).filename().string();
        if (picture_tile_button(poster, shown == i, name, tile_w, tile_h)) ask.actions.select = i;
        if (ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left)) editor.dragging = i;
        ImGui::SameLine();
        ImGui::BeginGroup();
        ImGui::PushItemWidth(width - tile_w - 16);
        fitted_label(name);
        ImGui::PopItemWidth();
        if (button("⬆##slide_up", i > 0)) ask.actions.move = std::pair{i, i - 1};
        same_line();
        if (button("⬇##slide_down", i + 1 < slides.size())) ask.actions.move = std::pair{i, i + 1};
        same_line();
        float secs = std::isfinite(slide.secs) ? slide.secs : 5.0f;
        if (drag_float("##slide_secs", secs, 0.1f, 1, 600, "%.1fs", "How long this picture stays up.", 52))
            slide.secs = secs;
        same_line();
        if (button("🗑##slide_remove", true, "Take this picture out of the slideshow.")) ask.actions.remove = i;
        ImGui::EndGroup();
        ImGui::PopID();
    }
    if (released) editor.dragging.reset();
}

void slide_preview(SlideEditor& editor, const SlidesTabFacts& facts, float width) {
    auto& slides = editor.working;
    const float pass = pass_secs(slides);
    const auto shown = preview_slide(slides, editor.position);
    const float h = width * facts.canvas_h / std::max(facts.canvas_w, 1.0f);
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 max(min.x + width, min.y + h);
    ImGui::Dummy(ImVec2(width, h));
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(min, max, IM_COL32(18, 18, 18, 255), 2);
    const auto picture = shown && facts.picture ? facts.picture(slides.slides[*shown].path) : std::nullopt;
    if (picture && picture->id && picture->width && picture->height) {
        // Fitted inside the frame, as OBS shows a picture of another shape.
        const float scale = std::min(width / picture->width, h / picture->height);
        const float pw = picture->width * scale, ph = picture->height * scale;
        const ImVec2 at(min.x + (width - pw) / 2, min.y + (h - ph) / 2);
        draw->AddImage(picture->id, at, ImVec2(at.x + pw, at.y + ph));
    } else if (shown) {
        draw->AddText(ImVec2(min.x + 8, min.y + 8), IM_COL32(160, 160, 160, 255), "loading…");
    }
    draw->AddRect(min, max, IM_COL32(70, 70, 70, 255), 2);
    if (button("⏴##slides_prev", shown && *shown > 0, "Previous slide"))
        editor.position = start_of_slide(slides, *shown - 1);
    same_line();
    float at = editor.position;
    if (slider_float("##slides_scrub", at, 0, std::max(pass, 0.001f), "",
                     "Drag to run through the show at its real timing and see what each slide looks like in the frame.",
                     std::max(width - 80, 40.0f)))
        editor.position = at;
    same_line();
    if (button("⏵##slides_next", shown && *shown + 1 < slides.slides.size(), "Next slide"))
        editor.position = start_of_slide(slides, *shown + 1);
    weak_text(slide_place_text(slides, editor.position), fonts::TextStyle::Small);
}

}  // namespace

std::string slide_place_text(const show::SlideShow& slides, float position) {
    const auto shown = preview_slide(slides, position);
    return fmt::format("Slide {} of {}  ·  {} in", shown ? *shown + 1 : 0, slides.slides.size(), slides_clock_text(position));
}

void slides_tab_panel(SlideEditor& editor, const SlidesTabFacts& facts, SlidesTabAsk& ask) {
    ImGui::PushID("slides_tab");
    if (!editor.target) {
        label("No slideshow open.");
        ImGui::PopID();
        return;
    }
    header_row(facts, ask);
    name_and_end_row(editor.working);
    slides_transition_row(editor.working);
    separator(6);
    if (editor.working.slides.empty()) label("No slides yet. Pick pictures in the Library tab and press ✚ Add to slideshow.");
    const float tab_w = ImGui::GetContentRegionAvail().x;
    const float area_w = std::clamp(tab_w * 0.52f, 200.0f, 560.0f);
    const float area_h = std::max(ImGui::GetContentRegionAvail().y, 120.0f);
    ImGui::BeginChild("##slides_list", ImVec2(std::min(area_w, tab_w), area_h), false);
    slide_list(editor, facts, ImGui::GetContentRegionAvail().x, ask);
    ImGui::EndChild();
    ImGui::SameLine();
    ImGui::BeginGroup();
    slide_preview(editor, facts, std::max(tab_w - area_w - ImGui::GetStyle().ItemSpacing.x, 80.0f));
    ImGui::EndGroup();
    ImGui::PopID();
}

}  // namespace app::ui
