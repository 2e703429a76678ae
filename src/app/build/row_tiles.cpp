// A row's strip of tiles: its shots (dot, name, sound badges, the pending pick's answer, the
// badge and song switches), its layout groups between them, the drop gaps and the "+" tile.
#include "app/build/rows_list.h"

#include "app/build/unseen_items.h"
#include "app/show/refused_shot.h"
#include "app/show/row_queries.h"
#include "app/show/scroll_words.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

namespace app::ui {

namespace {

constexpr ImU32 pick_blue = IM_COL32(0x89, 0xB4, 0xFA, 255);
constexpr ImU32 tile_amber = IM_COL32(230, 160, 40, 255);

ImU32 tile_u32(show::Rgb c) { return IM_COL32(c[0], c[1], c[2], 255); }

// A tile's parts along its strip, which a tile out of sight is passed over by.
constexpr float drop_gap_width = 15;
constexpr float row_form_height = 40;  // a tile this high or less is drawn as a row
constexpr float switch_spacing = 2;  // between a tile and its ON/OFF switch
constexpr float switch_width = 34;

// A gap between tiles; true while the dragged item is over it.
bool drop_gap(const RowCard& card) {
    // The gap keeps its width with or without a drag, so tiles do not shift when one begins. Only
    // card.drop_hint paints the bar and lets the gap answer true.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(drop_gap_width, card.tile.y));
    ImGui::SameLine(0, 0);
    if (!card.drop_hint) return false;
    const ImVec2 end(at.x + drop_gap_width, at.y + card.tile.y);
    // Tested by rectangle: while a dragged tile is the active item, ImGui reports other items as
    // not hovered. The false leaves out clipping to the visible area.
    const bool over = ImGui::IsMouseHoveringRect(at, end, false);
    auto* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(ImVec2(at.x + 6, at.y), ImVec2(at.x + 9, end.y),
                        over ? IM_COL32(0, 200, 0, 255) : IM_COL32(90, 90, 90, 160), 1);
    return over;
}

// A round sound badge of radius 8 centred at `centre`: its fill by state, a white glyph of size
// 10, a hover text; true when clicked (or pressed by its glyph in a recorded frame).
struct BadgeLook {
    const char* id;
    const char* recorded;  // the label recorded frames know it by
    const char* glyph;
    const char* hover;
    ImU32 fill, hovered_fill;
};
bool sound_badge(ImVec2 centre, const BadgeLook& look) {
    constexpr float radius = 8;
    // Putting the cursor back does not undo the badge as the last item: a following SameLine still
    // goes by the badge, which is why tile_holds_items keeps such tiles from being passed over.
    const ImVec2 after = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(ImVec2(centre.x - radius, centre.y - radius));
    ImGui::PushID(look.id);
    bool clicked = ImGui::InvisibleButton("##badge", ImVec2(2 * radius, 2 * radius));
    ImGui::PopID();
    const bool hovered = ImGui::IsItemHovered();
    record_item({"button", look.recorded, true, look.hover, {}, false});
    // The recorded press is asked first, so the lookup runs even when the mouse has clicked too.
    clicked = recorded_press(look.recorded) || clicked;
    auto* draw = ImGui::GetWindowDrawList();
    draw->AddCircleFilled(centre, radius, hovered ? look.hovered_fill : look.fill, 16);
    const float size = 10;
    const ImVec2 glyph = ImGui::GetFont()->CalcTextSizeA(size, FLT_MAX, 0, look.glyph);
    draw->AddText(ImGui::GetFont(), size, ImVec2(centre.x - glyph.x / 2, centre.y - glyph.y / 2),
                  IM_COL32(255, 255, 255, 255), look.glyph);
    if (hovered) ImGui::SetTooltip("%s", look.hover);
    ImGui::SetCursorScreenPos(after);
    return clicked;
}

// A shot's tile: its picture area, dot and name; the sound badges. Answers (clicked, mute
// badge clicked, shared-sound badge clicked).
struct TileAnswer {
    ImVec2 min;
    bool drag_started = false;
    bool clicked = false;
    bool right_clicked = false;
    bool mute = false;
    bool shared_sound = false;
};

// Lays one invisible button over the whole tile, then paints on it by hand: background, still, dot
// and name, frame, chip, warning and badges, in that order, so later ones lie on top. The model is
// not changed here; the answer's flags are turned into requests by draw_shot.
TileAnswer shot_tile(const RowCard& card, const Shot& shot, const std::string& label, const TileDot& dot,
                     bool selected, bool can_sound, bool stacked, const std::optional<std::string>& refusal,
                     bool pick_pending, const char* staged_hover) {
    TileAnswer answer;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 size = card.tile;
    // The sound badges drawn over the tile's corner take the pointer from it.
    answer.clicked = ImGui::InvisibleButton("##tile", size, ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                                                                ImGuiButtonFlags_AllowItemOverlap);
    ImGui::SetItemAllowOverlap();
    answer.right_clicked = ImGui::IsItemClicked(ImGuiMouseButton_Right);
    const bool hovered = ImGui::IsItemHovered();
    answer.min = at;
    if (ImGui::BeginDragDropSource(ImGuiDragDropFlags_None)) {
        // The payload carries the shot's id, whose bytes ImGui copies, not its row and index.
        ImGui::SetDragDropPayload("korvane_shot", &shot.id, sizeof shot.id);
        ImGui::TextUnformatted(label.c_str());
        ImGui::EndDragDropSource();
        // True in each frame the drag lasts, not just the first; draw_shot asks for a drag only
        // while none is noted.
        answer.drag_started = true;
    }
    std::string hover;
    if (pick_pending)
        hover = refusal ? *refusal : "Replace this shot's file";
    else if (staged_hover)
        hover = staged_hover;
    // A tile that refuses the pending pick is recorded as disabled, with the refusal as its hover
    // text.
    record_item({"tile", label, !(pick_pending && refusal), hover, {}, selected});
    if (recorded_press(label)) answer.clicked = true;
    if (right_clicked(label)) answer.right_clicked = answer.clicked = true;
    if (hovered && !hover.empty()) ImGui::SetTooltip("%s", hover.c_str());
    const ImVec2 end(at.x + size.x, at.y + size.y);
    auto* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(at, end, IM_COL32(0x24, 0x24, 0x2E, 255), 4);
    // A tile 40 high or less is a row: its name in the middle, the badges at its right end; a
    // taller one has the picture's place above its name (the shot's kind where no picture is kept).
    const bool row_form = size.y <= row_form_height;
    const float badges_width = (can_sound ? 19.0f : 0.0f) + (stacked ? 19.0f : 0.0f);
    const float text_h = ImGui::GetFontSize() + 2;
    if (!row_form) {
        const ImVec2 pic_min(at.x + 3, at.y + 3), pic_max(end.x - 3, end.y - text_h - 2);
        draw->AddRectFilled(pic_min, pic_max, IM_COL32(0x3A, 0x3A, 0x44, 255), 2);
        paint_shot_still(*card.build, shot, pic_min, pic_max, 2);
    }
    const float name_size = row_form ? 12.0f : ImGui::GetFontSize();
    const ImVec2 text_at = row_form ? ImVec2(at.x + 7, at.y + (size.y - name_size) / 2) : ImVec2(at.x + 5, end.y - text_h);
    // In a row the name stops short of the badges: 8 points of margin, 19 per badge and 4 more.
    const float name_end = row_form ? at.x + 7 + std::max(0.0f, size.x - 8 - badges_width - 4) : end.x;
    // Example: a row tile 160 wide with both badges leaves 160 - 8 - 38 - 4 = 110 points for the
    // name; a very narrow tile leaves 0, not a negative width. The clip rectangle also stays
    // inside the strip's own.
    draw->PushClipRect(at, ImVec2(name_end, end.y), true);
    auto* font = ImGui::GetFont();
    draw->AddText(font, name_size, text_at, tile_u32(dot.colour), dot.mark.c_str());
    const float dot_w = font->CalcTextSizeA(name_size, FLT_MAX, 0, dot.mark.c_str()).x + 4;
    // The label must begin with the dot's mark and one space, as draw_shot builds it. The mark is
    // cut off by its length in bytes, which can exceed one for a single sign, and is painted apart
    // because it has a colour of its own.
    draw->AddText(font, name_size, ImVec2(text_at.x + dot_w, text_at.y), IM_COL32(0xCD, 0xD6, 0xF4, 255),
                  label.substr(dot.mark.size() + 1).c_str());
    draw->PopClipRect();
    // One frame at most: a pending pick outranks the selection, and the selection outranks the
    // hover.
    if (pick_pending) {
        if (refusal) draw->AddRectFilled(at, end, IM_COL32(0, 0, 0, 150), 4);
        else if (hovered) draw->AddRect(at, end, pick_blue, 4, 0, 2);
    } else if (selected) {
        draw->AddRect(ImVec2(at.x + 3, at.y + 3), ImVec2(end.x - 3, end.y - 3), pick_blue, 4, 0, 3);
    } else if (hovered) {
        draw->AddRect(ImVec2(at.x + 2, at.y + 2), ImVec2(end.x - 2, end.y - 2), IM_COL32(255, 255, 255, 255), 4, 0, 2);
    }
    // Shots sharing one OBS input carry a chip naming how many share it, at the top left.
    if (const auto sharing = card.build->model().shots_sharing_input(shot); !sharing.empty()) {
        // The shot itself comes first, then those sharing with it, so two sharers make the chip
        // read 3.
        std::vector<std::string> names{shot.name};
        for (const auto& [row, index] : sharing) names.push_back(card.build->model().layers[row].shots[index].name);
        const std::string chip = fmt::format("🔗{}", names.size());
        const std::string chip_hover =
            fmt::format("Shared by {}: a change to it changes each of them", fmt::join(names, ", "));
        const ImVec2 after = ImGui::GetCursorScreenPos();
        ImGui::SetCursorScreenPos(ImVec2(at.x + 3, at.y + 2));
        text(chip, std::nullopt, fonts::TextStyle::Small, chip_hover.c_str());
        ImGui::SetCursorScreenPos(after);
    }
    // A shot OBS didn't make says why, and scrolling words on an OBS without a browser source
    // don't pretend to roll.
    std::string warning;
    // A refusal counts only while item_a is empty: once it is set, an old refusal no longer marks
    // the tile.
    if (shot.obs_refusal && !shot.item_a)
        warning = refused_shot_text(*shot.obs_refusal);
    else if (card.in->no_browser_source && shot.source_type == show::SourceType::ScrollText)
        warning = no_browser_source_text;
    // Left of the sound badges, which sit over the tile's top-right corner (a row's right end).
    if (!warning.empty()) tile_warning_mark(warning, at, ImVec2(end.x - badges_width - 4, end.y));
    // The conflict badge left of the mute badge.
    float badge_x = end.x - 11;
    // badge_x starts 11 points in from the right edge and steps 19 left after a mute badge: with
    // both, the conflict badge is centred at end.x - 30, alone at end.x - 11.
    const float badge_y = row_form ? at.y + size.y / 2 : at.y + 11;
    if (can_sound) {
        answer.mute = sound_badge(ImVec2(badge_x, badge_y),
                                  {"mute_badge", shot.muted ? "🔇" : "🔊", shot.muted ? "🔇" : "🔊",
                                   shot.muted ? "Unmute" : "Mute",
                                   shot.muted ? IM_COL32(190, 60, 60, 255) : IM_COL32(70, 70, 70, 255),
                                   shot.muted ? IM_COL32(190, 60, 60, 255) : IM_COL32(110, 110, 110, 255)});
        badge_x -= 19;
    }
    if (stacked)
        answer.shared_sound = sound_badge(ImVec2(badge_x, badge_y),
                                          {"conflict_badge", "🔊##conflict_badge", "🔊",
                                           "Audio conflict — click to Solo or Cue",
                                           IM_COL32(180, 110, 20, 255), IM_COL32(220, 140, 30, 255)});
    // A press on a badge is not a press on the tile: without this, muting a shot would also stage
    // or select it.
    if (answer.mute || answer.shared_sound) answer.clicked = answer.right_clicked = false;
    return answer;
}

bool can_carry_sound(const Shot& shot) { return rows::audible_kind(shot); }

// A stacked entry belongs to one side. One with s.program set marks the tile only while the shot
// is on Program, any other only while it is in Preview.
bool is_stacked(const RowCard& card, std::size_t row, std::size_t index, bool in_preview, bool on_program) {
    return std::any_of(card.in->stacked.begin(), card.in->stacked.end(), [&](const StagingPort::StackedShot& s) {
        return s.row == row && s.shot == index && ((s.program && on_program) || (!s.program && in_preview));
    });
}

// The badge row's ON/OFF switch and the sound row's play key beside a tile.
void on_air_switch(const RowCard& card, std::size_t row, std::size_t index, const Shot& shot, bool on_program,
                   RowsPanelRequests& requests) {
    // The kind of switch comes from the card's row, while the request names the tile's own row,
    // which can be another one.
    const auto& layer = card.build->model().layers[card.row];
    const bool badge = layer.badge;
    std::string label;
    bool selected = false;
    std::string hover;
    if (badge) {
        label = on_program ? "ON" : "OFF";
        selected = on_program;
        hover = on_program ? "On air. Click to take this badge off, now."
                           : "Off. Click to put this badge on air, now. It stays through every TAKE until you turn it off.";
    } else {
        const auto song = song_switch(card.build->desk().fades().names(shot.id), on_program);
        label = song.label;
        selected = song.selected;
        hover = song.hover;
    }
    ImGui::SameLine(0, switch_spacing);
    if (selected) {
        ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0xF0 / 255.0f, 0x6E / 255.0f, 0x6E / 255.0f, 1));
    }
    const bool clicked = button(label + "##switch", true, hover.c_str(), ImVec2(switch_width, card.tile.y));
    if (selected) ImGui::PopStyleColor(2);
    if (!clicked) return;
    if (badge)
        requests.badge_switch = RowShot{row, index};
    else
        requests.play_or_fade_song = RowShot{row, index};
}

void draw_shot(const RowCard& card, std::size_t row, std::size_t index, std::size_t position, bool switches,
               RowsPanelRequests& requests) {
    const auto& build = *card.build;
    const auto& model = build.model();
    const auto& shot = model.layers[row].shots[index];
    // The staged rows may be fewer than the layers, so the row is checked before it is read; a row
    // beyond them counts as not staged.
    const bool on_program = row < model.program().rows.size() && model.program().rows[row] == shot.id;
    const bool in_preview = row < model.preview().rows.size() && model.preview().rows[row] == shot.id;
    const bool song_row = card.in->cue_building && model.layers[card.row].audio;
    const auto dot = tile_dot(shot, on_program, in_preview, song_row);
    const auto label = fmt::format("{} {}", dot.mark, shot.display_name(index));
    const bool selected = model.selection() == BuildSelection::of_shot(row, index);
    const bool pick_pending = model.pending_pick().has_value();
    std::optional<std::string> refusal;
    if (pick_pending) refusal = pick_refusal(model, row, index, model.pending_pick()->kind);
    // One ID per shot while rows hold no more than 4096 shots: row 2, index 5 gives 8197. It keeps
    // equal labels in the strip apart.
    ImGui::PushID(static_cast<int>(row * 4096 + index));
    // A second click on a staged tile takes it out of Preview: its hover says so.
    const char* staged_hover = in_preview && !song_row ? "In Preview: click again to take it out" : nullptr;
    const auto answer = shot_tile(card, shot, label, dot, selected, can_carry_sound(shot),
                                  is_stacked(card, row, index, in_preview, on_program), refusal, pick_pending,
                                  staged_hover);
    const ImVec2 tile_min = answer.min;
    if (answer.mute) requests.toggle_mute = RowShot{row, index};
    if (answer.shared_sound) requests.open_live_audio_sources = true;
    if (answer.drag_started && !build.state().dragged_shot) requests.drag_shot = RowShot{row, index};
    const bool dragging = build.state().dragged_group || build.state().dragged_shot;
    if (dragging && ImGui::IsMouseHoveringRect(tile_min, ImVec2(tile_min.x + card.tile.x, tile_min.y + card.tile.y), false)) {
        // Hovering a tile means the place after it: over the third tile, position 2, the target is
        // place 3 of the card's row.
        requests.drop_target = RowShot{card.row, position + 1};
        ImGui::GetWindowDrawList()->AddRect(tile_min, ImVec2(tile_min.x + card.tile.x, tile_min.y + card.tile.y),
                                            IM_COL32(0, 200, 0, 255), 4, 0, 2);
    }
    // With a pick pending, a click only places it, and only where there is no refusal; the tile is
    // neither staged nor selected.
    if (pick_pending) {
        if (answer.clicked && !refusal) requests.place_pick = RowsPanelRequests::PlacePick{row, PickTarget::Box, index};
    } else if (answer.clicked) {
        // In Preview, the click unstages the row; on Program only, staging is left alone; on
        // neither, the shot is staged. A song row skips all three, and the shot is selected in
        // each case.
        if (!song_row) {
            if (in_preview)
                requests.unstage_preview_row = row;
            else if (!on_program)
                requests.stage_shot = RowShot{row, index};
        }
        requests.select_shot = RowShot{row, index};
    }
    if (switches) {
        if (!pick_pending && ImGui::BeginPopupContextItem("##tile_menu")) {
            if (button("🗑 Remove", true, "Delete it from the show")) {
                requests.remove_shot = RowShot{row, index};
                ImGui::CloseCurrentPopup();
            }
            ImGui::EndPopup();
        }
        on_air_switch(card, row, index, shot, on_program, requests);
    }
    ImGui::PopID();
}

// A tile with items of its own over its picture (the sharing chip, the sound badges) leaves the
// cursor after the last of them, not after the tile: it is never passed over by its size.
bool tile_holds_items(const RowCard& card, const Shot& shot, std::size_t row, std::size_t index) {
    // Unlike is_stacked, this does not ask whether the entry's side matches. A yes too many costs
    // only the drawing of a tile out of sight; a no too many would upset the strip's layout.
    return can_carry_sound(shot) || shot.shares_input ||
           std::any_of(card.in->stacked.begin(), card.in->stacked.end(),
                       [&](const StagingPort::StackedShot& s) { return s.row == row && s.shot == index; });
}

void draw_group_tiles(const RowCard& card, const std::vector<const LayoutGroup*>& groups, RowsPanelRequests& requests) {
    for (const auto* group : groups) {
        layout_group_tile(card, *group, requests);
        ImGui::SameLine(0, 6);
    }
}

}  // namespace

void tile_warning_mark(const std::string& hover, ImVec2 at, ImVec2 end) {
    // Painted and tested by rectangle, not laid out as an item, so the mark leaves the cursor
    // alone and takes no clicks from the tile.
    auto* draw = ImGui::GetWindowDrawList();
    const ImVec2 mark = ImGui::CalcTextSize("⚠");
    const ImVec2 mark_at(end.x - mark.x - 5, at.y + 3);
    draw->AddText(mark_at, tile_amber, "⚠");
    record_item({"text", "⚠", true, hover, {}, false});
    if (ImGui::IsMouseHoveringRect(mark_at, ImVec2(mark_at.x + mark.x, mark_at.y + mark.y)))
        ImGui::SetTooltip("%s", hover.c_str());
}

bool add_tile_button(const std::string& id, bool highlighted, float w, float h) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const bool clicked = ImGui::InvisibleButton(id.c_str(), ImVec2(w, h));
    // Out of sight, the button is still laid out and can still answer, but its painting is
    // skipped.
    if (!ImGui::IsItemVisible()) return clicked;
    const bool hovered = ImGui::IsItemHovered();
    const ImU32 colour = highlighted ? pick_blue : hovered ? IM_COL32(0xB4, 0xB4, 0xB4, 255) : IM_COL32(0x5A, 0x5A, 0x5A, 255);
    const float thickness = highlighted ? 2.5f : 1.5f;
    auto* draw = ImGui::GetWindowDrawList();
    // A dashed outline 1 point inside the tile: 6-point dashes, 5-point gaps.
    const ImVec2 a(at.x + 1, at.y + 1), b(at.x + w - 1, at.y + h - 1);
    auto dashes = [&](ImVec2 from, ImVec2 to) {
        const float length = std::hypot(to.x - from.x, to.y - from.y);
        if (length <= 0) return;
        const ImVec2 dir((to.x - from.x) / length, (to.y - from.y) / length);
        // Steps of 11, a dash and its gap; the last dash is cut at the corner. A side of 25 gives
        // 0 to 6, 11 to 17 and 22 to 25.
        for (float s = 0; s < length; s += 11) {
            const float e = std::min(s + 6, length);
            draw->AddLine(ImVec2(from.x + dir.x * s, from.y + dir.y * s), ImVec2(from.x + dir.x * e, from.y + dir.y * e),
                          colour, thickness);
        }
    };
    dashes(a, ImVec2(b.x, a.y));
    dashes(ImVec2(b.x, a.y), b);
    dashes(b, ImVec2(a.x, b.y));
    dashes(ImVec2(a.x, b.y), a);
    auto* font = ImGui::GetFont();
    const ImVec2 plus = font->CalcTextSizeA(28, FLT_MAX, 0, "+");
    draw->AddText(font, 28, ImVec2(at.x + (w - plus.x) / 2, at.y + (h - plus.y) / 2), colour, "+");
    return clicked;
}

// Draws the strip from left to right in a scrolling child window: first gap, tiles with their
// groups and gaps, last gap, groups left over, then "+". The model is only read; what the user
// does is written into requests, for BuildDesk::carry_out to act on after the drawing.
void row_tiles(const RowCard& card, RowsPanelRequests& requests) {
    const auto& build = *card.build;
    const auto& model = build.model();
    const auto& layer = model.layers[card.row];
    const bool cue_building = card.in->cue_building;
    const bool switches = layer.badge || (cue_building && layer.audio);
    const auto tiles = row_tile_list(model.layers, card.row, layer.badge, cue_building);
    // This row's groups by their recorded place among the shots.
    std::vector<const LayoutGroup*> groups;
    // Pointers into the model's own list, good only while that list does not change; the model is
    // read-only during this pass.
    for (const auto& g : model.layout_groups)
        if (g.layer == card.row) groups.push_back(&g);
    // Stable, so groups recorded at one position keep the model's order from frame to frame.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const LayoutGroup* a, const LayoutGroup* b) { return a->position < b->position; });
    // Room for the scroll bar under the tiles plus 4 points; the negative width stops the child 8
    // points short of the right edge.
    const float height = card.tile.y + ImGui::GetStyle().ScrollbarSize + 4;
    ImGui::BeginChild("##tiles", ImVec2(-8, height), false, ImGuiWindowFlags_HorizontalScrollbar);
    if (drop_gap(card)) requests.drop_target = RowShot{card.row, 0};
    const bool pass_unseen = may_pass_unseen_items(build.state().dragged_group || build.state().dragged_shot);
    const float switch_part = switches ? switch_spacing + switch_width : 0.0f;
    UnseenRun unseen(4, switches);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const auto [row, index] = tiles[i];
        // Groups recorded at a shot's index stand before that shot. Only the card's own row is
        // matched, since positions count that row's shots.
        std::vector<const LayoutGroup*> here;
        if (row == card.row)
            for (const auto* g : groups)
                if (g->position == index) here.push_back(g);
        const bool gap = i > 0 && !switches;
        // A tile may be passed over only if no group stands before it and it holds no items of its
        // own; then its size alone describes it. With tiles 120 wide, that is 135 after a gap, 156
        // with a switch, and 120 for the first tile of a row without switches.
        if (pass_unseen && here.empty() && !tile_holds_items(card, model.layers[row].shots[index], row, index) &&
            unseen.pass(ImVec2((gap ? drop_gap_width : 0.0f) + card.tile.x + switch_part, card.tile.y)))
            continue;
        // Ends a run of passed tiles before anything real is drawn, and joins it to the same line.
        if (unseen.close()) ImGui::SameLine(0, 4);
        if (gap && drop_gap(card)) requests.drop_target = RowShot{card.row, index};
        draw_group_tiles(card, here, requests);
        draw_shot(card, row, index, i, switches, requests);
        ImGui::SameLine(0, 4);
    }
    if (unseen.close()) ImGui::SameLine(0, 4);
    // An empty row has no last gap: the first gap already stands for place 0.
    if (!tiles.empty() && drop_gap(card)) requests.drop_target = RowShot{card.row, tiles.size()};
    std::vector<const LayoutGroup*> rest;
    // Positions at or past the last shot matched no tile above: with 3 shots, a group at 3 or 7 is
    // drawn here.
    for (const auto* g : groups)
        if (g->position >= layer.shots.size()) rest.push_back(g);
    draw_group_tiles(card, rest, requests);
    const auto& draft = model.shot_draft();
    // A draft in any badge row lights this "+" too when the card is a badge row.
    const bool highlighted =
        draft && draft->row < model.layers.size() &&
        (draft->row == card.row || (layer.badge && model.layers[draft->row].badge));
    const bool pick_pending = model.pending_pick().has_value();
    const char* hover = pick_pending ? "Add it here as a new shot" : "Add a shot";
    const std::string plus_label = fmt::format("+##add_to_row_{}", card.row);
    bool clicked = add_tile_button(plus_label, highlighted, card.tile.x, card.tile.y);
    note_rows_anchor(*card.build, "row_plus");
    record_item({"button", "+", true, hover});
    // "+" presses the first row's; "+##add_to_row_N" a row of its own.
    if (recorded_press(plus_label)) clicked = true;
    // GetItemRectMin and IsItemHovered speak of the last item, so no other item may be added
    // between the "+" button and these lines.
    const ImVec2 plus_min = ImGui::GetItemRectMin(), plus_max = ImGui::GetItemRectMax();
    const bool plus_hovered = ImGui::IsItemHovered();
    if (plus_hovered) ImGui::SetTooltip("%s", hover);
    if (pick_pending && plus_hovered) ImGui::GetWindowDrawList()->AddRect(plus_min, plus_max, pick_blue, 4, 0, 2);
    // Only a row with neither role nor group takes a dropped group, as in drop_dragged. The
    // release is caught here, and the request goes out as a group action instead of a drop target.
    if (!layer.role && !layer.group && build.state().dragged_group && ImGui::IsMouseHoveringRect(plus_min, plus_max, false)) {
        ImGui::GetWindowDrawList()->AddRect(plus_min, plus_max, pick_blue, 4, 0, 2);
        if (ImGui::IsMouseReleased(ImGuiMouseButton_Left))
            requests.group_action = group_action::MoveGroupToRow{*build.state().dragged_group, card.row};
    }
    if (clicked) {
        if (pick_pending)
            requests.place_pick = RowsPanelRequests::PlacePick{card.row, PickTarget::Slot, 0};
        else
            requests.add_to_row = card.row;
    }
    // EndChild pairs with BeginChild whatever BeginChild returned, so no early return may be added
    // above.
    ImGui::EndChild();
}

}  // namespace app::ui
