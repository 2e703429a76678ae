/*
 * Draws the placement controls and applies the chosen kind to a placement and its seat. The seat
 * is the placement held before Fullscreen, kept so that the user can go back to it.
 * placement_editor only notes a choice while the list is drawn, then passes it to
 * choose_placement, and afterwards draws the size and corner rows for the resulting kind. A seat
 * is kept only while the placement is Fullscreen, and both functions enforce this.
 */
#include "app/ui/placement_editor.h"

#include "app/ui/placement_rows.h"
#include "app/ui/value_widgets.h"
#include "app/ui/next_frame_box.h"
#include "app/ui/widgets.h"

#include <imgui.h>

#include <tuple>

namespace app::ui {
namespace {

using P = show::Placement;

bool is_fullscreen(const P& p) { return std::holds_alternative<P::Fullscreen>(p.value); }

void corner_row(P::Corner& corner) {
    label("Corner:");
    struct Entry {
        const char* text;
        const char* hover;
        show::Corner corner;
    } const entries[] = {{"↖", "Top left", show::Corner::TopLeft},
                         {"↗", "Top right", show::Corner::TopRight},
                         {"↙", "Bottom left", show::Corner::BottomLeft},
                         {"↘", "Bottom right", show::Corner::BottomRight}};
    for (const auto& e : entries) {
        same_line();
        if (choice(e.text, corner.corner == e.corner, e.hover)) corner.corner = e.corner;
    }
}

// One entry of the kind list; answers whether it was chosen.
bool kind_entry(const char* text, bool selected, bool enabled, const char* hover) {
    // Disabling stops the pointer but not a recorded press, so the return value checks `enabled`
    // again. `hover` may be null, which means no tooltip; it is replaced by an empty string for
    // the record because a std::string cannot be built from null.
    if (!enabled) ImGui::BeginDisabled();
    const bool clicked = ImGui::Selectable(text, selected);
    if (!enabled) ImGui::EndDisabled();
    record_drawn_item({"choice", text, enabled, hover ? hover : "", {}, selected});
    if (hover && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", hover);
    return (clicked || recorded_press(text)) && enabled;
}

}  // namespace

// Works without drawing. Going from a Custom box to Fullscreen stores that box in the seat, and
// BackToBox restores it. Going from Fullscreen to Corner instead starts a new corner and drops the
// seat. Choosing Fullscreen twice is harmless to the seat, since the second choice is skipped and
// cannot overwrite it.
void choose_placement(PlacementChoice choice, P& placement, std::optional<P>& seat) {
    switch (choice) {
    case PlacementChoice::Fullscreen:
        if (!is_fullscreen(placement)) {
            seat = placement;
            placement = P::Fullscreen{};
        }
        break;
    case PlacementChoice::BackToBox:
        if (seat && is_fullscreen(placement)) placement = *seat;
        break;
    case PlacementChoice::Corner:
        // An existing corner is left alone, so choosing Corner again does not lose its size and
        // gaps. The same guard protects a Custom box below.
        if (!std::holds_alternative<P::Corner>(placement.value))
            placement = P::Corner{show::Corner::BottomRight, 0.25f, {20.0f, 20.0f}};
        break;
    case PlacementChoice::BottomBanner: placement = P::LowerThird{}; break;
    case PlacementChoice::Custom:
        if (!std::holds_alternative<P::Custom>(placement.value)) {
            // Takes over the rectangle the current placement has on a 1920×1080 canvas, so the new
            // Custom box starts where the shot already was.
            const auto box = show::normalised_rect(placement, 1920, 1080);
            placement = P::Custom{box.x, box.y, box.w, box.h};
        }
        break;
    }
    if (!is_fullscreen(placement)) seat.reset();
}

bool placement_changed(const P& before, const P& after) {
    if (before.value.index() != after.value.index()) return true;
    if (const auto* a = std::get_if<P::Corner>(&before.value)) {
        // The kinds are known to be equal here, so this std::get cannot throw. Kinds other than
        // Corner and Custom have nothing compared beyond the kind itself.
        const auto& b = std::get<P::Corner>(after.value);
        return !(a->corner == b.corner && a->size_pct == b.size_pct && a->inset[0] == b.inset[0] &&
                 a->inset[1] == b.inset[1]);
    }
    if (const auto* a = std::get_if<P::Custom>(&before.value)) {
        const auto& b = std::get<P::Custom>(after.value);
        return !(a->x_pct == b.x_pct && a->y_pct == b.y_pct && a->w_pct == b.w_pct && a->h_pct == b.h_pct);
    }
    return false;
}

bool placement_editor(const PlacementEditorCall& call, P& placement, std::optional<P>& seat) {
    label("Place:");
    same_line();
    const std::string shown(placement_kind_name(placement));
    std::optional<PlacementChoice> chosen;
    ImGui::SetNextItemWidth(140);
    record_item({"combo", call.combo_id, true, "", shown, false, next_frame_box()});
    if (ImGui::BeginCombo(("##" + call.combo_id).c_str(), shown.c_str())) {
        const auto index = placement.value.index();
        if (call.offer_fullscreen && kind_entry("Fullscreen", index == 0, true, nullptr)) chosen = PlacementChoice::Fullscreen;
        // Listed only when there is a seat to return to. The recorded presses below do not test
        // this, because choose_placement ignores BackToBox without a seat or outside Fullscreen.
        if (seat && index == 0 && kind_entry("↩ Back to its box", false, true, "Where it was before Fullscreen: the same place and size"))
            chosen = PlacementChoice::BackToBox;
        if (!call.text_kind) {
            if (kind_entry("Corner PiP", index == 1, !call.portrait_show,
                      call.portrait_show ? "Not available in 9:16 shows yet." : nullptr))
                chosen = PlacementChoice::Corner;
            if (kind_entry("Bottom Banner", index == 2, true,
                      "Positions this shot like a bottom banner slot — just a geometric preset, no text. For a "
                      "background-plus-dynamic-text overlay, use the \"Lower Third\" shot type instead."))
                chosen = PlacementChoice::BottomBanner;
        }
        if (kind_entry("Custom", index == 3, true,
                  "An arbitrary rectangle, positioned and sized by percentage of the canvas — also what layout presets "
                  "(\"📐 Apply Layout…\") use under the hood."))
            chosen = PlacementChoice::Custom;
        ImGui::EndCombo();
    }
    // The recorder picks an entry by its name, as the pointer would, among the entries offered.
    const bool corner_offered = !call.text_kind && !call.portrait_show;
    for (const auto& [name, choice, offered] :
         {std::tuple{"Fullscreen", PlacementChoice::Fullscreen, call.offer_fullscreen},
          std::tuple{"↩ Back to its box", PlacementChoice::BackToBox, true},
          std::tuple{"Corner PiP", PlacementChoice::Corner, corner_offered},
          std::tuple{"Bottom Banner", PlacementChoice::BottomBanner, !call.text_kind},
          std::tuple{"Custom", PlacementChoice::Custom, true}})
        if (offered && recorded_press(name)) chosen = choice;
    if (call.extra_row) {
        same_line();
        call.extra_row();
    }
    // Applied once, after the list is closed, so all entries above were drawn against the same
    // placement. It has to come before the size and corner rows, which would otherwise be drawn
    // for the old kind.
    if (chosen) choose_placement(*chosen, placement, seat);
    // Runs even without a choice, so a seat is also dropped when the placement stopped being
    // Fullscreen by some other route.
    if (!is_fullscreen(placement)) seat.reset();
    bool content = false;
    const bool corner = std::holds_alternative<P::Corner>(placement.value);
    // always_size_row also draws the row for kinds without a size, where it holds just the content
    // editor button.
    if (call.always_size_row || corner || std::holds_alternative<P::Custom>(placement.value))
        content = placement_size_row(placement, call.always_size_row);
    if (auto* c = std::get_if<P::Corner>(&placement.value)) corner_row(*c);
    return content;
}

}  // namespace app::ui
