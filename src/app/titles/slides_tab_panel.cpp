/*
 * Draws the Slides tab: closing buttons, header and timing on top, the slide list on the left and
 * the preview on the right. Header and timing edit the working copy directly, while the list,
 * preview and buttons write their wishes into one set of requests that lives for a single frame. A
 * jump to a slide is carried out here by moving the position; moving, removing, selecting and
 * closing are passed to the caller. The drag is kept in the editor, because it spans many frames.
 */
#include "app/titles/slides_tab_panel.h"

#include "app/titles/slideshow_preview.h"
#include "app/ui/picture_widgets.h"
#include "app/ui/slideshow_sections.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"


#include <algorithm>
#include <cmath>

namespace app::ui {
namespace {

// The list: one row per slide, with a strip between two slides where a dragged one lands.
void slide_list(SlideEditor& editor, const SlidesTabFacts& facts, float width, SlideshowRequests& requests) {
    auto& slides = editor.working.slides;
    const std::optional<ImVec2> pointer =
        editor.dragging ? std::optional<ImVec2>(ImGui::GetMousePos()) : std::optional<ImVec2>();
    // Read once before the strips are drawn. The dragged index stays set until after the loop, so
    // the strip under the pointer can still take the drop.
    const bool released = editor.dragging && !ImGui::IsMouseDown(ImGuiMouseButton_Left);
    SlideRowFacts row;
    row.count = slides.size();
    row.current = preview_slide(editor.working, editor.position);
    row.picture = facts.poster;
    row.shown_path = facts.shown_path;
    // Runs one past the last slide, because n slides have n + 1 strips; the last has no row after
    // it.
    for (std::size_t i = 0; i <= slides.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        if (drop_strip(editor.dragging.has_value(), pointer, width) && released) {
            const std::size_t from = *editor.dragging;
            // The strip's number counts the dragged slide itself, so a target further down loses
            // one. Slide 0 dropped on strip 3 goes to place 2; slide 3 dropped on strip 1 goes to
            // place 1. The strips on either side of the slide leave it where it is.
            requests.move = std::pair{from, i > from ? i - 1 : i};
        }
        ImGui::PopID();
        if (i == slides.size()) break;
        slide_row(slides[i], i, row, requests);
    }
    // The thumbnail is the slide's handle: dragged, the slide goes where it is let go.
    if (requests.drag) editor.dragging = requests.drag;
    // Letting go anywhere ends the drag; away from a strip nothing moves.
    if (released) editor.dragging.reset();
}

void slide_preview(SlideEditor& editor, const SlidesTabFacts& facts, float width, SlideshowRequests& requests) {
    auto& slides = editor.working;
    SlideshowPreviewInputs in;
    in.canvas_w = facts.canvas_w;
    in.canvas_h = facts.canvas_h;
    in.available_h = ImGui::GetContentRegionAvail().y;
    in.slides = slides.slides.size();
    in.current = preview_slide(slides, editor.position);
    // An empty slide show has no current slide, so the index is tested before it is used.
    if (in.current && facts.picture) in.picture = facts.picture(slides.slides[*in.current].path);
    in.elapsed = editor.position;
    in.pass_secs = pass_secs(slides);
    ImGui::BeginChild("##slides_preview", ImVec2(width, 0), false);
    slideshow_preview(in, editor.position, requests);
    ImGui::EndChild();
}

}  // namespace

void slides_tab_panel(SlideEditor& editor, const SlidesTabFacts& facts, SlidesTabAsk& ask) {
    ImGui::PushID("slides_tab");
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
    // About half the tab, held between 200 and 560: a tab 1000 wide gives 520, one 300 wide gives
    // 200. In a tab narrower than 200 the list takes the tab's width, and the preview keeps at
    // least 80.
    const float area_w = std::clamp(tab_w * 0.52f, 200.0f, 560.0f);
    const float area_h = std::max(ImGui::GetContentRegionAvail().y, 120.0f);
    ImGui::BeginChild("##slides_list", ImVec2(std::min(area_w, tab_w), area_h), false);
    slide_list(editor, facts, ImGui::GetContentRegionAvail().x, requests);
    ImGui::EndChild();
    ImGui::SameLine();
    slide_preview(editor, facts, std::max(tab_w - area_w - ImGui::GetStyle().ItemSpacing.x, 80.0f), requests);
    // The transport's steps go to the start of a slide, in the pass.
    if (requests.go_to && *requests.go_to < editor.working.slides.size())
        editor.position = start_of_slide(editor.working, *requests.go_to);
    // Copied after every widget has drawn, so a request from the list or preview is included.
    ask.done = requests.done;
    ask.apply = requests.apply;
    ask.cancel = requests.cancel;
    ask.actions.move = requests.move;
    ask.actions.remove = requests.remove;
    ask.actions.select = requests.select;
    ImGui::PopID();
}

}  // namespace app::ui
