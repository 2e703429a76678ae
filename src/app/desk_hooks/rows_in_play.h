#pragma once
// The rows in play: the rows the row chips stand for (a show with person rows lists only its
// plain rows unless "Show all layers" is on), each chip's marks for Preview and Program, and what
// a click on a chip opens or hides.
#include "app/show/show_model.h"
#include "app/show/staging_state.h"

#include <cstddef>
#include <string>
#include <vector>

namespace app {

// In chip order: the first badge row, the plain picture rows, then the audio and structure
// rows, each group in row order. Extra badge rows and the plain "Live guests" row are left out.
std::vector<std::size_t> rows_in_play(const ShowModel& model, bool show_all_layers);
// Every badge row, in row order.
std::vector<std::size_t> badge_row_groups(const ShowModel& model);
// The row and the "Show Custom" rows that play its custom part number.
std::vector<std::size_t> row_groups_on(const ShowModel& model, std::size_t row);

struct RowChip {
    std::size_t row = 0;
    std::string tag;  // the row's tag, or its 1-based number
    std::string name;
    bool on_air = false;
    bool in_preview = false;
    bool selected = false;
};
// What the pointer over a chip shows: its row and what its dots mean. Made only when it is
// seen or read: a long bar of chips would format one for every chip every frame.
std::string chip_hover(const RowChip& chip);

// Which rows the chips have opened: every row in play, or those listed.
struct OpenRows {
    bool filter_on = false;  // in Show: the rows panel shows only the open rows
    bool all_open = true;
    std::vector<std::size_t> rows;
};

struct RowChipFacts {
    bool build_mode = false;
    bool build_tab = false;  // in Show, the side panel's Build tab shows the rows
    bool show_all_layers = false;
};

// Whether the chips choose anything now; (enabled, all selected).
std::pair<bool, bool> row_chips_enabled(const OpenRows& open, const RowChipFacts& facts);
// The chips, right to left as drawn (the last row in play first); hidden rows have none.
std::vector<RowChip> row_chips(const ShowModel& model, const GroupStagingState& groups, const OpenRows& open,
                               const RowChipFacts& facts);
// The same one row at a time: the rows with a chip, in the chips' order, and one of them's chip
// (a bar passes over the chips out of sight without making them).
std::vector<std::size_t> chip_rows(const ShowModel& model, const RowChipFacts& facts);
RowChip chip_of_row(const ShowModel& model, const GroupStagingState& groups, const OpenRows& open,
                    const RowChipFacts& facts, std::size_t row);

// "All": every row open. Answers whether the side panel leaves the Build tab for the Library.
bool click_all_rows(OpenRows& open, const RowChipFacts& facts);
// A chip's click opens its row alone, or toggles it among the open rows. Answers whether the side
// panel leaves the Build tab for the Library.
bool click_row_chip(OpenRows& open, const RowChipFacts& facts, std::size_t row);
// A right-click hides the row (every badge row for the badge chip); the show changes.
void hide_row_chip(ShowModel& model, OpenRows& open, std::size_t row);

// Whether the rows panel draws the row while the chips narrow what it shows.
bool row_open_by_chips(const ShowModel& model, const OpenRows& open, const RowChipFacts& facts, std::size_t row);

}  // namespace app
