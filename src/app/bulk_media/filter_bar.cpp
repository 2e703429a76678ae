// The filter bar: one section per facet, each value with a tick box and the number of files
// that ticking it too would list.
#include "app/bulk_media/bulk_window.h"

#include "app/ui/widgets.h"
#include "app/ui/media_table.h"
#include "media/shape_class.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

namespace bulk_media_window {

namespace {

// Draws the column of filters and writes changes straight into w.filter, while the values on offer
// and their counts are read from w.facets. filter_bar opens a scrolling child and
// filter_bar_contents fills it section by section. A facet row holds no state: it is told whether
// it is ticked, answers a new state or nothing, and the caller then adds the value to the matching
// filter list or takes it out. Nothing here recounts the facets, so the numbers stay as they were
// for the rest of the pass. Rows, radios and the check box also answer to app::ui::recorded_press
// and report themselves through record_item.
void bulk_section_heading(const std::string& title) {
    ImGui::Dummy(ImVec2(0, 8));
    std::string capitals;
    // Only a to z are changed; other bytes, such as those of accented UTF-8 letters, pass through
    // as they are.
    for (char c : title) capitals += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    app::ui::text(capitals, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled), fonts::TextStyle::Small);
    ImGui::Dummy(ImVec2(0, 2));
}

// The count at the right end of a row: decimal, weak.
void bulk_count_label(std::uint64_t count) {
    const std::string text = fmt::format("{}", count);
    const float width = ImGui::CalcTextSize(text.c_str()).x;
    // Right-aligned: with the content's right edge at 190 and a text 14 wide, the count starts at
    // 176. The max keeps a wide count from starting left of the cursor.
    ImGui::SameLine(std::max(ImGui::GetWindowContentRegionMax().x - width, ImGui::GetCursorPosX()));
    ImGui::TextDisabled("%s", text.c_str());
}

// One facet row: a tick box and its label (a click on the label ticks too), the count on the
// right; answers the new state when it changed.
std::optional<bool> bulk_facet_row(const std::string& id, const std::string& label, std::uint64_t count, bool ticked) {
    // The widgets below are named "##tick" and "##label" in each row, so this id is what tells
    // rows apart. It must be unique in the whole bar, which is why callers put "shape ", "purpose
    // " or "folder " in front of values that could share a text.
    ImGui::PushID(id.c_str());
    bool now = ticked;
    // Leaves 26 points at the right, where the count goes: a row 200 wide gives 174 to the box and
    // label.
    const float w = std::max(0.0f, ImGui::GetContentRegionAvail().x - 26);
    ImGui::BeginGroup();
    ImGui::Checkbox("##tick", &now);
    ImGui::SameLine(0, 4);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // What is left of w after the box and its gap: if those take 27 of 174 points, the label gets
    // 147.
    const float label_width = std::max(0.0f, w - (ImGui::GetCursorPosX() - ImGui::GetWindowContentRegionMin().x));
    // A value that would list nothing is greyed but can still be ticked; a ticked one keeps the
    // normal colour even at a count of 0.
    const ImVec4 colour = !ticked && count == 0 ? ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled) : ImGui::GetStyleColorVec4(ImGuiCol_Text);
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    const float text_y = at.y + ImGui::GetStyle().FramePadding.y;
    // This only paints, in the pushed text colour, and takes no room in the layout. The invisible
    // button after it provides the space and the click.
    ImGui::RenderTextEllipsis(ImGui::GetWindowDrawList(), ImVec2(at.x, text_y), ImVec2(at.x + label_width, text_y + ImGui::GetFontSize()),
                              at.x + label_width, at.x + label_width, label.c_str(), nullptr, nullptr);
    ImGui::PopStyleColor();
    // ImGui does not accept an invisible button of zero width, hence the minimum of 1.
    if (ImGui::InvisibleButton("##label", ImVec2(std::max(1.0f, label_width), ImGui::GetFrameHeight()))) now = !now;
    ImGui::EndGroup();
    // Set from the old state instead of flipping now, so a click and a recorded press in one frame
    // do not cancel each other out.
    if (app::ui::recorded_press("facet:" + label)) now = !ticked;
    app::ui::record_item({"facet", label, true, "", fmt::format("{}", count), ticked});
    bulk_count_label(count);
    ImGui::PopID();
    if (now == ticked) return std::nullopt;
    return now;
}

// Appends without looking for a duplicate, so changed must come from a row whose ticked state was
// read from this same list. An empty changed leaves the list alone.
template <class T>
void follow_tick(std::vector<T>& list, const T& value, std::optional<bool> changed) {
    if (!changed) return;
    if (*changed) list.push_back(value);
    else std::erase(list, value);
}

// The calls for one group share bound and write the choice into it at once, so a later row in the
// same pass already sees it. Without a count the row shows no number.
void sound_choice_radio(const std::string& label, SoundChoice value, SoundChoice& bound, std::optional<std::uint64_t> count) {
    if (ImGui::RadioButton(label.c_str(), bound == value) || app::ui::recorded_press("sound:" + label)) bound = value;
    app::ui::record_item({"radio", label, true, "", count ? fmt::format("{}", *count) : "", bound == value});
    if (count) bulk_count_label(*count);
}

void filter_bar_contents(BulkMediaWindow& w) {
    auto& f = w.filter;
    const auto& facets = w.facets;
    // Tightens the rows for the whole bar. It is popped on the last line of this function, so a
    // return added in between would have to pop it too.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 2));
    bulk_section_heading("Kind");
    // The loops walk w.facets and edit w.filter, so a tick never changes the list being walked.
    for (const auto& [kind, count] : facets.kinds) {
        const bool ticked = std::find(f.kinds.begin(), f.kinds.end(), kind) != f.kinds.end();
        const std::string label = fmt::format("{} {}", kind_emoji(kind), media::kind_label(kind));
        follow_tick(f.kinds, kind, bulk_facet_row(label, label, count, ticked));
    }
    if (!facets.shapes.empty()) {
        bulk_section_heading("Shape");
        for (const auto& [shape, count] : facets.shapes) {
            const bool ticked = std::find(f.shapes.begin(), f.shapes.end(), shape) != f.shapes.end();
            // The id and the stored value use the plain shape; the longer banner text is for
            // display.
            follow_tick(f.shapes, shape, bulk_facet_row("shape " + shape, shape == "Banner" ? "Banner (very wide)" : shape, count, ticked));
        }
    }
    if (!facets.resolutions.empty()) {
        bulk_section_heading("Resolution");
        for (std::size_t i = 0; i < facets.resolutions.size(); ++i) {
            const auto& r = facets.resolutions[i];
            const std::pair size{r.width, r.height};
            const bool ticked = std::find(f.resolutions.begin(), f.resolutions.end(), size) != f.resolutions.end();
            // Until all are asked for, the first eight are shown plus those ticked further down,
            // so an active filter can still be taken off here. With 12 sizes and index 10 ticked,
            // nine rows appear; this is why the loop continues and does not break.
            if (!w.show_all_resolutions && i >= 8 && !ticked) continue;
            const char* name = resolution_name(r.width, r.height);
            const std::string label = name ? fmt::format("{}×{} {}", r.width, r.height, name) : fmt::format("{}×{}", r.width, r.height);
            follow_tick(f.resolutions, size, bulk_facet_row(label, label, r.count, ticked));
        }
        // With eight sizes or fewer the cut above hides nothing, so the link would have no effect.
        if (facets.resolutions.size() >= 9) {
            const std::string link = w.show_all_resolutions ? std::string("Show few") : fmt::format("Show all {}", facets.resolutions.size());
            if (app::ui::selectable(link, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive))) w.show_all_resolutions = !w.show_all_resolutions;
        }
    }
    bulk_section_heading("Sound");
    sound_choice_radio("Any", SoundChoice::Any, f.sound, std::nullopt);
    sound_choice_radio("Has sound", SoundChoice::HasSound, f.sound, facets.with_sound);
    sound_choice_radio("Silent", SoundChoice::Silent, f.sound, facets.silent);
    if (!facets.purposes.empty()) {
        bulk_section_heading("Purpose");
        for (const auto& [purpose, count] : facets.purposes) {
            const bool ticked = std::find(f.purposes.begin(), f.purposes.end(), purpose) != f.purposes.end();
            if (auto changed = bulk_facet_row("purpose " + purpose, purpose, count, ticked)) {
                if (*changed) f.purposes.push_back(purpose);
                else remove_text(f.purposes, purpose);
            }
        }
    }
    bulk_section_heading("This show");
    {
        bool not_in = f.not_in_show;
        // The box edits a copy and the filter's flag is flipped once, whether the click, the
        // recorded press or both came in this frame.
        if (ImGui::Checkbox("Not in it yet", &not_in) || app::ui::recorded_press("Not in it yet")) f.not_in_show = !f.not_in_show;
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("Leaves out files this show's Media Library already has (same name and size).");
        app::ui::record_item({"checkbox", "Not in it yet", true, "Leaves out files this show's Media Library already has (same name and size).",
                              fmt::format("{}", facets.not_in_show), f.not_in_show});
        bulk_count_label(facets.not_in_show);
    }
    // A lone entry with an empty name means the files all sit at the top, where a folder filter
    // would narrow nothing. A lone named folder is still shown.
    if (facets.folders.size() >= 2 || (facets.folders.size() == 1 && !facets.folders[0].first.empty())) {
        bulk_section_heading("Folder");
        for (const auto& [folder, count] : facets.folders) {
            const bool ticked = std::find(f.folders.begin(), f.folders.end(), folder) != f.folders.end();
            // The slash and the wording for the top are display only; the filter keeps the bare
            // folder name, which is empty for the top.
            const std::string label = folder.empty() ? std::string("Top of the folder") : folder + "/";
            if (auto changed = bulk_facet_row("folder " + folder, label, count, ticked)) {
                if (*changed) f.folders.push_back(folder);
                else remove_text(f.folders, folder);
            }
        }
    }
    ImGui::Dummy(ImVec2(0, 6));
    app::ui::text("Shows/", ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled), fonts::TextStyle::Small,
                  "Your saved shows are kept in this folder too, beside the media. They are not listed here.");
    ImGui::SameLine();
    // Only queued here; show hands the queued actions to its caller at the end of the frame.
    if (app::ui::button("Open##shows_folder")) w.actions.push_back(bulk_action::OpenShowsFolder{});
    ImGui::PopStyleVar();
}

}  // namespace

void filter_bar(BulkMediaWindow& w) {
    // Pushed before BeginChild, because the child takes its scroll bar width from the style when
    // it begins.
    ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, 6);
    // EndChild must follow whatever BeginChild answers; only the contents are skipped when it is
    // false.
    if (ImGui::BeginChild("bulk_filter_bar", ImVec2(0, 0), false)) filter_bar_contents(w);
    ImGui::EndChild();
    ImGui::PopStyleVar();
}

}  // namespace bulk_media_window
