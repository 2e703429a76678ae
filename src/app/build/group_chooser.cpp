/*
 * Draws the layout pickers afresh each frame and hands back what was pressed in that frame.
 * group_chooser fills one choice, passing its layout field through three family sections;
 * guest_layout_tile answers for a single tile, and the index stored is the layout's place in
 * guest_layouts(). apply_layout_window differs in that it writes the side and the picked guests
 * straight into the caller's GuestLayoutState, so they last from frame to frame. A recorded press
 * of an item's name counts like a mouse click.
 */
#include "app/build/group_chooser.h"

#include "app/ui/layout_diagram.h"
#include "app/ui/text_job.h"
#include "app/ui/tour_anchor_sink.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace app::ui {

namespace {

// Turns alpha from 0 to 1 into a byte, rounded to nearest: 0.5 gives 127.5 + 0.5, so 128. Keep
// alpha in that range, since IM_COL32 shifts the value into place without clamping.
constexpr ImU32 chooser_rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b, float alpha = 1.0f) {
    return IM_COL32(r, g, b, static_cast<int>(alpha * 255.0f + 0.5f));
}
const ImU32 blue = chooser_rgb(0x89, 0xB4, 0xFA);

// A check box that can be drawn disabled; a disabled one is never ticked by a click.
bool guest_checkbox(const std::string& label, bool ticked, bool enabled) {
    if (!enabled) ImGui::BeginDisabled();
    // ImGui flips this copy; the tick itself belongs to the caller, who learns of the change from
    // the return value.
    bool value = ticked;
    bool changed = ImGui::Checkbox(label.c_str(), &value);
    if (!enabled) ImGui::EndDisabled();
    record_drawn_item({"checkbox", visible_label(label), enabled, "", {}, ticked});
    // Set from ticked, not flipped again, so a click and a recorded press in one frame make a
    // single change.
    if (enabled && recorded_press(label)) value = !ticked, changed = true;
    return changed && value != ticked;
}

void family_section(const char* title, LayoutFamily family, const GroupChooserFacts& facts,
                    std::optional<std::size_t>& chosen) {
    label(title);
    const auto layouts = guest_layouts();
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    bool first = true;
    // Runs over the whole list and skips other families, so i stays a valid layout index outside
    // this section.
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        if (layout_family(layouts[i]) != family) continue;
        // A wrapped row: the next tile goes beside the last while it fits.
        if (!first) {
            ImGui::SameLine();
            // 110 is the tile's width. With the right edge at 400, a tile that would start at 300
            // ends at 410 and goes to a new line.
            if (ImGui::GetCursorScreenPos().x + 110 > right) ImGui::NewLine();
        }
        first = false;
        // A count list shorter than the layouts reads as no groups for the rest.
        const std::size_t groups = i < facts.groups_of_layout.size() ? facts.groups_of_layout[i] : 0;
        if (guest_layout_tile(layouts[i], facts.orientation, facts.current == i, groups)) chosen = i;
    }
    ImGui::Dummy(ImVec2(0, 6));
}

}  // namespace

// The index must be a valid place in guest_layouts(), which is read with it directly.
void layout_thumbnail(std::size_t index, show::PipOrientation orientation, bool current,
                      std::optional<std::size_t>& chosen) {
    const auto& layout = guest_layouts()[index];
    ImGui::PushID(static_cast<int>(index));
    ImGui::BeginGroup();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 size(120, 68);
    const bool clicked = ImGui::InvisibleButton("##layout_thumbnail", size);
    // Noted after its button, so the note has the tile's place.
    record_item({"layout", layout.name, true, "", {}, current});
    const bool hovered = ImGui::IsItemHovered();
    if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    auto* draw = ImGui::GetWindowDrawList();
    const ImVec2 end(at.x + size.x, at.y + size.y);
    paint_box_diagram(draw, at, end, layout_diagram(layout, orientation, 1920, 1080), true);
    if (hovered || current)
        draw->AddRect(at, end, current ? ImGui::GetColorU32(ImGuiCol_Header) : blue, 3, 0, 2);
    else
        draw->AddRect(at, end, chooser_rgb(0x46, 0x46, 0x46), 3, 0, 1);
    // The name in at most two rows under the picture, so every tile of a row is as tall.
    auto name = elided_text_job(layout.name, nullptr, 0.0f, ImGui::GetColorU32(ImGuiCol_Text), size.x);
    name.max_rows = 2;
    draw_text_job(*draw, ImGui::GetCursorScreenPos(), name);
    // Text painted on the draw list takes no room in the layout, so two rows are reserved here,
    // even for a one-row name.
    ImGui::Dummy(ImVec2(124, 2 * ImGui::GetFontSize()));
    ImGui::EndGroup();
    ImGui::PopID();
    if (clicked || recorded_press(layout.name)) chosen = index;
}

bool guest_layout_tile(const GuestLayout& layout, show::PipOrientation orientation, bool selected, std::size_t groups) {
    const std::string name(layout.name);
    const auto hover = groups == 0   ? fmt::format("{}: a new group", name)
                       : groups == 1 ? fmt::format("{}: a new group, empty or a copy of the show's one", name)
                                     : fmt::format("{}: a new group, empty or a copy of one of the show's {}", name, groups);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 size(110, 95);
    // The name is the id, so layouts shown together in one window need different names.
    ImGui::PushID(name.c_str());
    const bool clicked = ImGui::InvisibleButton("##guest_layout_tile", size);
    ImGui::PopID();
    record_item({"layout", name, true, hover, {}, selected});
    const bool hovered = ImGui::IsItemHovered();
    // A tile scrolled out of view skips its painting, but its button above still holds its place.
    if (ImGui::IsItemVisible()) {
        auto* draw = ImGui::GetWindowDrawList();
        const ImVec2 end(at.x + size.x, at.y + size.y);
        const auto& colours = ImGui::GetStyle().Colors;
        if (selected) {
            const ImVec4 pick = colours[ImGuiCol_Header];
            draw->AddRectFilled(at, end, ImGui::GetColorU32(ImVec4(pick.x * 0.35f, pick.y * 0.35f, pick.z * 0.35f, pick.w)), 6);
            draw->AddRect(at, end, ImGui::GetColorU32(pick), 6, 0, 2);
        } else {
            draw->AddRectFilled(at, end, ImGui::GetColorU32(hovered ? ImGuiCol_FrameBgHovered : ImGuiCol_FrameBg), 6);
            draw->AddRect(at, end, ImGui::GetColorU32(ImGuiCol_Border), 6);
        }
        // Inside a margin of 6 the picture is 98 wide, and 98 × 9 / 16 makes it about 55 high;
        // after another gap of 6, about 28 of the tile's 95 remain for the name.
        const ImVec2 d0(at.x + 6, at.y + 6), d1(end.x - 6, at.y + 6 + 98.0f * 9 / 16);
        paint_box_diagram(draw, d0, d1, layout_diagram(layout, orientation, 1920, 1080), true);
        if (groups > 0) {
            const auto badge = fmt::format("×{}", groups);
            const ImVec2 b = ImGui::GetFont()->CalcTextSizeA(10, FLT_MAX, 0, badge.c_str());
            // In the top-left corner, where the PiP boxes never are.
            const ImVec2 b0(d0.x + 2, d0.y + 2);
            draw->AddRectFilled(b0, ImVec2(b0.x + b.x + 4, b0.y + b.y + 2), IM_COL32(0, 0, 0, 200), 3);
            draw->AddText(ImGui::GetFont(), 10, ImVec2(b0.x + 2, b0.y + 1), IM_COL32(220, 220, 220, 255), badge.c_str());
        }
        auto title = elided_text_job(name, nullptr, 11, ImGui::GetColorU32(ImGuiCol_Text), 98);
        title.max_rows = 1;
        draw_text_job(*draw, ImVec2(d0.x, d1.y + 6), title);
    }
    if (hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        // Passed through %s so a percent sign in a layout's name is not read as a format.
        ImGui::SetTooltip("%s", hover.c_str());
    }
    return clicked || recorded_press(name);
}

GroupChooserChoice group_chooser(const GroupChooserFacts& facts) {
    GroupChooserChoice choice;
    if (facts.lone_shot) {
        if (button("▶ A shot", true,
                   "One thing on this row: a picture, a video, a camera, a title, sound… Properties opens for it."))
            choice.shot = true;
        ImGui::SameLine();
    }
    if (button("▦ Empty group", true,
               "A group with no layout: add a background, pictures, a video, titles, a lower third or sound with "
               "ADD. It goes up and comes down as one, on this row, over the rows below it."))
        choice.empty_group = true;
    note_anchor("empty_group");
    ImGui::Dummy(ImVec2(0, 4));
    label("Or a layout");
    // One optional serves all three sections; a section without a press leaves it as it is.
    family_section("Presenter with a screen", LayoutFamily::Screen, facts, choice.layout);
    family_section("Host and guests", LayoutFamily::Host, facts, choice.layout);
    family_section("Guests on their own", LayoutFamily::Guests, facts, choice.layout);
    separator(6);
    if (button("More options…", true, "PiP orientation and the guest picker: the full Apply Layout window"))
        choice.more_options = true;
    return choice;
}

ApplyLayoutAnswer apply_layout_buttons(bool can_apply) {
    ApplyLayoutAnswer answer;
    // With can_apply false the answer stays false, whatever the button reports.
    if (button("Apply", can_apply)) answer.apply = can_apply;
    ImGui::SameLine();
    if (button("Cancel")) answer.cancel = true;
    return answer;
}

ApplyLayoutAnswer apply_layout_window(GuestLayoutState& layouts, const std::vector<GuestRowChoice>& guests) {
    const auto all = guest_layouts();
    // No pending layout, or an index past the list, shows only the side choice and returns an
    // empty answer, with neither Apply nor Cancel drawn.
    if (!layouts.pending || *layouts.pending >= all.size()) {
        ImGui::PushTextWrapPos(0);
        text("Positions layers to match a preset. Host/Guest/Screen Share identities persist across layout switches "
             "— a role not used by the preset you apply just stays parked, not deleted.");
        ImGui::PopTextWrapPos();
        label("PIP side:");
        same_line();
        if (choice("▶ Right", layouts.pip_orientation == show::PipOrientation::Right))
            layouts.pip_orientation = show::PipOrientation::Right;
        same_line();
        if (choice("▲ Top", layouts.pip_orientation == show::PipOrientation::Top))
            layouts.pip_orientation = show::PipOrientation::Top;
        return {};
    }
    const auto& layout = all[*layouts.pending];
    const auto room = guest_box_count(layout);
    text(fmt::format("\"{}\" has room for {} guest{} — choose which:", layout.name, room, room == 1 ? "" : "s"));
    auto sorted = guests;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    auto& picked = layouts.picked_guests;
    for (const auto& guest : sorted) {
        const bool ticked = std::find(picked.begin(), picked.end(), guest.number) != picked.end();
        // A full layout blocks new ticks but not unticking: with room for 2 and guests 1 and 3
        // picked, guest 2 is disabled until one of them is unticked. The count is read afresh for
        // each row, so a tick counts at once for the rows below.
        const bool enabled = ticked || picked.size() < room;
        // The part after ## is only an id, so two guests with one name still have separate boxes.
        if (guest_checkbox(fmt::format("{}##guest_{}", guest.name, guest.number), ticked, enabled)) {
            if (ticked)
                std::erase(picked, guest.number);
            else
                picked.push_back(guest.number);
        }
    }
    if (picked.size() >= room)
        text("The rest stay parked in the background — jump back to a bigger layout to bring them into view again.");
    separator(6);
    // One pick is enough to apply; the room need not be filled.
    return apply_layout_buttons(!picked.empty());
}

}  // namespace app::ui
