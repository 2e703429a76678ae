#pragma once
// The table cells and Properties rows that "korvane-dev ui widgets" draws beside the other
// shared widgets, with the state they change across frames.
#include "library/sort_columns.h"
#include "show_records/geometry.h"

#include <string>
#include <vector>

struct WidgetCells {
    std::vector<std::pair<std::string, bool>> files = {
        {"intro.mp4", true}, {"logo.png", false}, {"bed.wav", true}};
    library::ShowListColumn show_sort = library::ShowListColumn::LastSaved;
    bool show_descending = true;
    show::MaskShape mask = show::MaskShape::Rounded;
    show::MaskFit fit;
};

// A file table under its tick-all box; the show list's sortable header; a destinations table
// with explained headers, an active and a greyed site, ticks; the stage mask rows.
void draw_widget_cells(WidgetCells& cells);
