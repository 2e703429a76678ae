/*
 * Draws the pop-up that makes a new layout group and passes its answers to the desk. Each frame,
 * new_group_popup_frame reads the pop-up's state, works out which groups can be copied, which rows
 * are on offer and which row shows as picked, then has new_group_popup draw them. The drawing
 * function changes nothing in the desk: it edits the caller's copy of the source and returns the
 * other presses. The frame function then stores a changed source before it acts on make, close or
 * a row press, in that order of precedence.
 */
#include "app/build/new_group_popup.h"
#include "app/ui/modal_dialog.h"

#include "app/build/rows_header_requests.h"
#include "app/build/rows_list.h"
#include "app/build/rows_list_rules.h"
#include "show_records/live/guest_layouts.h"
#include "app/ui/layout_diagram.h"
#include "app/ui/shared_widgets.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

using namespace app::ui;

namespace {

// The group's row tag above its tile, the tile as drawn in the rows at the copy list's size.
bool copy_card(const BuildDesk& build, const LayoutGroupAirStates& air, const LayoutGroup& group, bool chosen) {
    // The group turns tag and tile into one ImGui item, so the wrapping code can read the whole
    // card's rectangle as the last item.
    ImGui::BeginGroup();
    const auto tag = build.model().layer_tag(group.layer);
    weak_text(tag ? fmt::format("COPY · {}", *tag) : std::string("COPY"), fonts::TextStyle::Small);
    const bool picked = layout_group_tile(build, air, group, ImVec2(150, 105), chosen);
    ImGui::EndGroup();
    return picked;
}

bool empty_card(bool chosen) {
    ImGui::BeginGroup();
    weak_text("EMPTY", fonts::TextStyle::Small);
    // Inset by 3 within the copy tiles' 150 × 105, with its top on theirs.
    ImGui::SetCursorPos(ImVec2(ImGui::GetCursorPosX() + 3, ImGui::GetCursorPosY() + 3));
    const char* hover = "A new group of this layout, every part empty";
    // 144 × 99 plus the inset of 3 on every side comes to 150 × 105.
    const bool clicked = add_tile_button("##new_group_empty", chosen, 144, 99);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover);
    // The card is recorded under its label, and a recorded press of "EMPTY" counts like a mouse
    // click on the tile.
    record_item({"card", "EMPTY", true, hover, {}, chosen});
    ImGui::EndGroup();
    return clicked || recorded_press("EMPTY");
}

}  // namespace

// The layout index must lie inside the guest layout list, as it is used unchecked;
// new_group_popup_frame tests it first. The source is both input and output, while target only
// marks a row.
NewGroupAnswer new_group_popup(ImVec2 screen_min, ImVec2 screen_max, std::size_t layout_index, const BuildDesk& build,
                               const std::vector<ShotId>& copies, const std::vector<std::size_t>& rows,
                               std::optional<std::size_t> target, NewGroupSource& source) {
    NewGroupAnswer answer;
    const auto& layout = guest_layouts()[layout_index];
    const auto& model = build.model();
    // Worked out once per frame and shared by all copy cards.
    const auto air = layout_group_air_states(model, build.desk().groups());
    // Everything behind the pop-up dimmed; a click beside it closes it.
    const float widest = std::max(200.0f, screen_max.x - screen_min.x - 80);
    const ModalPlace place{ImVec2((screen_min.x + screen_max.x) / 2, (screen_min.y + screen_max.y) / 2), 0, widest};
    begin_modal("New layout group###new_group_popup", nullptr,
                ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                    ImGuiWindowFlags_NoMove,
                place);
    // This assignment sets the flag's starting value, so it precedes the click test and the ✕
    // button, which can only raise it.
    answer.closed = modal_key_pressed(ImGuiKey_Escape);
    // The click that picked the layout is not a click beside the pop-up.
    if (!ImGui::IsWindowAppearing() && ImGui::IsMouseClicked(ImGuiMouseButton_Left) &&
        !ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem | ImGuiHoveredFlags_ChildWindows))
        answer.closed = true;
    // The position is taken before Dummy moves the cursor on. Painting into the draw list reserves
    // no space, so Dummy holds the 48 × 27 area, the same 16:9 shape as the 1920 × 1080 passed
    // below.
    const ImVec2 diagram = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(48, 27));
    paint_box_diagram(ImGui::GetWindowDrawList(), diagram, ImVec2(diagram.x + 48, diagram.y + 27),
                      layout_diagram(layout, model.guest_layout().pip_orientation, 1920, 1080), false);
    ImGui::SameLine();
    text(fmt::format("New {}", layout.name), std::nullopt, fonts::TextStyle::Heading);
    ImGui::SameLine(0, 24);
    if (button("✕##new_group_close", true, "Close (Esc)")) answer.closed = true;
    ImGui::Dummy(ImVec2(0, 12));

    // The cards sit side by side and wrap onto further lines only where the pop-up could grow no
    // wider: it sizes itself to what it holds, so its width so far is no limit.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(16, 12));
    // With the window at x 40, widest 1840 and padding 8, the edge is 1872. A 150 wide card then
    // joins the line if the previous card ends at 1706 or less, since 1706 + 16 + 150 = 1872.
    const float right_edge = ImGui::GetWindowPos().x + widest - ImGui::GetStyle().WindowPadding.x;
    bool first = true;
    auto next_card = [&](float width) {
        // The last item is the previous card's group. Before the first card it is the spacer,
        // which the card must not be placed beside, hence the flag.
        if (!first && ImGui::GetItemRectMax().x + 16 + width <= right_edge) ImGui::SameLine();
        first = false;
    };
    for (const auto& id : copies) {
        const auto* group = model.group_by_id(id);
        // An id whose group is not found is skipped before next_card, so it leaves no gap and does
        // not use up the first place.
        if (!group) continue;
        next_card(150);
        // Decided before the press is taken, so a card pressed now is not drawn as chosen in this
        // same frame.
        const bool chosen = source.kind == NewGroupSource::Kind::Copy && source.copy == id;
        if (copy_card(build, air, *group, chosen)) source = NewGroupSource::of_copy(id);
    }
    next_card(150);
    if (empty_card(source.kind == NewGroupSource::Kind::Empty)) source = NewGroupSource::empty();
    ImGui::PopStyleVar();
    ImGui::Dummy(ImVec2(0, 12));

    weak_text("ROW", fonts::TextStyle::Small);
    if (rows.empty()) {
        ImGui::SameLine();
        text("A new row");
    }
    for (auto r : rows) {
        ImGui::SameLine();
        // A row without a tag shows its number counted from 1, so index 0 reads "1".
        const auto label = model.layer_tag(r).value_or(std::to_string(r + 1));
        const std::string name(model.layers[r].name_text());
        // The index after ## keeps the ids apart when two rows show the same label. An empty
        // target equals no row, so none is marked.
        if (selectable(fmt::format("{}##new_group_row{}", label, r), std::nullopt, target == r,
                       name.empty() ? nullptr : name.c_str()))
            answer.row_clicked = r;
    }
    ImGui::SameLine(0, 32);
    const bool can_make = source.kind != NewGroupSource::Kind::None;
    // Disabled until a source is picked; with no source the tooltip says what is needed.
    if (button("Make group", can_make, can_make ? nullptr : "Pick a copy or Empty first")) answer.make = true;
    end_modal();
    return answer;
}

void new_group_popup_frame(BuildDesk& build) {
    const auto& popup = build.state().new_group;
    if (!popup) return;
    // Closes the pop-up when its layout index is outside the list, before anything below indexes
    // with it.
    if (popup->layout >= guest_layouts().size()) {
        build.close_new_group_popup();
        return;
    }
    const auto& model = build.model();
    const auto copies = groups_to_copy(model, popup->layout);
    const auto rows = rows_for_new_group(model);
    // The row shown as picked: the one asked for, else the copied group's, else the first.
    std::optional<std::size_t> target;
    // A requested row counts only while it is still among those on offer; otherwise the choice
    // falls through to the next rule.
    if (popup->row && std::find(rows.begin(), rows.end(), *popup->row) != rows.end()) {
        target = popup->row;
    } else if (popup->source.kind == NewGroupSource::Kind::Copy) {
        if (const auto* group = model.group_by_id(popup->source.copy)) target = group->layer;
    }
    // With no rows on offer and no row from a copied group, target stays empty, and that is what
    // the desk receives.
    if (!target && !rows.empty()) target = rows.front();

    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImVec2 screen_max(viewport->Pos.x + viewport->Size.x, viewport->Pos.y + viewport->Size.y);
    // The pop-up works on a copy, so the desk is told only when the choice really differs.
    auto source = popup->source;
    const auto answer = new_group_popup(viewport->Pos, screen_max, popup->layout, build, copies, rows, target, source);
    if (!(source == popup->source)) build.pick_new_group_source(source);
    if (answer.make) {
        // Closing returns the stored choice, which is why a source picked this frame was passed on
        // first. The target is a separate copy and outlives the state. A row pressed in the same
        // frame takes precedence over it.
        const auto chosen = *build.close_new_group_popup();
        build.make_group_from_popup(chosen, answer.row_clicked ? answer.row_clicked : target);
    } else if (answer.closed) {
        build.close_new_group_popup();
    } else if (answer.row_clicked) {
        build.pick_new_group_row(*answer.row_clicked);
    }
}

}  // namespace app
