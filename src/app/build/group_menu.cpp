/*
 * Draws the entries of the group menus and reduces a press to one GroupMenuChoice, either a
 * GroupAction or the switch for showing all layers. The show is not changed while drawing: the
 * desk is read as const, take_menu_choice puts the choice into the rows panel's requests, and
 * BuildDesk::group_action is what carries out such an action. Both menus share
 * layout_menu_entries; the one for a given group adds renaming, templates and deleting.
 */
#include "app/build/group_menu.h"

#include "show_records/live/guest_layouts.h"
#include "app/show/group_staging.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

namespace app::ui {

namespace {

std::optional<GroupMenuChoice> template_entries(const BuildDesk& build, const LayoutGroup& group) {
    const auto* templates = build.layout_templates();
    // Holds places in the full template list, not in the filtered one, because the actions index
    // the full list: for presets A, B, A and a group of A it holds 0 and 2.
    std::vector<std::size_t> matching;
    if (templates)
        for (std::size_t i = 0; i < templates->size(); ++i)
            if ((*templates)[i].preset == group.preset) matching.push_back(i);
    const auto missing = fmt::format("No template for {} yet", group.preset);
    record_item({"menu", "Apply template", !matching.empty(), matching.empty() ? missing : ""});
    // BeginMenu returns false for a closed or a disabled menu, and EndMenu belongs only to a true
    // result. A disabled item reports no hover by default, hence the flag below.
    if (!ImGui::BeginMenu("Apply template", !matching.empty())) {
        if (matching.empty() && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
            ImGui::SetTooltip("%s", missing.c_str());
        return std::nullopt;
    }
    std::optional<GroupMenuChoice> chosen;
    for (auto i : matching) {
        // Names may repeat and the delete button's label always does, so the index keeps the ids
        // apart.
        ImGui::PushID(static_cast<int>(i));
        template_menu_entries((*templates)[i].name, group, i, chosen);
        ImGui::PopID();
    }
    ImGui::EndMenu();
    return chosen;
}

// The guest layout's entries: grow it by a guest, the PiP side, every layer as rows, and the
// pinned group's reset and clear.
template <typename Pick, typename Toggle>
void layout_menu_entries(const BuildDesk& build, Pick pick, Toggle toggle_all_layers) {
    const auto& model = build.model();
    const auto larger = model.guest_layout_for_count();
    const auto grow_hover = larger && *larger < guest_layouts().size()
                                ? fmt::format("Switches to \"{}\"", guest_layouts()[*larger].name)
                                : std::string("No larger layout in this family");
    // The action names no layout; group_action asks the model again when it carries it out.
    if (button("➕ Add guest", larger.has_value(), grow_hover.c_str())) pick(group_action::FitGuestLayout{});
    text("PiP side:");
    const auto side = model.guest_layout().pip_orientation;
    ImGui::SameLine();
    if (selectable("▶ Right##pip_side", std::nullopt, side == show::PipOrientation::Right))
        pick(group_action::SetPipSide{show::PipOrientation::Right});
    ImGui::SameLine();
    if (selectable("▲ Top##pip_side", std::nullopt, side == show::PipOrientation::Top))
        pick(group_action::SetPipSide{show::PipOrientation::Top});
    separator(6);
    // A copy for the check box to flip, as build is const; the press goes out as a toggle.
    bool all_layers = build.state().show_all_layers;
    if (checkbox("Show all layers", all_layers, "The layers this row stands for, as ordinary rows too")) toggle_all_layers();
    // Reset and clear work on the pinned group, whichever menu they are pressed in, so their
    // actions carry no id and need a pin.
    const bool pinned = model.pinned_group().has_value();
    if (button("🔄 Reset layout", pinned,
               pinned ? "This group's boxes back to its layout's own; its parts go to standby. Other groups and the "
                        "shots are untouched."
                      : "Click a group first."))
        pick(group_action::ResetLayout{});
    if (button("🗑 Clear layout", pinned,
               pinned ? "Empties this group: its parts keep their places, with nothing in them. Its content leaves the "
                        "show, except what another group uses. Files stay in the Media Library."
                      : "Click a group first."))
        pick(group_action::ClearGroup{});
}

}  // namespace

void template_menu_entries(const std::string& label, const LayoutGroup& group, std::size_t index,
                           std::optional<GroupMenuChoice>& chosen) {
    if (button(label, true, "This group's content in the template's boxes")) {
        chosen = GroupAction{group_action::ApplyTemplate{index, group.id}};
        // An ImGui button does not close its popup, so both presses here ask for it themselves.
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (button("🗑##delete_template", true, "Delete this template")) {
        chosen = GroupAction{group_action::DeleteTemplate{index}};
        ImGui::CloseCurrentPopup();
    }
}

bool take_menu_choice(const std::optional<GroupMenuChoice>& choice, RowsPanelRequests& requests) {
    // No choice leaves the requests as they were, and false tells the caller so.
    if (!choice) return false;
    if (std::holds_alternative<GroupMenuToggle>(*choice))
        requests.toggle_show_all_layers = true;
    else
        requests.group_action = std::get<GroupAction>(*choice);
    return true;
}

std::optional<GroupMenuChoice> group_more_menu(const BuildDesk& build) {
    std::optional<GroupMenuChoice> chosen;
    layout_menu_entries(
        build, [&](GroupAction action) { chosen = GroupMenuChoice{std::move(action)}; },
        [&] { chosen = GroupMenuChoice{GroupMenuToggle{}}; });
    return chosen;
}

std::optional<GroupMenuChoice> group_menu(const BuildDesk& build, const LayoutGroup& group) {
    const auto& model = build.model();
    std::optional<GroupMenuChoice> chosen;
    auto pick = [&](GroupAction action) { chosen = GroupMenuChoice{std::move(action)}; };
    if (button("Rename…")) pick(group_action::RenameGroup{group.id});
    separator(6);
    // Row groups and groups with no preset get only renaming and deleting; templates are matched
    // by preset, so an empty one has nothing to match.
    if (is_row_group(model, group) || group.preset.empty()) {
        if (button("🗑 Delete group")) pick(group_action::DeleteGroup{group.id});
        return chosen;
    }
    const auto keep = fmt::format(
        "Keeps this group's boxes, landscape and portrait, as \"{}\" on this machine, to use in any show. Not its content.",
        group.name);
    if (button("Save arrangement as template", true, keep.c_str())) pick(group_action::SaveAsTemplate{group.id});
    // Stored only when there is one, so an earlier press in this menu is not wiped out by an empty
    // answer.
    if (auto entry = template_entries(build, group)) chosen = entry;
    layout_menu_entries(build, pick, [&] { chosen = GroupMenuChoice{GroupMenuToggle{}}; });
    separator(6);
    if (button("🗑 Delete layout group")) pick(group_action::DeleteGroup{group.id});
    return chosen;
}

}  // namespace app::ui
