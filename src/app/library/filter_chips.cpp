/*
 * Draws rows of selectable chips and edits the caller's selection vector in place. Both public
 * rows run through one template and differ in how a value becomes its label. The selection is the
 * only state, so a click is already in it when the next chip is drawn.
 */
#include "app/library/filter_chips.h"

#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace app::ui {

namespace {

template <class T>
void toggle(std::vector<T>& list, const T& value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
    else std::erase(list, value);
}

// Chips wrapped onto as many lines as the width needs.
void wrap_after(const std::string& next_label, bool first) {
    if (first) return;
    const float next = ImGui::CalcTextSize(next_label.c_str()).x + ImGui::GetStyle().ItemSpacing.x;
    // Measured from the chip drawn last, so this must run before the next one is drawn. With that
    // chip ending at 180, a label 50 wide and spacing 8, right is 238; if the content ends at 230,
    // SameLine is skipped and the chip starts a new line.
    const float right = ImGui::GetItemRectMax().x + next;
    if (right < ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x) ImGui::SameLine();
}

template <class T, class Name>
void toggle_chips(const std::vector<std::pair<T, std::size_t>>& counts, std::vector<T>& chosen, Name name) {
    bool first = true;
    for (const auto& [value, count] : counts) {
        const std::string label = fmt::format("{} {}", name(value), count);
        wrap_after(label, first);
        first = false;
        const bool on = std::find(chosen.begin(), chosen.end(), value) != chosen.end();
        if (selectable(label, std::nullopt, on)) toggle(chosen, value);
    }
}

}  // namespace

const char* media_kind_chip_name(media::MediaKind kind) {
    switch (kind) {
        case media::MediaKind::Video: return "Video";
        case media::MediaKind::Audio: return "Audio";
        case media::MediaKind::Picture: return "Picture";
        case media::MediaKind::Text: return "Text";
    }
    return "";
}

void media_kind_chips(const std::vector<std::pair<media::MediaKind, std::size_t>>& counts,
                      std::vector<media::MediaKind>& chosen) {
    toggle_chips(counts, chosen, media_kind_chip_name);
}

void filter_toggle_list(const std::vector<std::pair<std::string, std::size_t>>& choices,
                        std::vector<std::string>& selection) {
    // The spelled-out return type keeps this a reference into `choices`; without it the lambda
    // would copy each name.
    toggle_chips(choices, selection, [](const std::string& name) -> const std::string& { return name; });
}

}  // namespace app::ui
