/*
 * Draws the guests as an ImGui table and hands back at most one action a frame; it changes no
 * guest itself, the caller carries the action out. The table lays out the columns and calls a
 * helper for the usage, action and menu cells, each of which draws its cell and returns what was
 * clicked there. The first cell to answer wins, and a click on the row itself counts only when no
 * cell answered. Half-typed names outlive the frame in a static map without a lock, so the drawing
 * belongs on one thread.
 */
#include "app/guests/guests_table.h"

#include "app/ui/table_cells.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace guests_table {
namespace {

using Kind = GuestTableAction::Kind;

// Bytes to ImGui's 0 to 1 range, fully opaque: 255 becomes 1 and 51 becomes 0.2.
ImVec4 rgb(unsigned char r, unsigned char g, unsigned char b) { return {r / 255.f, g / 255.f, b / 255.f, 1.f}; }

void hover_text(const char* text) {
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", text);
}

// A picture in use outranks a place promised by the link, and a dash stands for neither. Only the
// usage badge can be clicked.
std::optional<GuestTableAction> usage_cell(const GuestRow& row) {
    if (row.usage) {
        // The badge gets 0, 1 or 2 whatever the row holds: a state of 5 is drawn as 2, and -1 as 0
        // instead of wrapping round to 255.
        const auto state = static_cast<std::uint8_t>(std::clamp(row.usage->state, 0, 2));
        if (app::ui::usage_badge_body({state, usage_short_text(*row.usage), usage_text(*row.usage), true}))
            return GuestTableAction{Kind::OpenUse, row.stream_id, {}};
        return std::nullopt;
    }
    if (row.place) {
        app::ui::text("→ " + *row.place);
        const auto hover = fmt::format(
            "Their link puts them in {}, in every cue that has it, when they join: no Admit, no button", *row.place);
        hover_text(hover.c_str());
        return std::nullopt;
    }
    app::ui::text("—");
    return std::nullopt;
}

// A waiting guest gets Admit, one in the room but outside the lineup gets → Live, and the rest an
// empty cell. A reason, when given, both disables the button and replaces its tooltip.
std::optional<GuestTableAction> action_cell(const GuestRow& row, const std::optional<std::string>& admit_unavailable,
                                            const std::optional<std::string>& live_unavailable) {
    if (row.status == GuestRowStatus::Waiting) {
        const auto& reason = admit_unavailable;
        if (app::ui::button("Admit", !reason,
                            reason ? reason->c_str() : "Into the show room, and into Live guests' next free place"))
            return GuestTableAction{Kind::Admit, row.stream_id, {}};
    } else if (row.status == GuestRowStatus::InRoom && !row.in_lineup) {
        const auto& reason = live_unavailable;
        if (app::ui::button("→ Live", !reason,
                            reason ? reason->c_str()
                                   : "Into Live guests' next free place: their picture, ready to put up"))
            return GuestTableAction{Kind::IntoLive, row.stream_id, {}};
    }
    return std::nullopt;
}

// The rename text lives in the toolkit's memory while the menu is open (ImGuiStorage holds no
// strings, so the texts are kept here, by the field's id).
std::map<ImGuiID, std::string>& rename_texts() {
    static std::map<ImGuiID, std::string> texts;
    return texts;
}

// Each row uses the same popup name and button labels; the row id pushed by the caller keeps one
// guest's menu apart from another's.
std::optional<GuestTableAction> menu_cell(const GuestRow& row) {
    std::optional<GuestTableAction> chosen;
    const char* tip = row.present() ? "Rename, Kick" : "Rename, their invite link and QR code, Remove";
    if (app::ui::button("⋯", true, tip)) ImGui::OpenPopup("guest_menu");
    if (!ImGui::BeginPopup("guest_menu")) return chosen;
    const ImGuiID id = ImGui::GetID(("guest_rename" + row.stream_id).c_str());
    auto& texts = rename_texts();
    // The label seeds the text only when there is no entry yet; later frames find the entry and
    // keep what was typed.
    auto [it, fresh] = texts.try_emplace(id, row.label);
    std::string& edited = it->second;
    // ImGui edits a plain char array, so the text is copied in and back out each frame. It holds
    // 255 bytes and the terminator; a longer label is cut there.
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%s", edited.c_str());
    ImGui::SetNextItemWidth(180);
    const bool entered = ImGui::InputTextWithHint("##rename", "Name", buffer, sizeof buffer,
                                                  ImGuiInputTextFlags_EnterReturnsTrue);
    edited = buffer;
    ImGui::SameLine();
    if (app::ui::button("Rename", true, "Their name here, on their tile and on their name band") || entered) {
        // When rename_choice gives no name, the menu closes without an action.
        if (auto name = rename_choice(row.label, edited)) chosen = GuestTableAction{Kind::Rename, row.stream_id, *name};
        // Has to follow the last use of the edited text, which refers into this entry. With the
        // entry gone, the next opening starts from the label again.
        texts.erase(id);
        ImGui::CloseCurrentPopup();
    }
    app::ui::separator(6);
    // Someone present can be kicked; someone absent can be invited again or taken off the list.
    if (row.present()) {
        if (app::ui::button(fmt::format("⛔ Kick {}: hang up and keep out", row.label), true,
                            "Hangs them up, takes them off the screen and the list, and hangs them up again if they "
                            "open their link again. Until Korvane closes or New Show."))
            chosen = GuestTableAction{Kind::Kick, row.stream_id, {}};
    } else {
        if (app::ui::button("✉ Invite link and QR code…", true,
                            "Their private link: copy it, email it, or show its QR code to scan"))
            chosen = GuestTableAction{Kind::InviteLink, row.stream_id, {}};
        if (app::ui::button("🗑 Remove from the list", true,
                            "Takes them off the Guests list. Invite them again to bring them back."))
            chosen = GuestTableAction{Kind::Remove, row.stream_id, {}};
    }
    // Rename has closed the menu above already; the other choices close it here.
    if (chosen && chosen->kind != Kind::Rename) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    return chosen;
}

}  // namespace

std::optional<GuestTableAction> show(const std::vector<GuestRow>& rows, const std::optional<std::string>& selected,
                                     const std::optional<std::string>& admit_unavailable,
                                     const std::optional<std::string>& live_unavailable) {
    std::optional<GuestTableAction> action;
    if (rows.empty()) return action;
    // The action column exists only when some row needs it. The count has to match the
    // TableSetupColumn calls below: five with it, four without.
    const bool with_action = has_action_column(rows);
    const int columns = with_action ? 5 : 4;
    // The selected row's colour: premultiplied (38, 50, 70, 71) as straight alpha.
    ImGui::PushStyleColor(ImGuiCol_Header, IM_COL32(136, 180, 251, 71));
    const float row_height = 24;
    // 20 for the header plus each row with its spacing: three rows at a spacing of 4 want 20 + 3 *
    // 28 = 104. Beyond the room left in the window the table scrolls, and the height stays at
    // least 1.
    const float wanted = 20 + rows.size() * (row_height + ImGui::GetStyle().ItemSpacing.y);
    const float height = std::min(wanted, std::max(ImGui::GetContentRegionAvail().y, 1.0f));
    const auto flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY | ImGuiTableFlags_NoSavedSettings |
                       ImGuiTableFlags_SizingFixedFit;
    if (ImGui::BeginTable("guests_table", columns, flags, {0, height})) {
        ImGui::TableSetupScrollFreeze(0, 1);
        ImGui::TableSetupColumn("Name", ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupColumn("Status", ImGuiTableColumnFlags_WidthFixed, 92);
        ImGui::TableSetupColumn("In use", ImGuiTableColumnFlags_WidthFixed, 58);
        if (with_action) ImGui::TableSetupColumn("", ImGuiTableColumnFlags_WidthFixed, 56);
        ImGui::TableSetupColumn("", ImGuiTableColumnFlags_WidthFixed, 30);
        ImGui::TableNextRow(ImGuiTableRowFlags_Headers, 20);
        for (int c = 0; c < columns; ++c) {
            ImGui::TableSetColumnIndex(c);
            ImGui::TableHeader(ImGui::TableGetColumnName(c));
        }
        ImGuiListClipper clipper;
        // The clipper works out the visible rows from one fixed height, so this has to stay in
        // step with the height the rows are drawn at, or scrolling would show the wrong ones.
        clipper.Begin(static_cast<int>(rows.size()), row_height + ImGui::GetStyle().ItemSpacing.y);
        while (clipper.Step()) {
            for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
                const auto& row = rows[static_cast<std::size_t>(i)];
                // The guest's id, not the row number, scopes the widgets, so an open menu stays
                // with its guest when the rows change order.
                ImGui::PushID(row.stream_id.c_str());
                ImGui::TableNextRow(ImGuiTableRowFlags_None, row_height);
                ImGui::TableSetColumnIndex(0);
                const bool is_selected = selected && *selected == row.stream_id;
                // The whole row is one selectable behind the cells; cells drawn over it win clicks.
                const ImVec2 cell = ImGui::GetCursorPos();
                const bool row_clicked = ImGui::Selectable("##row", is_selected,
                                                           ImGuiSelectableFlags_SpanAllColumns |
                                                               ImGuiSelectableFlags_AllowItemOverlap,
                                                           {0, row_height});
                // The selectable moved the cursor on; setting it back draws the label on top of
                // it, in the same cell.
                ImGui::SetCursorPos(cell);
                app::ui::text(row.label);
                ImGui::TableSetColumnIndex(1);
                const auto& look = status_look(row.status);
                app::ui::text(fmt::format("● {}", look.text), rgb(look.r, look.g, look.b),
                              fonts::TextStyle::Body, look.tooltip);
                ImGui::TableSetColumnIndex(2);
                if (auto asked = usage_cell(row); asked && !action) action = asked;
                int column = 3;
                // With the action column the menu lands in column 4, without it in column 3.
                if (with_action) {
                    ImGui::TableSetColumnIndex(column++);
                    if (auto asked = action_cell(row, admit_unavailable, live_unavailable); asked && !action)
                        action = asked;
                }
                ImGui::TableSetColumnIndex(column);
                if (auto asked = menu_cell(row); asked && !action) action = asked;
                // Comes after the cells, so a click on a button isn't also taken as selecting the
                // row.
                if (row_clicked && !action) action = GuestTableAction{Kind::Select, row.stream_id, {}};
                ImGui::PopID();
            }
        }
        ImGui::EndTable();
    }
    // Outside the branch, because the colour was pushed whether or not the table began.
    ImGui::PopStyleColor();
    return action;
}

}  // namespace guests_table
