#pragma once
// The rows list of the Build rows panel: one card per listed row (its header and menu on the
// left, its tiles on the right) and the buttons that add the show's first badge and sound rows.
// Drawing only fills the frame's requests; the panel carries them out afterwards.
#include "app/build/build_desk.h"
#include "app/build/rows_list_rules.h"
#include "app/desk_hooks/rows_in_play.h"
#include "app/show/group_air_states.h"

#include <imgui.h>

#include <functional>
#include <optional>
#include <vector>

namespace app::ui {

struct RowsListInputs {
    bool cue_building = false;
    // Under cue building: whether the cue being built is the rundown's first; none when no cue
    // of the active rundown is being built (nothing is listed then).
    std::optional<bool> first_cue;
    // Under cue building: whether the cue being built has a picture (the layout card then shows
    // it, whatever the "Parts" flag says).
    bool cue_has_picture = false;
    bool guest_rows_view = false;
    // An area the frame keeps clear, which narrows the layout card; none: as wide as the panel.
    std::optional<KeepClear> keep_clear;
    // Under cue building: the cue's own properties (name, length, background audio, notes),
    // drawn in a card after the rows; none for a Live guests cue.
    std::function<void()> cue_card;
    // Under cue building, for a cue that is not the first: the cue before's first group that
    // still exists, with that cue's number (1-based).
    std::optional<std::pair<ShotId, std::size_t>> cue_before_group;
    float row_height = 96;
    ImVec2 thumb{112, 63};
    std::vector<StagingPort::StackedShot> stacked;
    RowChipFacts chips;  // the row chips narrow the rows listed outside cue building
    bool no_browser_source = false;  // scrolling-text tiles say their words can't show
    // The show's 9:16 background colour, edited in place while a cue is built (its row shows
    // only while the 9:16 monitor is open on a wide canvas); none where no show keeps one.
    std::optional<show::Rgb>* portrait_background = nullptr;
    bool tall_monitor_open = false;
};

// What one row card hands to its header and its tiles.
struct RowCard {
    const BuildDesk* build = nullptr;
    const LayoutGroupAirStates* air = nullptr;
    const RowsListInputs* in = nullptr;
    std::size_t row = 0;
    bool compact = false;
    float header_height = 40;
    ImVec2 tile{112, 63};
    RowColour colour;
    bool plain = false;
    bool drop_hint = false;
};

// The add-row buttons add their layer at once; everything else is a request.
void rows_list(BuildDesk& build, const RowsListInputs& inputs, RowsPanelRequests& requests);

// The header column and its menu (row_header.cpp), the tile strip (row_tiles.cpp).
void row_header(const RowCard& card, RowsPanelRequests& requests);
void row_tiles(const RowCard& card, RowsPanelRequests& requests);
// The kinds an empty box (or a part to change) may become, under `heading`; the chosen one becomes
// the request's box kind for the shot at (row, index). "Guest" only where guests are offered.
// With `anchors` each entry is the tour place "kind:{}" with its text.
void box_kind_menu(const std::string& heading, bool guests, std::size_t row, std::size_t index,
                   RowsPanelRequests& requests, const BuildDesk* anchors = nullptr);
// A layout group's tile in a row (its miniature, mark, badge and menu).
void layout_group_tile(const RowCard& card, const LayoutGroup& group, RowsPanelRequests& requests);
// The same tile in a list of groups to copy from, `size` large, edged when `chosen`; true on any
// click (left or right) or recorded press, which picks the group. No drag, menu or staging here.
bool layout_group_tile(const BuildDesk& build, const LayoutGroupAirStates& air, const LayoutGroup& group, ImVec2 size,
                       bool chosen);
// A card of the list's own (fill #1E1E2E, 1-point stroke, corner 6, 8 points of margin left and
// right) as wide as the list, around what `contents` draws; the cursor goes on 4 points below it.
struct ListCardLook {
    float margin_y = 6;
    ImU32 stroke = IM_COL32(0x3C, 0x3C, 0x3C, 255);
    float min_height = 0;  // of the contents
};
void list_card(const char* id, const std::function<void()>& contents, const ListCardLook& look = {});
// CHOOSE A LAYOUT: the set tabs and a tile per layout; a pick refills the empty group, or with
// none makes a new row group.
void layout_chooser(BuildDesk& build, std::optional<ShotId> group);
// The cue picture chooser, in the layout card's place while the cue being built has no picture:
// "Live guests", a layout, or one of the show's groups.
void cue_picture_chooser(BuildDesk& build, const RowsListInputs& in);
// What the layout card's title column is told: the single-shot flag, the name (the group's, or
// the single shot's), the tag of the target's row and the group in focus.
struct LayoutCardTitle {
    const RowCard* card = nullptr;
    bool single_shot = false;
    std::optional<std::string> name;
    std::optional<std::string> tag;
    std::optional<ShotId> focused;
};
// The title word and name line, then, while a cue is built, the pinned group's "▦ Save as
// layout" and the 9:16 background row; otherwise "▦ Save group" and its "⋯" menu for a group.
void layout_card_title(BuildDesk& build, const LayoutCardTitle& title, RowsPanelRequests& requests);
// The layout card: its title column, then the group Build works on (or the selected shot) as its
// parts, the ADD cell, and, while a cue is built, the layout chooser for a group with nothing in
// it yet.
void layout_card(BuildDesk& build, const RowCard& card, RowsPanelRequests& requests);
// Empty or only white space: no name at all.
bool blank_name(const std::string& text);
// The last drawn item as a place a guided tour may point at; `clipped` inside the scrolled rows.
void note_rows_anchor(const BuildDesk& build, const std::string& name, bool clipped = true);
// The latest still the App keeps of the shot's input, cut to fill min..max; nothing where no
// still is kept (the caller's grey stays).
void paint_shot_still(const BuildDesk& build, const Shot& shot, ImVec2 min, ImVec2 max, float rounding = 0);
// A ⚠ at the top right of the tile at..end, saying `hover`. Painted, not an item, so the tiles
// after it keep their places.
void tile_warning_mark(const std::string& hover, ImVec2 at, ImVec2 end);
// A dashed "+" tile; true when clicked.
bool add_tile_button(const std::string& id, bool highlighted, float w, float h);

}  // namespace app::ui
