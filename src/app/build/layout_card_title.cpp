// The layout card's title column: the title word and the name line (whose right-click resets or
// clears the pinned group while a cue is built), then, while a cue is built, the pinned group's
// "▦ Save as layout" and the show's 9:16 background colour; otherwise "▦ Save group" and its "⋯".
#include "app/build/rows_list.h"

#include "app/build/group_menu.h"
#include "app/build/saved_layouts.h"
#include "show_records/live/guest_layouts.h"
#include "app/ui/tall_parts_panel.h"
#include "app/ui/text_fit.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <utility>

namespace app::ui {

namespace {

// The title column, the layout name field and the elided name line share this width, so changing
// it moves all three together.
constexpr float title_width = 124;

// "▦ Save as layout", or its name editor while it is open for this group.
void save_as_layout_row(BuildDesk& build, const ShotId& group) {
    // The editor state pairs a group id with the typed name. An editor open for a different group
    // counts as closed here, so this group shows the plain button.
    const auto& editor = build.state().save_layout_editor;
    if (!editor || editor->first != group) {
        if (button("▦ Save as layout", true,
                   "These boxes as a layout of your own, for any show: each one's place, size, mask and name band, "
                   "and what it is for. Not what is in them. It appears in CHOOSE A LAYOUT › Mine."))
            build.open_save_layout_editor(group);
        return;
    }
    // A copy, because the field edits its text in place while the state is held by const
    // reference. A changed copy goes back through the desk.
    auto name = editor->second;
    text_field("Layout name", name, title_width, "Layout name");
    if (name != editor->second) build.type_save_layout_name(name);
    // ImGui answers this for the last submitted item, so it has to stay after the field and before
    // the Save button. A click elsewhere also deactivates the field, hence the test for Enter:
    // merely leaving the field does not save.
    const bool enter = ImGui::IsItemDeactivated() && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter));
    // A blank name disables the button and disarms Enter too, which then leaves the editor open.
    const bool usable = !blank_name(name);
    const bool save = button("✓ Save", usable, "Into CHOOSE A LAYOUT › Mine; one of the same name is replaced") ||
                      (enter && usable);
    ImGui::SameLine();
    const bool cancel = button("✖", true, "Not now");
    if (save) {
        // Closing hands back the group id and typed name, and the save works from those copies.
        // The editor reference points into the state being closed, so it is not read after this.
        const auto [id, typed] = *build.close_save_layout_editor();
        build.save_group_as_layout(id, typed);
    } else if (cancel) {
        build.close_save_layout_editor();
    }
}

// The two layout items of the name line's menu.
void layout_items(RowsPanelRequests& requests) {
    if (button("🔄 Reset layout", true, "This group's boxes back to its layout's own; its parts go to standby")) {
        // The press is only noted in requests; no group changes here. A plain button does not
        // close its popup, so that is done by hand.
        requests.group_action = group_action::ResetLayout{};
        ImGui::CloseCurrentPopup();
    }
    if (button("🗑 Clear layout", true, "Empties this group: its parts keep their places, with nothing in them")) {
        requests.group_action = group_action::ClearGroup{};
        ImGui::CloseCurrentPopup();
    }
}

// The name line: the name, after the row's tag outside cue building, else the show's guest
// layout; nothing with neither.
std::optional<std::string> name_line(const ShowModel& model, const std::optional<std::string>& name,
                                     const std::optional<std::string>& tag, bool cue_building) {
    if (name) {
        // With tag "L2" and name "Duo" this gives "L2 · Duo"; while a cue is built it gives just
        // "Duo".
        if (tag && !cue_building) return fmt::format("{} · {}", *tag, *name);
        return name;
    }
    // An index past the end of the layout list yields no name line instead of an out-of-range
    // read.
    if (model.guest_layout().current && *model.guest_layout().current < guest_layouts().size())
        return std::string(guest_layouts()[*model.guest_layout().current].name);
    return std::nullopt;
}

}  // namespace

void layout_card_title(BuildDesk& build, const LayoutCardTitle& title, RowsPanelRequests& requests) {
    const auto& model = build.model();
    const bool cue = title.card->in->cue_building;
    ImGui::BeginGroup();
    // A zero-height item as wide as the column keeps the group from shrinking when the texts below
    // are short.
    ImGui::Dummy(ImVec2(title_width, 0));
    std::string word = "Layout";
    // The first match wins: building a cue outranks a single shot, which outranks a selected row
    // other than 0, and a bare name comes last.
    if (cue) word = "PICTURE";
    else if (title.single_shot) word = "Shot";
    else if (model.selected_group_row(title.focused) != 0) word = "Group";
    else if (title.name) word = "Layout group";
    text(word, std::nullopt, fonts::TextStyle::Heading);

    if (const auto line = name_line(model, title.name, title.tag, cue)) {
        std::optional<std::string> hover;
        if (model.guest_layout().current && *model.guest_layout().current < guest_layouts().size())
            hover = fmt::format("Layout: {}. Right-click: Reset or Clear", guest_layouts()[*model.guest_layout().current].name);
        // The small font is pushed just for measuring, so the text is cut by the widths of the
        // font it is then drawn in.
        ImGui::PushFont(fonts::font(fonts::TextStyle::Small));
        const auto shown = elide_to_width(*line, title_width, measure_with(ImGui::GetFont()));
        ImGui::PopFont();
        text(shown, ImGui::GetStyle().Colors[ImGuiCol_TextDisabled], fonts::TextStyle::Small,
             hover ? hover->c_str() : nullptr);
        if (cue && model.pinned_group() && right_clicked(shown)) ImGui::OpenPopup("layout_items");
    }
    // Stands outside the name line's branch, so an open menu goes on being drawn even if the line
    // disappears. EndPopup may be called only when BeginPopup returned true.
    if (ImGui::BeginPopup("layout_items")) {
        layout_items(requests);
        ImGui::EndPopup();
    }

    if (cue) {
        const auto pinned = model.pinned_group();
        // A pinned id can name a group the model does not find, so it is looked up before the row
        // is offered.
        if (pinned && model.group_by_id(*pinned)) save_as_layout_row(build, *pinned);
        if (auto* background = title.card->in->portrait_background) {
            const auto canvas = model.obs().canvas_size();
            portrait_background_row(*background, title.card->in->tall_monitor_open, canvas.width, canvas.height);
        }
    } else if (!title.single_shot && title.name) {
        if (button("▦ Save group", true,
                   "Saves the selected layout group with the shots in its parts now. For another version, click + "
                   "on its layer and pick the layout: a new group starts empty."))
            requests.group_action = group_action::SaveGroup{};
        note_rows_anchor(build, "save_group");
        ImGui::SameLine(0, 4);
        if (button("⋯##group_more", true, "Add a guest, the PiP side, every layer, reset or clear")) {
            ImGui::OpenPopup("group_more_menu");
            // Places the menu's left edge under the button's: a button from (300, 80) to (320,
            // 100) opens it at (300, 100). The position applies to the next window begun, so no
            // other window may start between this and BeginPopup.
            ImGui::SetNextWindowPos(ImVec2(ImGui::GetItemRectMin().x, ImGui::GetItemRectMax().y));
        }
        if (ImGui::BeginPopup("group_more_menu")) {
            if (take_menu_choice(group_more_menu(build), requests)) ImGui::CloseCurrentPopup();
            ImGui::EndPopup();
        }
    }
    ImGui::EndGroup();
}

}  // namespace app::ui
