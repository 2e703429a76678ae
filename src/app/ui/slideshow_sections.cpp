/*
 * Draws the parts that slideshow panels are built from (chooser, name and end, timing, slide rows,
 * transport, closing buttons) and works out the lengths and fades they show. Settings such as
 * names, times and transitions are written directly into the `SlideShow` passed in. Whatever would
 * reorder or shorten the list, or close the editor, only sets a field in `SlideshowRequests`,
 * which the caller carries out after drawing. Slide times are read through `slide_secs_counted` or
 * the stricter `held_slide_secs`, so an odd stored value can't spoil a sum.
 */
#include "app/ui/slideshow_sections.h"

#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "base/text_lines.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

namespace app::ui {
namespace {

const ImVec4 orange(250 / 255.0f, 179 / 255.0f, 135 / 255.0f, 1);
const ImU32 current_frame = IM_COL32(137, 180, 250, 255);
const ImU32 missing_picture = IM_COL32(35, 35, 35, 255);

std::string slides_suffix(std::size_t count) { return count == 1 ? "" : "s"; }

// Non-finite values are replaced before the clamp, which would let NaN through. So 0.2 becomes 1,
// 1000 becomes 600 and NaN becomes 5.
float held_slide_secs(float secs) { return std::clamp(slide_secs_counted(secs), 1.0f, 600.0f); }

// A stored 0 means the default of 1000 ms. The value isn't limited here, so `fade_that_runs` can
// tell when the limits changed it.
float asked_fade_secs(const show::SlideShow& slides) {
    return static_cast<float>(slides.transition_ms == 0 ? 1000u : slides.transition_ms) / 1000.0f;
}

}  // namespace

// Stands in for NaN and both infinities; zero and negative times pass through unchanged.
float slide_secs_counted(float secs) { return std::isfinite(secs) ? secs : 5.0f; }

std::string pass_length_text(float secs) {
    const float p = std::isfinite(secs) && secs > 0 ? secs : 0.0f;
    // Below a minute fractions are shown, as in "7.5s".
    if (p < 60) return fmt::format("{}s", p);
    // Rounded to whole seconds, so 90.4 gives "1:30". There is no hour field: 3600 gives "60:00".
    // The upper limit keeps the cast within 64 bits.
    const auto whole = static_cast<std::uint64_t>(std::min(std::round(static_cast<double>(p)), 1e15));
    return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

std::string slideshow_pass_label(const show::SlideShow& slides) {
    float pass = 0;
    for (const auto& slide : slides.slides) pass += slide_secs_counted(slide.secs);
    return fmt::format("⏱ {}  ·  {} slide{}", pass_length_text(pass), slides.slides.size(), slides_suffix(slides.slides.size()));
}

// Returns the fade in seconds and whether it differs from the one asked for.
std::pair<float, bool> fade_that_runs(const show::SlideShow& slides) {
    const float wanted = std::clamp(slides.transition_ms == 0 ? 1000u : slides.transition_ms, 100u, 2000u) / 1000.0f;
    // With no slides there is no shortest one, and the fade is held to 1 second.
    float cap = 1.0f;
    if (!slides.slides.empty()) {
        float shortest = held_slide_secs(slides.slides.front().secs);
        for (const auto& slide : slides.slides) shortest = std::min(shortest, held_slide_secs(slide.secs));
        // Slides of 5 and 3 seconds cap the fade at 1.5, so an asked 2000 ms runs as 1.5 seconds
        // and is reported as different.
        cap = shortest / 2;
    }
    const float fade = std::min(wanted, cap);
    // The comparison is with the unlimited wish, so 5000 ms cut to 2 seconds is reported too. The
    // tolerance absorbs float rounding.
    return {fade, std::abs(fade - asked_fade_secs(slides)) > 0.01f};
}

std::string saved_slideshow_hover(const show::SlideShow& slides) {
    double pass = 0;
    // Adds the limited times: a slide stored as 0.5 seconds counts as 1 here, but as 0.5 in
    // `slideshow_pass_label`.
    for (const auto& slide : slides.slides) pass += held_slide_secs(slide.secs);
    return fmt::format("{} slide{}, {:.0f}s a pass", slides.slides.size(), slides_suffix(slides.slides.size()), pass);
}

std::uint32_t fade_field_ms(float secs) {
    const double ms = std::round(static_cast<double>(secs) * 1000.0);
    // Written as a negation so that NaN ends here too, along with zero and negative values.
    if (!(ms > 0)) return 0;
    // Limited before the cast, since converting a double too large for the target type is
    // undefined.
    return static_cast<std::uint32_t>(std::min(ms, static_cast<double>(std::numeric_limits<std::uint32_t>::max())));
}

void slideshow_pick_list(show::SlideShow& edited, const std::vector<show::SlideShow>& saved,
                         std::string& current_slide) {
    if (selectable("✚ New slideshow##slideshow_new")) {
        edited = show::SlideShow{};  // unnamed, no slides, looping, cut at 1000 ms
        current_slide.clear();
    }
    for (std::size_t i = 0; i < saved.size(); ++i) {
        const auto& one = saved[i];
        const std::string hover = saved_slideshow_hover(one);
        // The id comes from the place in the list, so entries stay apart whatever their names
        // contain.
        ImGui::PushID(static_cast<int>(i));
        if (selectable(one.name, std::nullopt, one.name == edited.name, hover.c_str())) {
            // A full copy, name included: later edits to it don't reach the saved one.
            edited = one;
            current_slide = one.slides.empty() ? std::string() : one.slides.front().path;
        }
        ImGui::PopID();
    }
}

void slideshow_chooser(show::SlideShow& edited, const std::vector<show::SlideShow>& saved, std::string& current_slide,
                       SlideshowRequests& requests) {
    label("Slideshow:");
    same_line();
    // The recorder picks an entry by its place: 0 is "✚ New slideshow", then the saved ones.
    const auto typed = combo_with_body("##slideshow_pick", edited.name.empty() ? "(new)" : edited.name, 150, nullptr,
                                       [&] { slideshow_pick_list(edited, saved, current_slide); });
    // Does the same as a click in `slideshow_pick_list`, for an entry given by number: 1 is
    // `saved[0]`, and a number past the list changes nothing.
    if (typed && *typed == 0) {
        edited = show::SlideShow{};
        current_slide.clear();
    } else if (typed && *typed > 0 && static_cast<std::size_t>(*typed) <= saved.size()) {
        edited = saved[static_cast<std::size_t>(*typed) - 1];
        current_slide = edited.slides.empty() ? std::string() : edited.slides.front().path;
    }
    // Under the list when the panel is too narrow for both.
    same_line_if_fits("🖼 Edit slides…");
    if (button("🖼 Edit slides…##shot_edit_slides", true, "Add pictures, reorder them, and set how long each stays up."))
        requests.open_editor = true;
}

void slideshow_header(show::SlideShow& slides) {
    label("Name:");
    same_line();
    text_field("##slideshow_name", slides.name, 140, "Untitled");
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Naming it is what puts it in the Slideshow dropdown, so another shot in this show can use "
                          "the same set of pictures.");
    same_line();
    label("At the end:");
    same_line();
    // Two flags shown as one choice of three. `loops` wins, so `standby_at_end` matters only when
    // the show doesn't loop.
    int end = slides.loops ? 0 : slides.standby_at_end ? 2 : 1;
    static const std::vector<std::string> ends{"Loop", "Hold last", "Standby"};
    // The order must match `ends` and the numbers used for `end`, since all of them share one
    // index.
    static const std::vector<const char*> end_hovers{
        "Back to the first slide after the last.",
        "Stay on the last picture until you move on - never goes black by itself.",
        "After the last slide's time, take this layer to standby, as ⏹ would. If you have staged another shot on this "
        "layer, it holds instead, so your staging is never cleared."};
    // Both flags are written together, so a pick never leaves looping and standby set at once.
    if (combo("##slideshow_end", ends[static_cast<std::size_t>(end)], ends, end, 90, nullptr, end_hovers)) {
        slides.loops = end == 0;
        slides.standby_at_end = end == 2;
    }
    label(slideshow_pass_label(slides),
          "How long one pass takes, adding up every slide's own time. With Loop on it starts again from here.");
}

void slideshow_timing(show::SlideShow& slides) {
    using T = show::SlideTransition;
    label("All slides:");
    // Each button overwrites the time of every slide, including those set one by one in their
    // rows.
    for (int secs : {3, 5, 10, 20}) {
        same_line();
        if (button(fmt::format("{}s##slides_all", secs)))
            for (auto& slide : slides.slides) slide.secs = static_cast<float>(secs);
    }
    separator(4);
    label("Between slides:");
    same_line();
    if (choice("Cut##slides_change", slides.transition == T::Cut,
               "Straight swap, no fade. One instruction to OBS per slide, so nothing can be half-done."))
        slides.transition = T::Cut;
    same_line();
    if (choice("Fade##slides_change", slides.transition == T::FadeBlack,
               "Down to black and back up. One source, so it works on any slideshow."))
        slides.transition = T::FadeBlack;
    same_line();
    if (choice("Crossfade##slides_change", slides.transition == T::Crossfade,
               "The next picture comes up underneath and this one fades off it. The smoothest of the three, and the "
               "only one that needs a second source in OBS."))
        slides.transition = T::Crossfade;
    // A cut has no length, so the fade field is hidden; the stored `transition_ms` stays for when
    // a fade is chosen again.
    if (slides.transition == T::Cut) return;
    same_line();
    float secs = asked_fade_secs(slides);
    // The value is stored only when the field reports a change, so an out-of-range one from the
    // show stays until it is touched.
    if (drag_float("##slides_fade", secs, 0.05f, 0.1f, 2.0f, "%.2fs", "How long the fade takes.", 70))
        slides.transition_ms = fade_field_ms(std::clamp(secs, 0.1f, 2.0f));
    // Worked out after the field, so the arrow reflects this frame's edit. It shows the length
    // that will run beside the one asked for.
    const auto [fade, differs] = fade_that_runs(slides);
    if (differs) {
        same_line();
        text(fmt::format("→ {:.2f}s", fade), orange, fonts::TextStyle::Body,
             "Capped at half the shortest slide — a longer fade would still be running when the next slide was due.");
    }
}

void slide_row(show::Slide& slide, std::size_t index, const SlideRowFacts& facts, SlideshowRequests& requests) {
    // An empty `facts.current` equals no index, so no row is marked then.
    const bool current = facts.current == index;
    ImGui::PushID(static_cast<int>(index));
    // The current slide's number strong, the others quieter.
    if (current) text(fmt::format("{:>2}", index + 1), std::nullopt, fonts::TextStyle::Heading);
    else weak_text(fmt::format("{:>2}", index + 1));
    same_line();
    // The pair is the slide's place now and the place it goes to. The first row can't go up and
    // the last can't go down.
    if (button("⬆##slide_up", index > 0)) requests.move = std::pair{index, index - 1};
    same_line();
    if (button("⬇##slide_down", index + 1 < facts.count)) requests.move = std::pair{index, index + 1};
    same_line();
    // The thumbnail, 48 × 27, the picture fitted inside; the current slide framed in blue.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 size(48, 27);
    // Provides the area for clicks and drags; the picture is painted over it through the draw
    // list.
    const bool clicked = ImGui::InvisibleButton("##slide_thumb", size);
    record_drawn_item({"thumbnail", fmt::format("slide {}", index + 1), true, "", {}, current});
    if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    if (clicked || recorded_press(fmt::format("slide {}", index + 1))) requests.select = index;
    // ImGui reports dragging only once the pointer has passed its threshold, so a plain click
    // selects without starting a drag.
    if (ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left)) requests.drag = index;
    auto* draw = ImGui::GetWindowDrawList();
    const auto picture = facts.picture ? facts.picture(slide.path) : std::nullopt;
    if (picture && picture->id && picture->width > 0 && picture->height > 0) {
        // The smaller ratio fits the whole picture: 400 × 400 shrinks to 27 × 27 and sits 10.5
        // from the left edge.
        const float k = std::min(size.x / static_cast<float>(picture->width), size.y / static_cast<float>(picture->height));
        const ImVec2 shown(static_cast<float>(picture->width) * k, static_cast<float>(picture->height) * k);
        const ImVec2 min(at.x + (size.x - shown.x) / 2, at.y + (size.y - shown.y) / 2);
        draw->AddImage(picture->id, min, ImVec2(min.x + shown.x, min.y + shown.y));
    } else {
        draw->AddRectFilled(at, ImVec2(at.x + size.x, at.y + size.y), missing_picture, 2);
    }
    if (current) draw->AddRect(ImVec2(at.x - 1, at.y - 1), ImVec2(at.x + size.x + 1, at.y + size.y + 1), current_frame, 0, 0, 1.5f);
    same_line();
    // The field works on a limited copy, so merely drawing a row doesn't change the stored time.
    float secs = held_slide_secs(slide.secs);
    if (drag_float("##slide_secs", secs, 0.25f, 1, 600, "%.1fs", "How long this picture stays up.", 56))
        slide.secs = std::clamp(secs, 1.0f, 600.0f);
    same_line();
    const std::filesystem::path path(slide.path);
    // A path without a file name, such as one ending in a slash, is shown whole.
    const std::string name = path.has_filename() ? text_lines::lossy_utf8(path.filename().string()) : slide.path;
    const std::string hover = facts.shown_path ? facts.shown_path(slide.path) : slide.path;
    const float trash_w = ImGui::CalcTextSize("🗑").x + ImGui::GetStyle().FramePadding.x * 2;
    // The room left once the remove button has its place. A long name is clipped to it, so it
    // can't run under the button.
    const float room = ImGui::GetContentRegionAvail().x - trash_w - ImGui::GetStyle().ItemSpacing.x;
    ImGui::PushClipRect(ImGui::GetCursorScreenPos(),
                        ImVec2(ImGui::GetCursorScreenPos().x + std::max(room, 0.0f), ImGui::GetCursorScreenPos().y + 40),
                        true);
    text(name, std::nullopt, fonts::TextStyle::Body, hover.c_str());
    ImGui::PopClipRect();
    ImGui::SameLine(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - trash_w));
    // Only noted: `slide` refers into the list the caller is walking, and erasing it here would
    // leave that reference dangling.
    if (button("🗑##slide_remove", true, "Take this picture out of the slideshow.")) requests.remove = index;
    ImGui::PopID();
}

void slide_transport(std::size_t count, std::optional<std::size_t> current, float& preview_time, float pass_secs,
                     SlideshowRequests& requests) {
    const bool several = count > 1;
    // Stays on the first slide when already there, and goes to it when no slide is current.
    if (button("⏴##slides_prev", several, "Previous slide"))
        requests.go_to = current ? (*current > 0 ? *current - 1 : 0) : 0;
    same_line();
    ImGui::BeginDisabled(!several);
    // A copy, so `preview_time` changes only when there is more than one slide to run through.
    float at = preview_time;
    const float width = std::max(ImGui::GetContentRegionAvail().x - 70, 60.0f);
    // The upper end is kept above zero so that an empty pass still gives the slider a range.
    if (slider_float("##slides_scrub", at, 0, std::max(pass_secs, 0.001f), "",
                     "Drag to run through the show at its real timing and see what each slide looks like in the frame.",
                     width) &&
        several)
        preview_time = at;
    ImGui::EndDisabled();
    same_line();
    // Needs a known slide with another after it: with 3 slides, index 1 allows it and index 2
    // doesn't.
    const bool next = several && current && *current + 1 < count;
    if (button("⏵##slides_next", next, "Next slide")) requests.go_to = current ? *current + 1 : 1;
}

void slideshow_closing_buttons(bool live, bool changed, SlideshowRequests& requests) {
    // Live edits have already reached the shot, so there is nothing to apply or cancel and one
    // button is enough.
    if (live) {
        if (button("✔ Done##slides_done", true, "Back to the Library. The list is already on the part.")) requests.done = true;
        return;
    }
    if (changed) {
        ImGui::PushStyleColor(ImGuiCol_Button, orange);
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(17 / 255.0f, 17 / 255.0f, 27 / 255.0f, 1));
    }
    const bool apply =
        button("✔ Apply##slides_apply", true, "Puts this list on the shot: Preview and Program show it from then on.");
    // Pops exactly the two colours pushed above, before Cancel is drawn, so only Apply stands out.
    if (changed) ImGui::PopStyleColor(2);
    if (apply) requests.apply = true;
    same_line();
    if (button("✖ Cancel##slides_cancel")) requests.cancel = true;
    if (changed) {
        same_line();
        text("Not applied yet", orange, fonts::TextStyle::Body,
             "The shot still has the list as it was: Preview and Program don't change until you press Apply.");
    }
}

}  // namespace app::ui
