#pragma once
// The cells of the tables drawn with the table builder: the show list's sortable header, the
// tick-all box of a file table, the plain and explained header labels of the destinations
// tables, their body cells (text, tick, site with its mark), and the "In use" badge of the
// Library, feeds and guests tables.
#include "library/sort_columns.h"
#include "ui/fonts.h"

#include <imgui.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace app::ui {

// The show list's header cell: the label with "▲"/"▼" on the current column; a click follows
// the sortable tables' rule (only "Last saved" starts descending).
void show_list_header(const std::string& label, library::ShowListColumn column, library::ShowListColumn& current,
                      bool& descending);

// How the tick-all box shows: ticked when every listed file is, half-ticked when some are.
struct TickAllLook {
    bool ticked = false;
    bool mixed = false;
    bool operator==(const TickAllLook&) const = default;
};
TickAllLook tick_all_look(bool every, bool some);
// The tick-all box of a file table's first header cell; a change writes tick (true) or untick
// (false) every listed file into `request`.
void tick_all_cell(bool every, bool some, std::optional<bool>& request);

// A header label, and one that explains its column on hover.
void header_label(const std::string& label);
void header_label(const std::string& label, const char* hover);

// A cell's text, in `colour` when given.
void text_cell(const std::string& text, std::optional<ImVec4> colour = std::nullopt);
// A cell's text in the given style, cut off with "…" where the column ends; the whole text on
// hover when it was cut and `hover_whole` is set.
void elided_cell(const std::string& text, fonts::TextStyle style, std::optional<ImVec4> colour = std::nullopt,
                 bool hover_whole = false);
// "✓" in `colour` when `set`, nothing otherwise.
void check_cell(bool set, ImVec4 colour);

using Rgba8 = std::array<std::uint8_t, 4>;
// A site's mark colour: its own while active, else every channel (alpha too) × 0.45, rounded.
Rgba8 site_mark_colour(Rgba8 colour, bool active);
Rgba8 opaque(std::uint32_t rgb);

// The site's mark (its icon at 14 × 14, else a dot of radius 4 in a 10 × 10 place), then its
// name: in the text colour while active, else in `muted`.
struct SiteCell {
    std::string name;
    ImTextureID icon = nullptr;
    Rgba8 colour{255, 255, 255, 255};
    bool active = true;
    ImVec4 muted{0.5f, 0.5f, 0.5f, 1};
};
void site_cell(const SiteCell& cell);

// The "In use" badge: a dot in the use's colour (in the show, staged, live) and the short place,
// with the long place on hover.
struct UsageBadge {
    std::uint8_t state = 0;  // 0 in the show, 1 staged, 2 live
    std::string short_text;  // "L3 +2"
    std::string long_text;   // "Layer 3, staged (and 2 more shots)"
    bool opens = false;      // the short text is a link to where it is used
};

// Draws the badge; true when its link was clicked. A badge that doesn't open shows its short text
// plain, so a click promises nothing.
bool usage_badge_body(const UsageBadge& badge);

}  // namespace app::ui
