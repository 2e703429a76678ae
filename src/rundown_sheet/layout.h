#pragma once
// The rundown sheet's pages: the title block, one block per cue (number, start time, pictures,
// rows, notes), page breaks where a block no longer fits, and the footer on every page.
//
//     const auto pages = rundown_sheet::layout(input);   // never empty
#include "rundown_sheet/sheet_types.h"

#include <string>
#include <vector>

namespace rundown_sheet {

std::vector<Page> layout(const SheetInput& input);
// How many characters of the input's texts no face prints, and so are left off the sheet.
std::size_t characters_left_out(const SheetInput& input);

// Where the sheet's columns sit for this input.
struct Columns {
    double main_width = 0, height = 0;
    double portrait_width = 0;
    bool portrait = false;
    double portrait_x = 0;
    double text_x = 0;
    bool landscape = true;  // the show is at least as wide as high
};
Columns columns(const SheetInput& input);

// The column headings at y and the rule under them.
void column_heading(Page& page, const Columns& columns, double y);
// A grey-filled box with one or two centred lines, where a picture would be.
void placeholder_box(Page& page, double x, double y, double width, double height, const std::vector<std::string>& lines);

}  // namespace rundown_sheet
