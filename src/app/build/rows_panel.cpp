/*
 * Draws the Build rows panel and its two small windows with Dear ImGui, anew for each frame.
 * rows_panel goes from top to bottom: the header (left out under cue building), the chip bar, the
 * view strip, then the scrolling list. What the header asks is carried out before the rows are
 * drawn, and the chip bar and view strip act on the desk themselves, so the list's inputs are
 * gathered after all three. The list's own requests wait until the last widget is closed. The
 * rename and chooser windows show while the desk's state says they are open, and end by closing
 * that state and passing the choice to the desk.
 */
#include "app/build/rows_panel.h"

#include "app/build/group_chooser.h"
#include "app/build/rows_header_requests.h"
#include "app/build/rows_list.h"
#include "app/build/rows_list_rules.h"
#include "app/build/saved_layouts.h"
#include "app/build/unseen_items.h"
#include "show_records/live/guest_layouts.h"
#include "app/ui/layout_diagram.h"
#include "app/ui/painted.h"
#include "app/ui/shared_widgets.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace app::ui {

namespace {

// Both the size drawn and the size handed to UnseenRun for a chip that is passed over. The two
// must agree, or the bar's contents would shift as chips come into view.
const ImVec2 chip_size{34, 22};

// One chip at the cursor; answers (clicked, right-clicked).
std::pair<bool, bool> row_chip(const RowChip& chip) {
    // Taken before the button, which moves the cursor on; the fill, text and dots are all placed
    // from this corner.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // The buttons share one label, so the row number is what tells their ImGui ids apart.
    ImGui::PushID(static_cast<int>(chip.row));
    const bool pressed = ImGui::InvisibleButton("##row_chip", chip_size);
    // Noted at its own button: the item before it is the chip before, or the "All" choice.
    record_drawn_item({"chip", chip.tag, true, recorder() ? chip_hover(chip) : std::string(), "", chip.selected});
    const bool clicked = pressed || recorded_press(chip.tag);
    ImGui::PopID();
    // This and the hover test below read ImGui's last item, so no other widget may come between
    // them and the button.
    const bool right = right_clicked(chip.tag);
    const bool hovered = ImGui::IsItemHovered();
    auto* draw = ImGui::GetWindowDrawList();
    const ImVec2 end(at.x + chip_size.x, at.y + chip_size.y);
    const auto& colours = ImGui::GetStyle().Colors;
    const ImVec4 fill = chip.selected ? colours[ImGuiCol_Header] : hovered ? colours[ImGuiCol_FrameBgHovered] : colours[ImGuiCol_FrameBg];
    draw->AddRectFilled(at, end, ImGui::GetColorU32(fill), 4);
    draw->AddRect(at, end, IM_COL32(100, 100, 100, 255), 4);
    const ImVec2 text = ImGui::CalcTextSize(chip.tag.c_str());
    // Centred: a tag 14 points wide starts (34 - 14) / 2 = 10 points in. One wider than the chip
    // gives a negative offset and sticks out equally on both sides.
    draw->AddText(ImVec2(at.x + (chip_size.x - text.x) / 2, at.y + (chip_size.y - text.y) / 2),
                  ImGui::GetColorU32(ImGuiCol_Text), chip.tag.c_str());
    const ImVec2 dot(end.x - 5, at.y + 5);
    if (chip.in_preview) draw->AddCircleFilled(dot, 3, IM_COL32(110, 200, 110, 255));
    // The Program dot takes the corner when it is alone and moves 8 points down when the Preview
    // dot is there. With both, their centres lie 5 and 13 points below the chip's top, so two dots
    // of radius 3 don't touch.
    if (chip.on_air) draw->AddCircleFilled(ImVec2(dot.x, dot.y + (chip.in_preview ? 8 : 0)), 3, IM_COL32(235, 90, 90, 255));
    if (hovered) ImGui::SetTooltip("%s", chip_hover(chip).c_str());
    return {clicked, right};
}

// The chips' facts for the rows panel as it is drawn now.
RowChipFacts row_chip_facts(const BuildDesk& build) {
    RowChipFacts facts;
    facts.build_mode = build.hooks().mode() == AppMode::Build;
    // A floating Build panel counts as the Build tab being shown, whichever side tab is selected.
    facts.build_tab = build.hooks().side_tab() == SideTab::Build || build.state().build_floats;
    facts.show_all_layers = build.state().show_all_layers;
    return facts;
}

// The bar of row chips: "All", one chip per row in play with its Preview and Program dots,
// "Rows", and the "Show all layers" switch; its clicks are carried out on Build's state.
void rows_in_play_bar(BuildDesk& build) {
    const auto& model = build.model();
    const auto& open = build.state().open_rows;
    const auto facts = row_chip_facts(build);
    const auto all_selected = row_chips_enabled(open, facts).second;
    ImGui::PushID("rows_in_play_bar");
    bool leave_build_tab = false;
    if (selectable("All##row_chips", std::nullopt, all_selected, "Every row in play (Hide ▾, in Build, chooses them)"))
        leave_build_tab = build.click_all_rows(facts);
    // Chip clicks are kept until the loop is over, so that the chips of one frame are all drawn
    // from the same state.
    std::optional<std::size_t> clicked, hidden;
    const bool pass_unseen = may_pass_unseen_items(false);
    UnseenRun unseen(ImGui::GetStyle().ItemSpacing.x, false);
    const auto rows = chip_rows(model, facts);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto row = rows[i];
        // No SameLine while a run of passed chips is open: the run takes its place on the line
        // once, as a whole. When close() answers that it ended a run, the chip after it needs a
        // SameLine of its own.
        if (unseen.empty()) ImGui::SameLine();
        if (pass_unseen && unseen.pass(chip_size)) {
            // The bar is one line: past its right edge, the chips left are passed in one step.
            if (unseen.past_right_edge()) {
                // Chip i was already passed by the call above, so it isn't counted again: with 10
                // chips and i = 6, the 3 chips 7 to 9 are left.
                unseen.pass_many(rows.size() - i - 1, chip_size);
                break;
            }
            continue;
        }
        if (unseen.close()) ImGui::SameLine();
        const auto [left, right] = row_chip(chip_of_row(model, build.desk().groups(), open, facts, row));
        if (left) clicked = row;
        if (right) hidden = row;
    }
    // Ends a run that reaches the last chip, so that "Rows" comes after its space. The answer
    // isn't needed, as SameLine follows in either case.
    unseen.close();
    ImGui::SameLine();
    text("Rows");
    ImGui::SameLine(0, 16);
    // The checkbox works on a local copy, and the desk is told only when the copy differs from its
    // state, not on each frame.
    bool all_layers = build.state().show_all_layers;
    checkbox("Show all layers", all_layers, "The layers this row stands for, as ordinary rows too");
    if (all_layers != build.state().show_all_layers) build.show_all_layers(all_layers);
    // The call stands before the ||, so it runs even when "All" has already set the flag; the
    // other way round, short-circuiting would drop the chip's click.
    if (clicked) leave_build_tab = build.click_row_chip(facts, *clicked) || leave_build_tab;
    if (hidden) build.hide_row_chip(*hidden);
    if (leave_build_tab && !build.state().build_floats) build.leave_build_tab();
    ImGui::PopID();
}

// The layouts used lately, the show's own one selected; another one clicked is applied.
void recent_layouts_strip(BuildDesk& build) {
    const auto& model = build.model();
    const auto layouts = guest_layouts();
    std::optional<std::size_t> clicked;
    bool first = true;
    for (const auto index : model.guest_layout().recent) {
        // Remembered indexes can lie past the end of the layouts; they are skipped before
        // layouts[index] is read.
        if (index >= layouts.size()) continue;
        ImGui::SameLine();
        // The separator goes before the first layout that is really drawn, so a list that is empty
        // or holds only skipped indexes leaves no stray line.
        if (std::exchange(first, false)) {
            ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
            ImGui::SameLine(0, 6);
        }
        const auto& name = layouts[index].name;
        const bool current = model.guest_layout().current == index;
        const bool picked =
            ImGui::Selectable(fmt::format("{}##recent_layout", name).c_str(), current, 0, ImGui::CalcTextSize(name.c_str()));
        record_drawn_item({"choice", name, true, "", {}, current});
        if ((picked || recorded_press(fmt::format("{}##recent_layout", name))) && !current)
            clicked = index;
    }
    // Applied after the loop, because the loop reads the model's guest layout at each step to find
    // the current one.
    if (clicked) build.apply_guest_layout(*clicked);
}

void view_strip(BuildDesk& build) {
    const auto& model = build.model();
    std::vector<std::string> names;
    for (const auto& layer : model.layers)
        if (layer.group) names.push_back(*layer.group);
    std::sort(names.begin(), names.end());
    // unique removes only neighbouring duplicates, hence the sort first: rows tagged G2, G1, G2
    // give the choices G1, G2.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    // With no tagged row the whole strip is left out, the recent layouts included, since they are
    // drawn on this same line.
    if (names.empty()) return;
    const auto& filter = build.state().rows_filter;
    text("View:");
    ImGui::SameLine();
    if (ImGui::Selectable("All##rows_view", !filter.has_value(), 0, ImGui::CalcTextSize("All")) || recorded_press("All"))
        build.show_all_rows();
    for (const auto& name : names) {
        ImGui::SameLine();
        const bool picked =
            ImGui::Selectable(fmt::format("{}##rows_view", name).c_str(), filter == name, 0, ImGui::CalcTextSize(name.c_str()));
        record_drawn_item({"choice", name, true, "", {}, filter == name});
        if (picked || recorded_press(name))
            build.filter_rows(name);
    }
    recent_layouts_strip(build);
    ImGui::Dummy(ImVec2(0, 4));
}

}  // namespace

RowsHeaderRequests rows_panel(BuildDesk& build, const RowsPanelInputs& inputs) {
    // One object serves both stages: the header fills it for carry_out_strip, then the list adds
    // to it for carry_out at the end.
    RowsPanelRequests requests;
    RowsHeaderRequests header;
    ImGui::PushID("rows_panel");
    ImGui::PushItemWidth(ImGui::GetContentRegionAvail().x);
    if (!inputs.cue_building) {
        bool layout_row_hidden = build.state().layout_row_hidden;
        rows_header(build, inputs.header, layout_row_hidden, header, requests);
        if (layout_row_hidden != build.state().layout_row_hidden) build.hide_layout_row(layout_row_hidden);
        // The header's own requests are carried out at once, before the rows are drawn.
        build.carry_out_strip(requests);
        build.carry_out_header(header);
        separator(6);
    }
    rows_in_play_bar(build);
    view_strip(build);
    // BeginChild reads a height of 0 or less as a rule for filling the remaining space, so the
    // floor of 64 also keeps a nearly full window from changing its meaning. With 20 points left
    // the list is still 64 high and runs past the bottom.
    ImGui::BeginChild("##rows_scroll", ImVec2(0, std::max(64.0f, ImGui::GetContentRegionAvail().y)));
    RowsListInputs list;
    list.cue_building = inputs.cue_building;
    list.first_cue = inputs.first_cue;
    list.cue_has_picture = inputs.cue_has_picture;
    list.cue_card = inputs.cue_card;
    list.cue_before_group = inputs.cue_before_group;
    list.portrait_background = inputs.portrait_background;
    list.tall_monitor_open = inputs.tall_monitor_open;
    list.stacked = build.desk().stacked_picture_shots();
    // Worked out again instead of reusing the bar's facts, since the bar's "Show all layers"
    // switch may have changed them in this frame.
    list.chips = row_chip_facts(build);
    list.no_browser_source = inputs.no_browser_source;
    rows_list(build, list, requests);
    ImGui::EndChild();
    ImGui::PopItemWidth();
    ImGui::PopID();
    build.note_pointer_released(ImGui::IsMouseReleased(ImGuiMouseButton_Left));
    // Runs after the child window, item width and id are all closed, when no row is being drawn
    // from the state it changes.
    build.carry_out(requests);
    return header;
}

void rename_group_window(BuildDesk& build) {
    const auto& rename = build.state().group_rename;
    if (!rename) return;
    bool ok = false;
    note_window("Rename layout shot");
    ImGui::SetNextWindowSize(ImVec2(320, 0), ImGuiCond_Appearing);
    if (ImGui::Begin("Rename layout shot##group_rename", nullptr,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings)) {
        // The field edits a copy, and each change is written back to the desk, which holds the
        // half-typed name from one frame to the next.
        auto name = rename->second;
        text_field("Name", name, 220, "Layout name");
        if (name != rename->second) build.type_group_rename(name);
        // The field also loses focus on a click elsewhere, so the Enter key is tested too. The
        // test reads the last item and must stay ahead of the OK button.
        const bool enter = ImGui::IsItemDeactivated() && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter));
        ImGui::SameLine();
        ok = button("OK") || enter;
    }
    ImGui::End();
    if (!ok) return;
    // The dereference relies on the early return at the top: a rename is open here. rename_group
    // trims the text and ignores a blank one, so OK on an empty field closes the window and leaves
    // the group's name alone.
    const auto [id, typed] = *build.close_group_rename();
    build.rename_group(id, typed);
}

void group_chooser_window(BuildDesk& build) {
    // A copy, not a reference: the branches below close the chooser first and then still use
    // chooser.row.
    const auto chooser = build.state().group_chooser;
    if (!chooser.open) return;
    const auto& model = build.model();
    bool open = true;
    // A plain row with a tag is the one a shot is added to; any other row only takes a group.
    const auto tag = plain_row_tag(model, chooser.row);
    // A lone shot is offered only for a row that plain_row_tag accepts; the same flag guards the
    // answer below, so the offer and the action can't differ.
    const bool adds_a_shot = chooser.lone_shot && tag;
    const std::string title = tag ? fmt::format("Add to {}", *tag) : std::string("Choose a layout");
    ImGui::SetNextWindowSize(ImVec2(440, 0), ImGuiCond_Appearing);
    note_window(title);
    // One id whatever the title, so the window keeps its place.
    if (ImGui::Begin((title + "###group_chooser").c_str(), &open, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings)) {
        const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
        // The anchor is given as left, top, right, bottom: a window at (100, 50) of size 440 by
        // 300 is noted as (100, 50, 540, 350).
        build.hooks().note_anchor("group_chooser", {at.x, at.y, at.x + size.x, at.y + size.y}, false);
        const auto choice = group_chooser(
            {model.guest_layout().pip_orientation, layout_group_counts(model), model.guest_layout().current, adds_a_shot});
        if (choice.layout) {
            // With groups of it to copy, the same way as a pick in the header's picker, with the
            // row it was opened for; with none, the layout is applied and its group made at once.
            build.close_group_chooser();
            // An index past the layouts closes the chooser and does nothing more; the test also
            // guards the counts lookup below.
            if (*choice.layout < guest_layouts().size()) {
                const auto counts = layout_group_counts(model);
                if (counts[*choice.layout] == 0) {
                    build.make_picked_layout_group(*choice.layout, chooser.row);
                } else {
                    build.pick_layout(*choice.layout, chooser.row);
                }
            }
        } else if (choice.more_options) {
            build.close_group_chooser();
            build.open_apply_layout();
        } else if (choice.shot && adds_a_shot) {
            build.close_group_chooser();
            build.add_sound_or_badge_slot(chooser.row);
        } else if (choice.empty_group) {
            // The chooser's own row when it is a plain one, else the first empty plain row, else a new one.
            build.close_group_chooser();
            if (tag)
                build.make_empty_group(chooser.row);
            else
                build.make_empty_group_on_free_row();
        }
    }
    ImGui::End();
    // ImGui clears the flag when the window's close button is clicked, which ends the choice
    // without changing any row.
    if (!open) build.close_group_chooser();
}

}  // namespace app::ui

