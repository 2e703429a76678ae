/*
 * Draws the Slides tab, with the list on the left and the preview on the right, and collects the
 * frame's presses in one `SlideshowRequests`. Names and times are written straight into
 * `editor.working`. Moves, removals and selections are only noted and handed out through `ask`, so
 * the list keeps its length and order while its rows are drawn. Two things are settled here
 * instead: a drag, which lives in `editor.dragging` across frames, and the transport's `go_to`.
 */
#include "app/ui/slides_tab_panel.h"

#include "app/ui/picture_widgets.h"
#include "app/ui/slideshow_sections.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace app::ui {
namespace {

// The list: one row per slide, with a strip between two slides where a dragged one lands.
void slide_list(SlideEditor& editor, const SlidesTabFacts& facts, float width, SlideshowRequests& requests) {
    auto& slides = editor.working.slides;
    const std::optional<ImVec2> pointer =
        editor.dragging ? std::optional<ImVec2>(ImGui::GetMousePos()) : std::optional<ImVec2>();
    // True for a single frame, the first with the button up, because the drag is cleared at the
    // end of this function.
    const bool released = editor.dragging && !ImGui::IsMouseDown(ImGuiMouseButton_Left);
    SlideRowFacts row;
    row.count = slides.size();
    row.current = preview_slide(editor.working, editor.position);
    row.picture = facts.poster;
    row.shown_path = facts.shown_path;
    // One strip more than there are slides, so a slide can also be dropped after the last row.
    for (std::size_t i = 0; i <= slides.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        if (drop_strip(editor.dragging.has_value(), pointer, width) && released) {
            const std::size_t from = *editor.dragging;
            // Strips count the gaps with the dragged slide still in place, so a later gap moves
            // down by one once it is taken out. In A B C D, B (1) dropped on strip 3 goes to index
            // 2: A C B D.
            requests.move = std::pair{from, i > from ? i - 1 : i};
        }
        ImGui::PopID();
        if (i == slides.size()) break;
        slide_row(slides[i], i, row, requests);
    }
    // The thumbnail is the slide's handle: dragged, the slide goes where it is let go.
    if (requests.drag) editor.dragging = requests.drag;
    // Cleared wherever the button was let go, so a drop outside the strips ends the drag without a
    // move.
    if (released) editor.dragging.reset();
}

void slide_preview(SlideEditor& editor, const SlidesTabFacts& facts, float width, SlideshowRequests& requests) {
    auto& slides = editor.working;
    const float pass = pass_secs(slides);
    const auto shown = preview_slide(slides, editor.position);
    // The canvas's shape at this width: 320 wide on a 1920 × 1080 canvas gives 180. The lower
    // bound avoids dividing by zero.
    const float h = width * facts.canvas_h / std::max(facts.canvas_w, 1.0f);
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 max(min.x + width, min.y + h);
    // Drawing through the draw list doesn't move the cursor, so the Dummy reserves the frame's
    // space.
    ImGui::Dummy(ImVec2(width, h));
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(min, max, IM_COL32(18, 18, 18, 255), 2);
    const auto picture = shown && facts.picture ? facts.picture(slides.slides[*shown].path) : std::nullopt;
    // A picture without an id or with a zero side is treated as still loading, which also keeps
    // zero out of the divisions below.
    if (picture && picture->id && picture->width && picture->height) {
        // Fitted inside the frame, as OBS shows a picture of another shape.
        const float scale = std::min(width / picture->width, h / picture->height);
        const float pw = picture->width * scale, ph = picture->height * scale;
        // Centres the picture: 400 × 400 in a 320 × 180 frame scales by 0.45 to 180 × 180 and
        // starts 70 from the left.
        const ImVec2 at(min.x + (width - pw) / 2, min.y + (h - ph) / 2);
        draw->AddImage(picture->id, at, ImVec2(at.x + pw, at.y + ph));
    } else if (shown) {
        draw->AddText(ImVec2(min.x + 8, min.y + 8), IM_COL32(160, 160, 160, 255), "loading…");
    }
    draw->AddRect(min, max, IM_COL32(70, 70, 70, 255), 2);
    // The scrubber can change `editor.position` here, so the line below already shows the new
    // place.
    slide_transport(slides.slides.size(), shown, editor.position, pass, requests);
    weak_text(slide_place_text(slides, editor.position), fonts::TextStyle::Small);
}

}  // namespace

std::string slide_place_text(const show::SlideShow& slides, float position) {
    const auto shown = preview_slide(slides, position);
    // Slides are counted from 1 for the reader; 0 stands for no slide shown.
    return fmt::format("Slide {} of {}  ·  {} in", shown ? *shown + 1 : 0, slides.slides.size(), slides_clock_text(position));
}

void slides_tab_panel(SlideEditor& editor, const SlidesTabFacts& facts, SlidesTabAsk& ask) {
    ImGui::PushID("slides_tab");
    // With no target `ask` is left untouched, so the caller must pass it in cleared. The id is
    // popped on this way out too.
    if (!editor.target) {
        label("No slideshow open.");
        ImGui::PopID();
        return;
    }
    SlideshowRequests requests;
    slideshow_closing_buttons(facts.live, facts.changed, requests);
    slideshow_header(editor.working);
    slideshow_timing(editor.working);
    separator(6);
    if (editor.working.slides.empty()) label("No slides yet. Pick pictures in the Library tab and press ✚ Add to slideshow.");
    const float tab_w = ImGui::GetContentRegionAvail().x;
    // About half the tab for the list, within limits: a tab 1000 wide gives 520, one 300 wide
    // gives 200 instead of 156.
    const float area_w = std::clamp(tab_w * 0.52f, 200.0f, 560.0f);
    const float area_h = std::max(ImGui::GetContentRegionAvail().y, 120.0f);
    ImGui::BeginChild("##slides_list", ImVec2(std::min(area_w, tab_w), area_h), false);
    slide_list(editor, facts, ImGui::GetContentRegionAvail().x, requests);
    // ImGui requires EndChild whatever BeginChild returned.
    ImGui::EndChild();
    ImGui::SameLine();
    ImGui::BeginGroup();
    // At least 80 wide, even when the list has taken the whole tab.
    slide_preview(editor, facts, std::max(tab_w - area_w - ImGui::GetStyle().ItemSpacing.x, 80.0f), requests);
    ImGui::EndGroup();
    // The transport's steps go to the start of a slide, in the pass.
    if (requests.go_to && *requests.go_to < editor.working.slides.size())
        editor.position = start_of_slide(editor.working, *requests.go_to);
    // `drag` and `go_to` are not passed on: both have already been used above.
    ask.done = requests.done;
    ask.apply = requests.apply;
    ask.cancel = requests.cancel;
    ask.actions.move = requests.move;
    ask.actions.remove = requests.remove;
    ask.actions.select = requests.select;
    ImGui::PopID();
}

}  // namespace app::ui
