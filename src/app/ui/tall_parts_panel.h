#pragma once
// The tall picture's parts panel (which parts show, the one picked to move alone, standard
// places, whether new parts start in it) and the show's 9:16 background colour row.
#include "app/ui/tall_parts.h"
#include "show_records/color.h"

#include <optional>
#include <vector>

namespace app::ui {

// At most one edit a frame; the widget drawn last wins. `picked` is the picked part when it
// belongs to the listed group.
TallPartEdit portrait_add_parts_checkbox(const std::vector<TallPartRow>& rows,
                                         const std::optional<show::LayoutPart>& picked, bool new_parts_in_portrait);
// Drawn only while the 9:16 monitor is open and the canvas is wider than tall; black stores none.
void portrait_background_row(std::optional<show::Rgb>& background, bool tall_monitor_open, float canvas_w,
                             float canvas_h);

}  // namespace app::ui
