/*
 * Draws the chip that sums up the open show's checks, the framed rows under it and the button that
 * asks for sound levelling. OnboardingDesk gathers the show's rows and, with OBS connected, the
 * machine's issues, and hands both to preshow_checks_section. That section words the chip from the
 * two lists together, draws the rows and returns what was clicked. Nothing is kept here between
 * calls: whether the box is open comes in as an argument, and a click goes back in the result for
 * the caller to act on.
 */
#include "app/onboarding/preshow_checks_box.h"
#include "app/onboarding/onboarding_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/desk_hooks/status_lights.h"
#include "app/desk_hooks/status_checks.h"
#include "app/ui/framed_box.h"
#include "app/ui/widgets.h"
#include "ui/colors.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace app {

namespace {

bool is_issue(const StatusCheck& row) {
    return std::holds_alternative<check_state::Warning>(row.state) || std::holds_alternative<check_state::Failed>(row.state);
}

// One framed row that senses clicks as a whole: the icon, a gap of 3 and the text.
bool checks_chip(const ChipFace& face) {
    const ImVec4 colour = colors::rgb(face.color);
    constexpr float icon = 15, gap = 3, side_margin = 10, top_margin = 6;
    const ImVec2 text_size = ImGui::CalcTextSize(face.text.c_str());
    const float inner_height = std::max(icon, text_size.y);
    // A text of 100 by 13 gives 10+15+3+100+10 = 138 wide and 6+15+6 = 27 high; a text taller than
    // the icon sets the height instead.
    const ImVec2 size(side_margin + icon + gap + text_size.x + side_margin, top_margin + inner_height + top_margin);
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    bool clicked = ImGui::InvisibleButton("##preshow_checks_chip", size);
    ui::record_drawn_item({"button", face.text, true, face.hover});
    // Read straight after the button, because ImGui answers for the last item and the icon and
    // text below are further items.
    const bool hovered = ImGui::IsItemHovered();
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 bottom_right(top_left.x + size.x, top_left.y + size.y);
    list->AddRectFilled(top_left, bottom_right, ImGui::GetColorU32(colors::rgb(face.color, 26 / 255.0f)), 4);
    list->AddRect(top_left, bottom_right, ImGui::GetColorU32(colors::rgb(face.color, 90 / 255.0f)), 4, 0, 1.0f);
    ImGui::SetCursorScreenPos(ImVec2(top_left.x + side_margin, top_left.y + top_margin + (inner_height - icon) / 2));
    paint_icon(face.icon, colour, icon);
    ImGui::SetCursorScreenPos(
        ImVec2(top_left.x + side_margin + icon + gap, top_left.y + top_margin + (inner_height - text_size.y) / 2));
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    ImGui::TextUnformatted(face.text.c_str());
    ImGui::PopStyleColor();
    // The cursor was moved about to paint, so the chip's full size is claimed again from its
    // corner; what follows then starts below the chip, not below its text.
    ImGui::SetCursorScreenPos(top_left);
    ImGui::Dummy(size);
    if (hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        ImGui::SetTooltip("%s", face.hover);
    }
    return clicked || ui::recorded_press(face.text);
}

}  // namespace

ChipFace preshow_chip_face(std::size_t issues, std::size_t problems, std::size_t passed) {
    auto plural = [](std::size_t n) { return n == 1 ? "" : "s"; };
    // Things to fix are the failed checks, as the Start card counts them; warnings aren't among them.
    if (problems > 0) return {fmt::format("{} thing{} to fix", problems, plural(problems)), 0xdc5050, IconKind::Cross, ""};
    // Reached only with no failed check. From preshow_verdict, `issues` includes the failures, so
    // 2 problems among 5 issues read "2 things to fix", not 5.
    if (issues > 0) return {fmt::format("{} warning{}", issues, plural(issues)), 0xe6a028, IconKind::Warning, ""};
    return {fmt::format("This show is ready — {} checks passed", passed), 0x5ac85a, IconKind::Check, ""};
}

ChipFace preshow_verdict(const std::vector<StatusCheck>& show_rows, const std::vector<StatusCheck>& machine_issues) {
    const auto show_counts = count_lights(show_rows);
    const auto machine_counts = count_lights(machine_issues);
    // Both lists pass through the same filter, so a passed machine row would add nothing here. One
    // show warning and one failed machine row give 2 issues and 1 problem: "1 thing to fix".
    const std::size_t issues = issue_rows(show_rows).size() + issue_rows(machine_issues).size();
    const auto problems = static_cast<std::size_t>(show_counts.failed + machine_counts.failed);
    return preshow_chip_face(issues, problems, static_cast<std::size_t>(show_counts.passed));
}

std::vector<StatusCheck> issue_rows(const std::vector<StatusCheck>& rows) {
    std::vector<StatusCheck> issues;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(issues), is_issue);
    return issues;
}

PreshowChecksAsked preshow_checks_section(const std::vector<StatusCheck>& rows,
                                          const std::vector<StatusCheck>& machine_issues, bool expanded) {
    PreshowChecksAsked asked;
    const auto issues = issue_rows(rows);
    ChipFace face = preshow_verdict(rows, machine_issues);
    face.hover = expanded ? "Click to collapse"
                          : "Click to see what was checked: this show's own checks, and the machine's that need "
                            "seeing to (all of the machine's are in the header light and on the Start screen).";
    asked.flip_expanded = checks_chip(face);

    // Opening the box adds only the show's other rows; the machine's issues are listed either way.
    // A click on the chip changes this once the caller passes the new `expanded`.
    const auto& listed = expanded ? rows : issues;
    if (!listed.empty() || !machine_issues.empty()) {
        ImGui::Dummy(ImVec2(0, 4));
        ui::standard_box([&] {
            if (!listed.empty()) {
                ui::text("THIS SHOW", colors::rgb(0xa6adc8), fonts::TextStyle::Small);
                app::status_light_row(listed, false, nullptr);
            }
            if (!machine_issues.empty()) {
                ui::text("THIS MACHINE", colors::rgb(0xa6adc8), fonts::TextStyle::Small);
                app::status_light_row(machine_issues, false, nullptr);
            }
        });
    }
    // Searched in the issues, not in the listed rows, so the button is there with the box open or
    // closed. The row is found by its exact title, which must stay the same where the row is made.
    const bool unlevelled =
        std::any_of(issues.begin(), issues.end(), [](const StatusCheck& row) { return row.title == "Sound levels"; });
    if (unlevelled && ui::button("🎚 Level the show's sound…")) asked.level_sound = true;
    return asked;
}

PreshowChecksAsked OnboardingDesk::draw_preshow_checks(bool expanded) {
    // The machine's issues as the header light counts them: only while OBS is connected.
    const auto machine_issues =
        context_.obs_control().is_connected() ? issue_rows(quick_status_checks()) : std::vector<StatusCheck>{};
    return preshow_checks_section(preshow_checks(), machine_issues, expanded);
}

}  // namespace app
