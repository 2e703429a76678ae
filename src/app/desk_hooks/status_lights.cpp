/*
 * Draws check rows through ImGui with a light, a title and a detail, and boils such rows down to
 * counts and one log line. Drawing takes its wording from row_texts and its tally from
 * count_lights, while bar_counts makes a separate tally that also covers rows without a verdict. A
 * tally of that second kind is what start_screen_log_line puts into words. No state is kept here
 * between calls.
 */
#include "app/desk_hooks/status_lights.h"

#include "app/ui/painted.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

namespace {

ImVec4 rgba(int r, int g, int b) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

// The cases are positions in the CheckState variant: 1 is Ok, 2 Warning, 3 Failed, while Checking
// (0) and Neutral (4) share the grey default. Reordering the alternatives would shift colours and
// icons here without a build error.
ImVec4 light_colour(const app::CheckState& state) {
    switch (state.index()) {
    case 1: return rgba(90, 200, 90);
    case 2: return rgba(230, 160, 40);
    case 3: return rgba(220, 80, 80);
    default: return rgba(150, 150, 150);
    }
}

// The painted icon of a light: the check mark, the warning sign, the cross, or the ring for rows
// that are not judged.
app::IconKind light_icon(const app::CheckState& state) {
    switch (state.index()) {
    case 1: return app::IconKind::Check;
    case 2: return app::IconKind::Warning;
    case 3: return app::IconKind::Cross;
    default: return app::IconKind::Ring;
    }
}

}  // namespace

namespace app {

LightCounts status_light_row(const std::vector<StatusCheck>& rows, bool ok_head_with_tip,
                             const std::function<void(const StatusCheck&)>& after_row) {
    const ImVec4 muted = rgba(166, 173, 200);
    for (const auto& row : rows) {
        const ImVec4 colour = light_colour(row.state);
        const app::RowTexts texts = app::row_texts(row.state, ok_head_with_tip);
        // A test reads a row as its title, the text shown beside or under it, and its tooltip.
        app::ui::record_item({"text", row.title, true, texts.tooltip.value_or(""),
                              texts.note ? *texts.note : texts.head ? *texts.head : texts.own_line.value_or("")});
        // The group makes icon, title and inline text one item, so the hover test after EndGroup
        // covers them all. That test has to come before the wrapped line is drawn, which would
        // otherwise be the last item.
        ImGui::BeginGroup();
        app::paint_icon(light_icon(row.state), colour, 15);
        ImGui::SameLine(0, 3);
        ImGui::TextUnformatted(row.title.c_str());
        if (texts.note) {
            ImGui::SameLine();
            ImGui::PushStyleColor(ImGuiCol_Text, muted);
            ImGui::TextUnformatted(texts.note->c_str());
            ImGui::PopStyleColor();
        } else if (texts.head) {
            ImGui::SameLine();
            ImGui::PushStyleColor(ImGuiCol_Text, colour);
            ImGui::TextUnformatted(texts.head->c_str());
            ImGui::PopStyleColor();
        }
        ImGui::EndGroup();
        if (texts.tooltip && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", texts.tooltip->c_str());
        if (texts.own_line) {
            ImGui::Indent(18);
            ImGui::PushStyleColor(ImGuiCol_Text, muted);
            ImGui::TextWrapped("%s", texts.own_line->c_str());
            ImGui::PopStyleColor();
            ImGui::Unindent(18);
        }
        if (after_row) after_row(row);
    }
    return app::count_lights(rows);
}

// Ok rows raise only the total, so their number is rows minus failed, warnings and not_checked.
CheckCounts bar_counts(const std::vector<StatusCheck>& checks) {
    CheckCounts counts;
    for (const auto& row : checks) {
        ++counts.rows;
        if (std::holds_alternative<check_state::Failed>(row.state)) ++counts.failed;
        else if (std::holds_alternative<check_state::Warning>(row.state)) ++counts.warnings;
        else if (std::holds_alternative<check_state::Checking>(row.state) ||
                 std::holds_alternative<check_state::Neutral>(row.state))
            ++counts.not_checked;
    }
    return counts;
}

// The worst level wins: 2 failed and 3 warnings read "2 to fix", with the warnings left out.
// Without either the machine reads "ok", even while rows are still being checked.
std::string start_screen_log_line(std::size_t shows, const CheckCounts& counts) {
    const std::string machine = counts.failed > 0     ? fmt::format("{} to fix", counts.failed)
                                : counts.warnings > 0 ? fmt::format("{} warning{}", counts.warnings, counts.warnings == 1 ? "" : "s")
                                                      : std::string("ok");
    return fmt::format("start screen — {} show{}, machine: {}", shows, shows == 1 ? "" : "s", machine);
}

}  // namespace app
