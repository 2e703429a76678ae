/*
 * Works out what the rows list shows as plain values read from the show model, and leaves all
 * drawing to the caller. The order from rows_display_order goes into listed_rows, which picks the
 * rows for one pass of the panel, and row_tile_list then gives a row's tiles. Colours run from
 * colour_after through row_colours to header_look, so cards and headers agree. Group miniatures
 * come from group_tile_boxes, which finds each part's row, shot and placement before sorting the
 * boxes. Rows and shots are passed as indices, good only until the show's layers or shots change.
 */
#include "app/build/rows_list_rules.h"

#include "app/show/box_content.h"
#include "show_records/live/guest_layouts.h"
#include "show_records/live/row_groups.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace app {

// The order matters: palette_steps refers to these entries by index, and its length and the modulo
// in colour_after both count on eight of them.
const std::array<PaletteColour, 8> row_palette{{
    {"Blue", {0x89, 0xB4, 0xFA}},
    {"Sapphire", {0x74, 0xC7, 0xEC}},
    {"Sky", {0x89, 0xDC, 0xEB}},
    {"Lavender", {0xB4, 0xBE, 0xFE}},
    {"Mauve", {0xCB, 0xA6, 0xF7}},
    {"Pink", {0xF5, 0xC2, 0xE7}},
    {"Peach", {0xFA, 0xB3, 0x87}},
    {"Yellow", {0xF9, 0xE2, 0xAF}},
}};

namespace {

// Neighbouring plain rows get colours far apart on the palette.
constexpr std::array<std::size_t, 8> palette_steps{0, 4, 6, 2, 5, 7, 3, 1};

// Rounds and clamps before the cast, since casting a double outside 0 to 255 to a byte is
// undefined.
std::uint8_t channel(double v) { return static_cast<std::uint8_t>(std::clamp(std::round(v), 0.0, 255.0)); }

// Mixes per channel: share 0 gives `from`, 1 gives `to`. With 0x31 (49) toward 0x89 (137) at 0.16,
// 49 + 88 * 0.16 = 63.08, stored as 63.
show::Rgb toward(show::Rgb from, show::Rgb to, double share) {
    show::Rgb out{};
    for (std::size_t i = 0; i < 3; ++i) out[i] = channel(from[i] + (to[i] - from[i]) * share);
    return out;
}

}  // namespace

// The name must match exactly, so renaming the row turns it into an ordinary plain row, which gets
// a tag and is listed again.
bool is_live_guests_row(const Layer& layer) { return layer.is_plain() && layer.name_text() == "Live guests"; }

// None for a row out of range, for any row that is not plain and for the Live guests row;
// otherwise whatever tag the model gives.
std::optional<std::string> plain_row_tag(const ShowModel& model, std::size_t row) {
    if (row >= model.layers.size() || !model.layers[row].is_plain() || is_live_guests_row(model.layers[row]))
        return std::nullopt;
    return model.layer_tag(row);
}

namespace {

// The one rule behind row_colour and row_colours. A colour set on the layer wins, even on a role,
// group or sound row; without one those rows get the default. A badge row with none of these still
// takes a palette colour.
RowColour colour_after(const Layer& layer, std::size_t plain_before) {
    if (layer.color) return {RowColour::Kind::Explicit, *layer.color};
    if (layer.role || layer.group || layer.audio) return {};
    // The ninth plain row has 8 before it, 8 % 8 = 0, and starts again at Blue; the tenth takes
    // step 1, palette entry 4, Mauve.
    return {RowColour::Kind::Palette, row_palette[palette_steps[plain_before % 8]].rgb};
}

}  // namespace

// Counts the plain rows ahead of this one from the start on each call. For the whole list use
// row_colours, which keeps a running count and gives the same answers.
RowColour row_colour(const std::vector<Layer>& layers, std::size_t row) {
    if (row >= layers.size()) return {};
    const auto before = static_cast<std::size_t>(
        std::count_if(layers.begin(), layers.begin() + static_cast<std::ptrdiff_t>(row),
                      [](const Layer& l) { return l.is_plain(); }));
    // The colour depends on position: adding, removing or moving a plain row above shifts the
    // palette colour of the rows below it.
    return colour_after(layers[row], before);
}

std::vector<RowColour> row_colours(const std::vector<Layer>& layers) {
    std::vector<RowColour> colours;
    colours.reserve(layers.size());
    std::size_t plain = 0;
    for (const auto& layer : layers) {
        colours.push_back(colour_after(layer, plain));
        // Counted after the push, so a plain row does not count itself; counting first would put
        // every palette colour one step off from row_colour.
        if (layer.is_plain()) ++plain;
    }
    return colours;
}

HeaderLook header_look(const RowColour& colour) {
    constexpr show::Rgb base{0x31, 0x32, 0x44};
    switch (colour.kind) {
        case RowColour::Kind::None:
            return {base, {0x46, 0x46, 0x46}, false};
        case RowColour::Kind::Palette: {
            show::Rgb stroke{};
            // Pulls the palette colour toward grey 70 (0x46), the stroke of an uncoloured row,
            // keeping 55% of the distance: 137 becomes 67 * 0.55 + 70 = 106.85, stored as 107.
            for (std::size_t i = 0; i < 3; ++i) stroke[i] = channel((colour.rgb[i] - 70.0) * 0.55 + 70.0);
            return {toward(base, colour.rgb, 0.16), stroke, false};
        }
        case RowColour::Kind::Explicit:
            // A colour set by hand tints the fill more strongly than a palette one, 0.30 against
            // 0.16, and is used undimmed as the stroke.
            return {toward(base, colour.rgb, 0.30), colour.rgb, true};
    }
    return {};
}

std::vector<std::size_t> rows_display_order(const std::vector<Layer>& layers) {
    // Four ranks, each in the show's order. Asked every frame: each row (a large record) is read
    // once, and the passes per rank go over the ranks alone.
    std::vector<std::uint8_t> ranks(layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const auto& l = layers[i];
        const bool other = l.role || l.group || l.audio;
        // Badges rank 0 or 1 and the rest 2 or 3, the odd ranks being rows with a role, group or
        // sound. Layers plain, sound, badge, plain rank 2, 3, 0, 2 and come out as rows 2, 0, 3,
        // 1.
        ranks[i] = static_cast<std::uint8_t>((l.badge ? 0 : 2) + (other ? 1 : 0));
    }
    std::vector<std::size_t> order;
    order.reserve(layers.size());
    for (std::uint8_t wanted = 0; wanted < 4; ++wanted)
        for (std::size_t i = 0; i < ranks.size(); ++i)
            if (ranks[i] == wanted) order.push_back(i);
    return order;
}

// `order` must come from the same layers, since its entries index them unchecked. A row is listed
// only if it gets past every test below, and the result keeps the order given.
std::vector<std::size_t> listed_rows(const std::vector<Layer>& layers, const std::vector<std::size_t>& order,
                                     const RowsListView& view, int pass) {
    std::optional<std::size_t> first_badge, first_sound;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].badge && !first_badge) first_badge = i;
        if (layers[i].audio && !first_sound) first_sound = i;
    }
    std::vector<std::size_t> out;
    for (auto row : order) {
        const auto& layer = layers[row];
        // One badge card stands for all badge rows, and row_tile_list can gather their shots into
        // it. First means lowest in the show's own order, not in display order.
        if (layer.badge && first_badge != row) continue;
        // Sound rows share one card only while a cue is built; otherwise each has its own,
        // matching what row_tile_list does.
        if (view.cue_building && layer.audio && first_sound != row) continue;
        if (is_live_guests_row(layer)) continue;
        const bool badge_pass = view.cue_building && layer.badge;
        // While a cue is built, pass 0 takes the badge row and any other pass takes the rest.
        // Otherwise pass 0 is empty and badges come with the others. Passes 1 and 2 would give the
        // same rows, so a caller should list just one of them.
        if ((pass == 0) != badge_pass) continue;
        if (layer.folded) continue;
        // While a cue is built only sound rows, and the badge row on the first cue, get through;
        // the picture rows are left out.
        if (view.cue_building && !layer.audio && !(layer.badge && view.first_cue)) continue;
        if (!view.cue_building && !view.every_row &&
            std::find(view.chosen_rows.begin(), view.chosen_rows.end(), row) == view.chosen_rows.end())
            continue;
        // The filter narrows only rows that carry a group name; rows without one stay listed
        // whatever the filter is.
        if (view.filter && layer.group && *layer.group != *view.filter) continue;
        if (view.guest_rows_view && (layer.role || layer.group)) continue;
        out.push_back(row);
    }
    return out;
}

// False for no picks. A group pick counts as long as the group exists, even with no parts filled;
// a shot pick counts only if it is still found on a row that is neither sound nor badge.
bool cue_has_picture(const ShowModel& model, const std::vector<CuePick>& picks) {
    return std::any_of(picks.begin(), picks.end(), [&](const CuePick& pick) {
        if (pick.kind == CuePick::Kind::Group) return model.group_by_id(pick.id) != nullptr;
        const auto at = find_shot(model.layers, pick.id);
        return at && !model.layers[at->row].audio && !model.layers[at->row].badge;
    });
}

float layout_card_width(float available, float card_left, float card_top, float min_height,
                        const std::optional<KeepClear>& keep_clear) {
    float width = available;
    // Narrows only when the clear area starts above the card's minimum bottom edge. With the card
    // at 100, 50, a minimum height of 200 and an area at left 600, top 150, 150 < 250 gives 600 -
    // 16 - 100 = 484.
    if (keep_clear && keep_clear->top < card_top + min_height) width = keep_clear->left - 16 - card_left;
    // The lower limit is the smaller of 160 and the available width, because std::clamp needs its
    // low bound no higher than its high one.
    return std::clamp(width, std::min(available, 160.0f), available);
}

// The row must exist; it is not checked here. With no tag from the model, the chip shows the row
// number counted from 1.
std::string row_chip_text(const ShowModel& model, std::size_t row, bool cue_building) {
    const auto& layer = model.layers[row];
    if (cue_building && layer.badge) return "ALL SHOW";
    if (cue_building && layer.audio) return "AUDIO";
    return model.layer_tag(row).value_or(std::to_string(row + 1));
}

std::string group_label(const std::string& group) {
    const bool show_group = group == row_groups::show_background || group == row_groups::show_title ||
                            group == row_groups::show_lower_third || group == row_groups::show_custom;
    return fmt::format("🏷 {}", show_group ? std::string("Show") : group);
}

// A default name is hidden only at its own position: "Layer 3" gives none at index 2, but moved to
// index 0 it is shown as a name.
std::optional<std::string> shown_layer_name(const Layer& layer, std::size_t row) {
    const std::string name(layer.name_text());
    if (name == fmt::format("Layer {}", row + 1)) return std::nullopt;
    return name;
}

// Gives (row, shot) pairs, because a shared badge or sound card holds shots of several rows: a
// tile's row may differ from the card's, and actions must use the pair.
std::vector<std::pair<std::size_t, std::size_t>> row_tile_list(const std::vector<Layer>& layers, std::size_t row,
                                                               bool badge_row, bool cue_building) {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    if (row >= layers.size()) return out;
    const bool sound_row = cue_building && layers[row].audio;
    if (badge_row || sound_row) {
        for (std::size_t r = 0; r < layers.size(); ++r)
            if (badge_row ? layers[r].badge : layers[r].audio)
                for (std::size_t s = 0; s < layers[r].shots.size(); ++s) out.emplace_back(r, s);
        return out;
    }
    for (std::size_t s = 0; s < layers[row].shots.size(); ++s) out.emplace_back(row, s);
    return out;
}

// None means no objection, and also comes back for a row or shot that does not exist, so it does
// not prove the shot is there.
std::optional<std::string> pick_refusal(const ShowModel& model, std::size_t row, std::size_t shot,
                                        media::MediaKind pick) {
    if (row >= model.layers.size() || shot >= model.layers[row].shots.size()) return std::nullopt;
    const auto& id = model.layers[row].shots[shot].id;
    // Program's list can be shorter than the layers, hence the size check. This test comes first,
    // so a shot on air gets this message whatever box_content_refusal would say.
    if (row < model.program().rows.size() && model.program().rows[row] == id)
        return "Live on Program. Stage something else here first.";
    return box_content_refusal(model.layers, row, shot, pick);
}

// Program is tested before Preview, so a shot on both shows red. Off both, the grey is lighter
// when item_a is set.
TileDot tile_dot(const Shot& shot, bool on_program, bool in_preview, bool song_row) {
    if (on_program) return {"🔴", {0xBE, 0x3C, 0x3C}};
    if (in_preview) return {"🟢", {0x46, 0xA0, 0x46}};
    const std::uint8_t grey = shot.item_a ? 0x80 : 0x50;
    return {song_row ? "♪" : "▶", {grey, grey, grey}};
}

SongSwitch song_switch(bool fading_out, bool on_program) {
    // Tested before on_program, since a song fading out can still be on Program and must offer a
    // restart, not another stop.
    if (fading_out) return {"▶", on_program, "Fading out. Click to start it again from the top."};
    if (on_program) return {"■", true, "Playing on air. Click to fade it out."};
    return {"▶", false,
            "Click to play it on air now, from the top. It plays on through every TAKE until you stop it."};
}

namespace {

// The row that plays the part (not a name-band row).
std::optional<std::size_t> part_row(const ShowModel& model, const show::LayoutPart& part) {
    // The lowest matching row wins. Name-band rows are passed over because they can carry the same
    // part as the person's own row.
    for (std::size_t r = 0; r < model.layers.size(); ++r)
        if (auto played = model.layer_layout_part(r); played && !played->name_band && played->part == part) return r;
    return std::nullopt;
}

// The row that plays the part's name band.
std::optional<std::size_t> band_row(const ShowModel& model, const show::LayoutPart& part) {
    for (std::size_t r = 0; r < model.layers.size(); ++r)
        if (auto played = model.layer_layout_part(r); played && played->name_band && played->part == part) return r;
    return std::nullopt;
}

// The placement the group's guest layout gives the part, when its preset is one.
std::optional<show::Placement> preset_box(const ShowModel& model, const LayoutGroup& group, std::size_t part_index) {
    const auto index = guest_layout_index(group.preset);
    if (!index) return std::nullopt;
    const auto& layout = guest_layouts()[*index];
    const auto placements = guest_layout_box_placements(layout, model.guest_layout().pip_orientation);
    const auto& part = group.parts[part_index].part;
    // Guests are matched by order among guests, not by part index: with parts Host, Guest, Guest,
    // part 2 has one guest before it and takes the layout's second guest box.
    std::size_t wanted_guest = 0;
    if (std::holds_alternative<show::LayoutPart::Guest>(part.value))
        for (std::size_t i = 0; i < part_index; ++i)
            if (std::holds_alternative<show::LayoutPart::Guest>(group.parts[i].part.value)) ++wanted_guest;
    std::size_t guest = 0;
    for (std::size_t b = 0; b < layout.boxes.size() && b < placements.size(); ++b) {
        const auto& role = layout.boxes[b].role.value;
        if (std::holds_alternative<show::LayerRole::Guest>(role)) {
            if (std::holds_alternative<show::LayoutPart::Guest>(part.value) && guest == wanted_guest) return placements[b];
            ++guest;
        } else if (std::holds_alternative<show::LayerRole::Host>(role)) {
            if (std::holds_alternative<show::LayoutPart::Host>(part.value)) return placements[b];
        } else if (std::holds_alternative<show::LayoutPart::Screen>(part.value)) {
            return placements[b];
        }
    }
    // Reached when the layout has no box for the part, such as more guests than guest boxes; the
    // caller then uses the shot's own placement.
    return std::nullopt;
}

}  // namespace

// Parts with no shot, no row or a shot no longer on its row are skipped, so there may be fewer
// boxes than parts; a name band adds a second box for its part.
std::vector<GroupTileBox> group_tile_boxes(const ShowModel& model, const LayoutGroup& group) {
    struct Keyed {
        int band;
        std::int32_t order;
        GroupTileBox box;
        show::LayoutPart part;
    };
    std::vector<Keyed> keyed;
    for (std::size_t i = 0; i < group.parts.size(); ++i) {
        const auto& part = group.parts[i];
        const auto row = part_row(model, part.part);
        if (!row || !part.shot) continue;
        const auto& shots = model.layers[*row].shots;
        const auto found = std::find_if(shots.begin(), shots.end(), [&](const Shot& s) { return s.id == *part.shot; });
        if (found == shots.end()) continue;
        std::optional<show::Placement> placement = part.placement;
        if (!placement) placement = preset_box(model, group, i);
        // Must be read before the fallback below, which always fills the placement. It records
        // whether the group or its layout placed the box, which decides where the name band goes.
        const bool own_box = placement.has_value();
        if (!placement) placement = found->placement;
        const auto r = show::normalised_rect(*placement, 1920, 1080);
        const bool custom_row = model.layers[*row].group == row_groups::show_custom;
        keyed.push_back({static_cast<int>(layer_stack_band(model.layers[*row], &*found)),
                         custom_row ? found->custom_order : 0,
                         {r.x, r.y, r.w, r.h, found->id},
                         part.part});
        // The person's name band: a strip along the bottom of a box the group places itself,
        // else where the band shot stands.
        const auto banner_row = part.banner ? band_row(model, part.part) : std::nullopt;
        if (!banner_row) continue;
        const auto& band_shots = model.layers[*banner_row].shots;
        const auto band = std::find_if(band_shots.begin(), band_shots.end(), [&](const Shot& s) { return s.id == *part.banner; });
        if (band == band_shots.end()) continue;
        // The bottom fifth of the box: y 0.5 and height 0.4 give a strip at 0.82, 0.08 high.
        GroupTileBox strip{r.x, r.y + r.h * 0.8f, r.w, r.h * 0.2f, band->id};
        if (own_box) {
            strip.x = std::min(std::max(strip.x, 0.0f), 1.0f);
            strip.y = std::min(std::max(strip.y, 0.0f), 1.0f);
            strip.w = std::min(std::max(strip.w, 0.01f), 1.0f);
            strip.h = std::min(std::max(strip.h, 0.01f), 1.0f);
        } else {
            const auto b = show::normalised_rect(band->placement, 1920, 1080);
            strip = {b.x, b.y, b.w, b.h, band->id};
        }
        // Carries the person's part, so a group order moves strip and box together.
        keyed.push_back({static_cast<int>(layer_stack_band(model.layers[*banner_row], &*band)), 0, strip, part.part});
    }
    // Stable, so boxes equal in band and order stay in part order, each strip behind its own box.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return std::pair(a.band, a.order) < std::pair(b.band, b.order);
    });
    // A group's own order puts its listed parts last, in its order; the others keep theirs ahead.
    if (!group.order.empty()) {
        const auto rank = [&](const show::LayoutPart& part) {
            const auto at = std::find(group.order.begin(), group.order.end(), part);
            // With order Host, Screen, the boxes Screen, Guest, Host rank 2, 0, 1 and end as
            // Guest, Host, Screen. The sort must be stable to keep the band order within a rank.
            return at == group.order.end() ? std::ptrdiff_t{0} : 1 + (at - group.order.begin());
        };
        std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) { return rank(a.part) < rank(b.part); });
    }
    std::vector<GroupTileBox> out;
    for (auto& k : keyed) out.push_back(k.box);
    return out;
}

namespace {

// The input whose level a staged shot sounds with: a camera's paired microphone, the own input
// of the kinds that carry sound, none for the others.
const std::string* sounding_input(const Shot& shot) {
    using K = show::SourceType;
    // The pointer leads into the shot itself, so it must not outlive the shot.
    if (shot.source_type == K::Camera) return shot.mic_device ? &shot.background_input_name : nullptr;
    switch (shot.source_type) {
        case K::Video: case K::Audio: case K::NdiSource: case K::BrowserSource: return &shot.input_name;
        default: return nullptr;
    }
}

// Whether a row's entry on that side stages a shot sounding with `input`.
bool side_sounds(const ShowModel& model, const std::vector<std::optional<ShotId>>& side, const std::string& input) {
    for (std::size_t row = 0; row < side.size() && row < model.layers.size(); ++row) {
        if (!side[row]) continue;
        for (const auto& staged : model.layers[row].shots)
            if (staged.id == *side[row])
                if (const auto* name = sounding_input(staged); name && *name == input) return true;
    }
    return false;
}

}  // namespace

// On-air state goes by input name, so two shots sharing an input both count as on Program when
// either is staged there.
ShotLevel shot_input_level(const ShowModel& model, const InputLevels& levels, std::size_t row, std::size_t index) {
    ShotLevel out;
    if (row >= model.layers.size() || index >= model.layers[row].shots.size()) return out;
    const auto& shot = model.layers[row].shots[index];
    const auto& input = shot.source_type == show::SourceType::Camera && shot.mic_device ? shot.background_input_name
                                                                                       : shot.input_name;
    out.on_program = side_sounds(model, model.program().rows, input);
    const bool in_preview = side_sounds(model, model.preview().rows, input);
    // Off both sides the level is not even looked up, and `known` stays at its default; it is set
    // only when the levels hold this input.
    if (!out.on_program && !in_preview) return out;
    if (const auto found = levels.find(input); found != levels.end()) {
        out.known = true;
        out.level = found->second;
    }
    return out;
}

std::size_t filled_part_count(const LayoutGroup& group) {
    return static_cast<std::size_t>(
        std::count_if(group.parts.begin(), group.parts.end(), [](const GroupPart& p) { return p.shot.has_value(); }));
}

float miniature_aspect(const Canvas& canvas) {
    // The fixed 16:9 value avoids dividing by zero, and keeps miniature_size from being handed a
    // zero aspect for a canvas without height.
    return canvas.height > 0 ? canvas.width / canvas.height : 1.7777778f;
}

// Fits the largest box of that aspect into the room. In 112 by 63, aspect 0.5625 gives width 63 *
// 0.5625 = 35.4 and height 63. The aspect must be above zero, as the height divides by it.
ImVec2 miniature_size(float aspect, float room_width, float room_height) {
    const float width = std::min(room_width, room_height * aspect);
    return ImVec2(width, width / aspect);
}

std::string group_tile_hover(const LayoutGroup& group) {
    // The number shown is of filled parts, so empty places in the group are not counted.
    const auto filled = filled_part_count(group);
    if (!group.preset.empty())
        return fmt::format("Layout group \"{}\": {} parts. Click to stage the whole layout; click again to play its "
                           "clips from the start. TAKE puts it on air. Drag it onto another layer's + to move it there.",
                           group.name, filled);
    return fmt::format("Group \"{}\": {} parts, on this row. Click to stage it; click again to play its clips from the "
                       "start. TAKE puts it on air, over the rows below. Add its parts with ADD in the Layout row.",
                       group.name, filled);
}

}  // namespace app
