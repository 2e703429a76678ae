/*
 * Draws the controls above the Library's files and writes each choice straight into the LibraryTab
 * it is given. The filter popup and the chips row edit the same fields: what is set in the menu
 * shows up as a chip, and pressing the chip takes it out again. Both rows go by the tab's count of
 * active filters, one for its button label, the other to decide whether to draw at all.
 */
#include "app/library/library_filter_row.h"

#include "app/library/filter_chips.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cctype>

namespace library_table {

namespace {

constexpr const char* popup_id = "library_filter_popup";

// A label that reads like a button in the recorder and toggles its value when clicked.
bool choice(const std::string& label, bool selected, const char* hover = nullptr) {
    return app::ui::selectable(label, std::nullopt, selected, hover);
}

void heading(const char* text) {
    std::string upper(text);
    // The lambda takes an unsigned char because std::toupper is undefined for negative values,
    // which a plain char can hold in UTF-8 text.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    app::ui::weak_text(upper);
}

void filter_menu(LibraryTab& tab, std::optional<media::MediaKind> kind_restriction) {
    // With a kind restriction the section is left out, but tab.kinds keeps whatever it held.
    if (!kind_restriction && !tab.kind_counts.empty()) {
        heading("Kind");
        app::ui::media_kind_chips(tab.kind_counts, tab.kinds);
    }
    if (!tab.shape_counts.empty()) {
        heading("Shape");
        app::ui::filter_toggle_list(tab.shape_counts, tab.shapes);
    }
    heading("Fit for this show");
    // ImGui hides what follows ## but counts it in the id, which keeps this "Any" apart from the
    // one under Sound.
    const std::pair<const char*, FitFilter> fits[] = {
        {"Any##fit", FitFilter::Any}, {"✓ Fills##fit", FitFilter::Fills}, {"⚠ Bars##fit", FitFilter::Bars}};
    for (std::size_t i = 0; i < std::size(fits); ++i) {
        if (i) ImGui::SameLine();
        if (choice(fits[i].first, tab.fit == fits[i].second)) tab.fit = fits[i].second;
    }
    heading("Sound");
    const std::pair<const char*, SoundFilter> sounds[] = {
        {"Any##sound", SoundFilter::Any}, {"Has sound", SoundFilter::HasSound}, {"Silent", SoundFilter::Silent}};
    for (std::size_t i = 0; i < std::size(sounds); ++i) {
        if (i) ImGui::SameLine();
        if (choice(sounds[i].first, tab.sound == sounds[i].second)) tab.sound = sounds[i].second;
    }
    app::ui::separator(6);
    // Resets the four filters only; the search text and the view mode stay.
    if (app::ui::button("Clear##filters")) {
        tab.kinds.clear();
        tab.shapes.clear();
        tab.fit = FitFilter::Any;
        tab.sound = SoundFilter::Any;
    }
}

}  // namespace

const char* kind_name(media::MediaKind kind) { return app::ui::media_kind_chip_name(kind); }

void search_row(LibraryTab& tab, std::optional<media::MediaKind> kind_restriction) {
    // Keeps space for the controls to the right, 24 more when the clear button shows. In a row 300
    // wide the field gets 168 when empty and 144 with text; at 150 with text the result is -6, so
    // the minimum of 60 applies.
    const float room = ImGui::GetContentRegionAvail().x - (tab.search.empty() ? 132.0f : 156.0f);
    app::ui::text_field("Search", tab.search, std::max(60.0f, room), "🔍 Search…");
    if (!tab.search.empty()) {
        ImGui::SameLine();
        if (app::ui::button("✕##search", true, "Clear the search")) tab.search.clear();
    }
    ImGui::SameLine();
    const std::size_t active = tab.active_filters();
    const std::string label = active == 0 ? std::string("Filter ▾") : fmt::format("Filter ▾ {}", active);
    const bool open = ImGui::IsPopupOpen(popup_id);
    const float button_width = ImGui::CalcTextSize(label.c_str()).x;
    // Taken before the button is drawn, while the cursor still stands at its top left corner;
    // afterwards it would have moved on.
    const ImVec2 below(ImGui::GetCursorScreenPos().x, ImGui::GetCursorScreenPos().y + ImGui::GetFrameHeight());
    if (choice(label + "##filter", active != 0)) {
        if (open) ImGui::CloseCurrentPopup();
        else ImGui::OpenPopup(popup_id);
    }
    // Applied only as the popup appears, so it stays put while choices in it change the button's
    // label.
    ImGui::SetNextWindowPos(below, ImGuiCond_Appearing);
    ImGui::SetNextWindowSizeConstraints(ImVec2(std::max(230.0f, button_width), 0), ImVec2(FLT_MAX, FLT_MAX));
    if (ImGui::BeginPopup(popup_id)) {
        filter_menu(tab, kind_restriction);
        ImGui::EndPopup();
    }
    ImGui::SameLine();
    if (choice("☰", tab.view_mode == ViewMode::List, "List")) tab.view_mode = ViewMode::List;
    ImGui::SameLine();
    if (choice("▦", tab.view_mode == ViewMode::Tiles, "Tiles")) tab.view_mode = ViewMode::Tiles;
}

void chips_row(LibraryTab& tab) {
    if (tab.active_filters() == 0) return;
    // Copies: a chip removed now leaves the rest of this frame's row as it was.
    const auto kinds = tab.kinds;
    const auto shapes = tab.shapes;
    bool first = true;
    // All four groups share `first`, so the chips run on in one line whichever group comes first.
    // The visible name is part of the ImGui id, so two shapes with the same suffix remain separate
    // buttons.
    auto chip = [&](const std::string& name, const std::string& id) {
        if (!first) ImGui::SameLine();
        first = false;
        return app::ui::button(fmt::format("{} ✕##chip_{}", name, id));
    };
    for (auto kind : kinds)
        if (chip(kind_name(kind), "kind")) std::erase(tab.kinds, kind);
    for (const auto& shape : shapes)
        if (chip(shape, "shape")) std::erase(tab.shapes, shape);
    // chip() draws as well as answers, so the test for Any has to come first. With Any ruled out,
    // whatever isn't Fills is labelled Bars.
    if (tab.fit != FitFilter::Any && chip(tab.fit == FitFilter::Fills ? "✓ Fills" : "⚠ Bars", "fit")) tab.fit = FitFilter::Any;
    if (tab.sound != SoundFilter::Any && chip(tab.sound == SoundFilter::HasSound ? "Has sound" : "Silent", "sound"))
        tab.sound = SoundFilter::Any;
}

}  // namespace library_table
