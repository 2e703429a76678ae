#pragma once
// The placement editor of the source chooser and Properties: the kind list (with "↩ Back to its
// box" after Fullscreen), the size row and the corner row. The kind choices are plain arithmetic
// on the placement and its remembered seat, testable without drawing.
#include "show_records/geometry.h"

#include <functional>
#include <optional>
#include <string>

namespace app::ui {

enum class PlacementChoice : std::uint8_t { Fullscreen, BackToBox, Corner, BottomBanner, Custom };

// What choosing an entry of the kind list does to the placement and its seat.
void choose_placement(PlacementChoice choice, show::Placement& placement, std::optional<show::Placement>& seat);

struct PlacementEditorCall {
    std::string combo_id;       // "draft_corner_combo" or "shot_corner_combo"
    bool portrait_show = false;  // the show's picture is 9:16: Corner PiP is not offered yet
    bool offer_fullscreen = true;
    bool always_size_row = false;
    bool text_kind = false;      // a Title or a ScrollText: Fullscreen and Custom only
    std::function<void()> extra_row;
};

// Draws the kind row, the size row and the corner row; answers whether "📐 Content editor" was
// clicked.
bool placement_editor(const PlacementEditorCall& call, show::Placement& placement,
                      std::optional<show::Placement>& seat);

// Whether two placements differ in kind or, for the same kind, in a Corner's corner, size or
// gaps or a Custom box's four fractions (a NaN differs from everything).
bool placement_changed(const show::Placement& before, const show::Placement& after);

}  // namespace app::ui
