#pragma once
// What the rows list shows, worked out without drawing: which rows are listed and in which order,
// each row's colour and chip, the tiles of a row's strip, and whether a tile takes the Library's
// pending pick. The panel draws from these every frame; nothing here walks more than the rows.
#include "app/show/bus_levels.h"
#include "app/build/build_desk.h"
#include "app/show/rundown.h"
#include "media/media_kind.h"
#include "show_records/color.h"

#include <imgui.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

struct PaletteColour {
    std::string_view name;
    show::Rgb rgb;
};
// The eight row colours, in the colour picker's order.
extern const std::array<PaletteColour, 8> row_palette;

// A row's colour: none (role, group or sound rows without their own), its own, or the palette's.
struct RowColour {
    enum class Kind : std::uint8_t { None, Explicit, Palette };
    Kind kind = Kind::None;
    show::Rgb rgb{};
    bool operator==(const RowColour&) const = default;
};
RowColour row_colour(const std::vector<Layer>& layers, std::size_t row);
// Every row's colour in one pass: a palette colour counts the plain rows before it, so asking
// row by row would count them again for each row.
std::vector<RowColour> row_colours(const std::vector<Layer>& layers);

// The row header card's fill and stroke for the row colour (an explicit stroke is drawn additively).
struct HeaderLook {
    show::Rgb fill{};
    show::Rgb stroke{};
    bool additive_stroke = false;
};
HeaderLook header_look(const RowColour& colour);

// The "Live guests" row: a plain row of that name, never listed.
bool is_live_guests_row(const Layer& layer);

// The tag of a plain picture row (no role, no group, not a sound, badge or "Live guests" row)
// that has one: the row the layout chooser adds a shot to ("Add to G2"); none for any other row.
std::optional<std::string> plain_row_tag(const ShowModel& model, std::size_t row);

// Badge rows first; then plain picture rows before the others; list order within each.
std::vector<std::size_t> rows_display_order(const std::vector<Layer>& layers);

// What decides which rows the list shows this frame.
struct RowsListView {
    bool cue_building = false;
    bool first_cue = false;  // the cue being built is the rundown's first
    bool guest_rows_view = false;
    std::optional<std::string> filter;  // the rows view's group
    bool every_row = true;              // no row chip narrows the list
    std::vector<std::size_t> chosen_rows;  // the rows the chips opened
};
// The rows a pass (0: badge rows under cue building; 2: the rest) lists, in display order
// (`order`, from rows_display_order, made once for the passes of a frame).
std::vector<std::size_t> listed_rows(const std::vector<Layer>& layers, const std::vector<std::size_t>& order,
                                     const RowsListView& view, int pass);

// Whether a cue's picks give it a picture: a group that still exists, or a shot on a row that is
// neither a sound row nor a badge row. Under cue building the list then shows the layout card.
bool cue_has_picture(const ShowModel& model, const std::vector<CuePick>& picks);

// The layout card's width: the available width, narrowed to end 16 points before an area to keep
// clear whose top lies above the card's top plus its minimum height; never below
// min(available, 160).
struct KeepClear {
    float left = 0, top = 0;
};
float layout_card_width(float available, float card_left, float card_top, float min_height,
                        const std::optional<KeepClear>& keep_clear);

// "ALL SHOW"/"AUDIO" under cue building; else the row's tag, else its 1-based number.
std::string row_chip_text(const ShowModel& model, std::size_t row, bool cue_building);
// "🏷 Show" for the show's own groups, "🏷 NAME" for any other.
std::string group_label(const std::string& group);
// The layer's name when it is not its automatic "Layer N".
std::optional<std::string> shown_layer_name(const Layer& layer, std::size_t row);

// The (row, shot) tiles of a row's strip: a badge row (and the sound row under cue building)
// stands for all rows of its kind.
std::vector<std::pair<std::size_t, std::size_t>> row_tile_list(const std::vector<Layer>& layers, std::size_t row,
                                                               bool badge_row, bool cue_building);

// Why the tile's shot can't take the pending pick; none when it can.
std::optional<std::string> pick_refusal(const ShowModel& model, std::size_t row, std::size_t shot,
                                        media::MediaKind pick);

// The tile's dot: "🔴" on Program, "🟢" in Preview, else "▶" ("♪" for a song row under cue
// building), and its colour.
struct TileDot {
    std::string mark;
    show::Rgb colour{};
};
TileDot tile_dot(const Shot& shot, bool on_program, bool in_preview, bool song_row);

// The sound row's switch under cue building: (label, shown selected, hover).
struct SongSwitch {
    std::string label;
    bool selected = false;
    std::string hover;
};
SongSwitch song_switch(bool fading_out, bool on_program);

// One box of a group's miniature: its rectangle as fractions of the picture and the shot it shows.
struct GroupTileBox {
    float x = 0, y = 0, w = 0, h = 0;
    std::optional<ShotId> shot;
};
// The boxes of a group's tile, back to front; parts no row plays are left out.
std::vector<GroupTileBox> group_tile_boxes(const ShowModel& model, const LayoutGroup& group);
// A part's sound as the level readout shows it: known only while the shot's sounding input is
// staged on some side and its level has come in; whether it is staged on Program.
struct ShotLevel {
    bool known = false;
    float level = 0;  // dB
    bool on_program = false;
};
ShotLevel shot_input_level(const ShowModel& model, const InputLevels& levels, std::size_t row, std::size_t shot);
// How many parts hold a shot.
std::size_t filled_part_count(const LayoutGroup& group);
// The group tile's hover text.
std::string group_tile_hover(const LayoutGroup& group);
// The miniature's shape: the canvas's width over its height, 16:9 while the height is unknown.
float miniature_aspect(const Canvas& canvas);
// The largest picture of that shape inside the room given (width, height in points).
ImVec2 miniature_size(float aspect, float room_width, float room_height);

}  // namespace app
