// The list pane: the active filters as chips and the show's frame size, the file list (an empty
// state, the table or the tiles) and the copy bar that sends the ticked files to the show.
#include "app/bulk_media/bulk_window.h"

#include "app/ui/widgets.h"
#include "bulk_media/bulk_texts.h"
#include "library/path_keys.h"
#include "media/picture_aspect.h"
#include "media/shape_class.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace bulk_media_window {

namespace {

struct Chip {
    std::string label;
    // Gets the filter as an argument and captures its own copy of the value, so a chip stays valid
    // after the filter lists it was built from have changed.
    std::function<void(BulkFilter&)> remove;
};

// Gives one chip per chosen value: two kinds and Silent make three. The search text gets none, and
// neither does a sound choice of Any.
std::vector<Chip> bulk_chips_of(const BulkFilter& f) {
    std::vector<Chip> chips;
    for (auto kind : f.kinds) chips.push_back({std::string(media::kind_label(kind)), [kind](BulkFilter& g) { std::erase(g.kinds, kind); }});
    for (const auto& shape : f.shapes) chips.push_back({shape, [shape](BulkFilter& g) { remove_text(g.shapes, shape); }});
    for (const auto& size : f.resolutions)
        chips.push_back({fmt::format("{}×{}", size.first, size.second), [size](BulkFilter& g) { std::erase(g.resolutions, size); }});
    if (f.sound != SoundChoice::Any)
        chips.push_back({f.sound == SoundChoice::HasSound ? "Has sound" : "Silent", [](BulkFilter& g) { g.sound = SoundChoice::Any; }});
    for (const auto& purpose : f.purposes) chips.push_back({purpose, [purpose](BulkFilter& g) { remove_text(g.purposes, purpose); }});
    for (const auto& folder : f.folders)
        chips.push_back({folder.empty() ? std::string("Top of the folder") : folder + "/", [folder](BulkFilter& g) { remove_text(g.folders, folder); }});
    if (f.not_in_show) chips.push_back({"Not in this show yet", [](BulkFilter& g) { g.not_in_show = false; }});
    return chips;
}

// "1920×1080 · 16:9", or only the size when its shape has no name.
std::string canvas_aspect_text(float width, float height) {
    // Rounded to whole pixels first, so 1919.9996 is both printed and looked up as 1920.
    const auto w = static_cast<std::uint32_t>(std::lround(width)), h = static_cast<std::uint32_t>(std::lround(height));
    const auto name = media::picture_aspect_name(w, h);
    if (!name || *name == "non-standard") return fmt::format("{}×{}", w, h);
    return fmt::format("{}×{} · {}", w, h, *name);
}

// Wraps onto the next line when the item of this width would not fit.
void wrap_chip_before(float width) {
    // In screen coordinates, to match GetItemRectMax below.
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    // If the last item ends at 300 with a spacing of 8, a chip 90 wide reaches 398 and stays on
    // the line when right is 400. Without SameLine, ImGui starts a new line by itself. An item
    // must have been drawn before this call.
    if (ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x + width < right) ImGui::SameLine();
}

void centred_weak_note(const char* text) {
    ImGui::Dummy(ImVec2(0, 20));
    const float width = ImGui::CalcTextSize(text).x;
    // In an area 600 wide, a text of 200 starts at 200. A text wider than the area gives a
    // negative start, and the max falls back to the cursor.
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), (ImGui::GetContentRegionAvail().x - width) / 2));
    app::ui::weak_text(text);
}

}  // namespace

void filter_chips(BulkMediaWindow& w, BulkHost& host) {
    app::ui::weak_text(fmt::format("{} of {} files", w.visible.size(), w.entries.size()));
    // Built once before drawing, so removing a filter in the loop does not disturb it; the chip
    // goes in the next frame.
    const auto chips = bulk_chips_of(w.filter);
    for (std::size_t i = 0; i < chips.size(); ++i) {
        // The index keeps the ids apart when two chips read the same, such as a shape and a
        // purpose with one name. The width below is measured without the part after ##.
        const std::string label = fmt::format("{} ✕##chip{}", chips[i].label, i);
        wrap_chip_before(ImGui::CalcTextSize(label.c_str(), nullptr, true).x + ImGui::GetStyle().FramePadding.x * 2);
        if (app::ui::button(label, true, "Take this filter off")) chips[i].remove(w.filter);
    }
    if (chips.size() >= 2) {
        ImGui::SameLine();
        if (app::ui::selectable("Clear all", ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive))) {
            // Resetting the filter would wipe the search too, so it is carried across; it has its
            // own field and clear button in the toolbar.
            std::string search = std::move(w.filter.search);
            w.filter = {};
            w.filter.search = std::move(search);
        }
    }
    if (const auto canvas = host.canvas_size()) {
        const std::string note = fmt::format("This show: {}", canvas_aspect_text(canvas->first, canvas->second));
        const float width = ImGui::CalcTextSize(note.c_str()).x;
        ImGui::SameLine(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - width));
        app::ui::text(note, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled), fonts::TextStyle::Small,
                      "What this show renders. Properties says whether a file fills it. Change it in Preflight ▸ Video.");
    }
}

// Called after the rows are drawn, so ticks and selection do not change halfway through a list.
// The results are emptied at the end, so a second call would do nothing.
void apply_row_results(BulkMediaWindow& w, RowResults& results) {
    if (results.tick) {
        if (results.tick->second) w.ticked.insert(results.tick->first.string());
        else w.ticked.erase(results.tick->first.string());
    }
    if (results.select) w.select(*results.select);
    results = {};
}

void list_area(float height, BulkMediaWindow& w, BulkHost& host) {
    // Tested before visible, since a folder without entries has nothing visible either and would
    // wrongly blame the filters.
    if (w.entries.empty()) {
        centred_weak_note("Nothing here yet. Drop files anywhere to add them.");
        return;
    }
    if (w.visible.empty()) {
        centred_weak_note("No file matches these filters.");
        return;
    }
    // Looked up once and passed down, so all rows of the frame use the same year.
    const int year = current_local_year();
    if (w.view == BulkView::List) file_table(height, w, host, year);
    else tile_grid(height, w, host, year);
}

void copy_bar(BulkMediaWindow& w, BulkHost& host) {
    // Taken before the ticks can be cleared below, so the bar keeps its layout for the rest of
    // this frame. Ticked files are counted without a look at w.visible.
    const std::size_t n = w.ticked.size();
    const std::string label = fmt::format("⬇ Copy {} to this show's Media Library", n);
    if (app::ui::button(label, n > 0,
                        n > 0 ? "Copies the files, so the show keeps its media even if this folder's drive goes away."
                              : "Tick files in the list to copy several at once.")) {
        // The paths are copied out before the set is cleared, and the action then owns them.
        std::vector<std::string> paths(w.ticked.begin(), w.ticked.end());
        w.ticked.clear();
        // The copy order comes from the paths' components and not from the order of ticking.
        std::sort(paths.begin(), paths.end(),
                  [](const std::string& a, const std::string& b) { return library::components(a) < library::components(b); });
        w.actions.push_back(bulk_action::CopyToShow{std::move(paths)});
    }
    if (n > 0) {
        ImGui::SameLine();
        if (app::ui::button("Clear ticks")) w.ticked.clear();
    }
    if (const auto notice = host.notice()) {
        ImGui::SameLine();
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const float room = ImGui::GetContentRegionAvail().x;
        paint_cell_text(ImGui::GetWindowDrawList(), *notice, fonts::style_size(fonts::TextStyle::Small),
                        ImGui::GetColorU32(ImGuiCol_TextDisabled), ImVec2(at.x, at.y + ImGui::GetStyle().FramePadding.y), room);
        // The notice is only painted, so this reserves its space in the layout, at least 1 wide
        // even when no room is left.
        ImGui::Dummy(ImVec2(std::max(1.0f, room), ImGui::GetFrameHeight()));
        app::ui::record_drawn_item({"text", *notice, true, "", "", false});
    }
}

void list_pane(BulkMediaWindow& w, BulkHost& host) {
    filter_chips(w, host);
    ImGui::Dummy(ImVec2(0, 2));
    // Room below for the separator and the copy bar: 34 points at the window's own text size.
    const float bar = std::max(34.0f, 6 + ImGui::GetFrameHeight() + ImGui::GetStyle().ItemSpacing.y * 3);
    // The list keeps at least 80 points in a low window, even if the copy bar is then pushed down.
    const float height = std::max(80.0f, ImGui::GetContentRegionAvail().y - bar);
    // Scrolling is off because the view inside scrolls by itself; tile_grid, for one, opens its
    // own scrolling child.
    if (ImGui::BeginChild("bulk_list_area", ImVec2(0, height), false, ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse))
        list_area(height, w, host);
    ImGui::EndChild();
    app::ui::separator(6);
    copy_bar(w, host);
}

}  // namespace bulk_media_window
