// The layout card of the rows list: the group Build works on (the pinned one, else the focused
// one) or the selected shot, beside its title column (layout_card_title.cpp) its parts side by
// side from the back of the stack to the front, the ADD cell, and, while a cue is built, the
// layout chooser for a group with nothing in it yet.
#include "app/build/rows_list.h"

#include "app/desk_hooks/audio_port.h"
#include "app/build/part_header_row.h"
#include "app/build/rows_list_rules.h"
#include "app/build/saved_layouts.h"
#include "app/show/group_building.h"
#include "app/show/layout_widgets.h"
#include "app/show/refused_shot.h"
#include "app/ui/embedded_widgets.h"
#include "app/ui/layout_diagram.h"
#include "app/ui/shared_widgets.h"
#include "app/ui/text_fit.h"
#include "app/ui/widgets.h"
#include "settings/app_settings.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>

namespace app::ui {

// A "Guest" box waits for a guest of the room; a web page is the same kind of box, reached from
// Properties' type list.
constexpr const char* guest_entry_hover =
    "A remote guest of the room. A web page goes in a box too: in the box's Properties choose \"Guest / Web Page\" "
    "in the type list at the top, and paste the page's address into its Page URL field.";

namespace {

struct PartKind {
    const char* label;
    show::SourceType kind;
};
constexpr PartKind part_kinds[] = {
    {"Image or color", show::SourceType::Image}, {"Video", show::SourceType::Video},
    {"Title", show::SourceType::Title},          {"Lower third", show::SourceType::LowerThird},
    {"Scrolling text", show::SourceType::ScrollText}, {"Sound", show::SourceType::Audio},
    {"Slide show", show::SourceType::SlideShow}, {"Camera", show::SourceType::Camera},
    {"Screen capture", show::SourceType::ScreenCapture},
};

// Where to finish a box once its kind is chosen.
const char* box_kind_hint(show::SourceType kind) {
    using K = show::SourceType;
    if (kind == K::Video || kind == K::Image) return "Pick it in the Library →";
    if (kind == K::Title || kind == K::ScrollText) return "Type its words in Properties →";
    return "Finish it in Properties →";
}

// A chip across the middle of a tile; the tile under it takes the click.
void tile_chip(const std::string& label, ImVec2 tile_min, ImVec2 tile_size) {
    pill_label(ImGui::GetWindowDrawList(), tile_min, ImVec2(tile_min.x + tile_size.x, tile_min.y + tile_size.y), label,
               IM_COL32(137, 180, 250, 235));
    record_item({"chip", label, true, ""});
}

// Whether "✏" may change what the part is: a box waiting for a kind, or a plain shot of a kind
// that can become another in the same place.
bool changeable_part(const Shot& shot) {
    return shot.box_wants || (!shot.box_label && kind_changeable_in_place(shot.source_type));
}

// The "✏" on a part's label line; true when clicked.
bool change_button(const std::string& name) {
    const char* hover = "Change what this part is (a picture, a camera, a title …), in the same place and size";
    ImGui::SameLine(0, 4);
    auto* font = ImGui::GetFont();
    const ImVec2 size = font->CalcTextSizeA(12, FLT_MAX, 0, "✏");
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::PushID("part_change");
    bool clicked = ImGui::InvisibleButton("##pencil", ImVec2(size.x + 2, size.y));
    ImGui::PopID();
    const bool hovered = ImGui::IsItemHovered();
    const auto label = "✏ " + name;
    record_drawn_item({"button", label, true, hover});
    if (recorded_press(label)) clicked = true;
    if (hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        ImGui::SetTooltip("%s", hover);
    }
    const ImU32 colour = hovered ? IM_COL32(0xF9, 0xE2, 0xAF, 255) : ImGui::GetColorU32(ImGuiCol_TextDisabled);
    ImGui::GetWindowDrawList()->AddText(font, 12, at, colour, "✏");
    return clicked;
}

// Whether the shot may carry a name band: a box waiting for a kind, or a plain picture shot.
bool may_have_name_band(const Shot& shot) {
    if (shot.box_wants) return true;
    if (shot.box_label) return false;
    using K = show::SourceType;
    switch (shot.source_type) {
        case K::Video: case K::Image: case K::Camera: case K::ScreenCapture: case K::NdiSource:
        case K::SlideShow: case K::BrowserSource:
            return true;
        default:
            return false;
    }
}

// The name pill in the tile's top-right corner: "🏷 {}" for a band, "+ Name" on the selected shot.
std::optional<ShotId> name_pill(const ShowModel& model, const Shot& shot, std::size_t row, std::size_t index,
                                ImVec2 tile_min, float tile_w, bool selected, RowsPanelRequests& requests) {
    std::pair<std::size_t, std::size_t> band_at{};
    const Shot* band = following_band(model, shot.id, &band_at);
    if (!band && !selected) return std::nullopt;
    std::optional<ShotId> shown;
    if (band) shown = band->id;
    std::string label;
    std::string hover;
    if (band) {
        const std::string words = band_words(*band);
        label = "🏷 " + words;
        hover = fmt::format("Its name banner, “{}”: click for its words and look in Properties", words);
    } else {
        label = "+ Name";
        hover = "A name banner along the bottom of it, which moves and sizes with it";
    }
    auto* font = ImGui::GetFont();
    // Cut with "…" to leave room for the waiting badge at the tile's other corner.
    const float room = tile_w - 18 - (shot.box_wants ? 26.0f : 0.0f);
    const std::string shown_text = app::elide_to_width(label, room, [font](std::string_view t) {
        return font->CalcTextSizeA(11, FLT_MAX, 0, t.data(), t.data() + t.size()).x;
    });
    const float text_w = font->CalcTextSizeA(11, FLT_MAX, 0, shown_text.c_str()).x;
    const float w = std::max(text_w + 10, band ? 30.0f : 58.0f);
    const ImVec2 at(tile_min.x + tile_w - 4 - w, tile_min.y + 4);
    const ImVec2 after = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(at);
    ImGui::PushID("name_pill");
    bool clicked = ImGui::InvisibleButton("##pill", ImVec2(w, 17));
    ImGui::PopID();
    const bool hovered = ImGui::IsItemHovered();
    record_drawn_item({"pill", label, true, hover, shown_text});
    if (recorded_press(label)) clicked = true;
    if (hovered) ImGui::SetTooltip("%s", hover.c_str());
    const bool band_selected = band && model.selection() == BuildSelection::of_shot(band_at.first, band_at.second);
    auto* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(at, ImVec2(at.x + w, at.y + 17),
                        band_selected ? IM_COL32(50, 95, 170, 255) : IM_COL32(0, 0, 0, hovered ? 235 : 190), 3);
    draw->PushClipRect(at, ImVec2(at.x + w - 3, at.y + 17), true);
    draw->AddText(font, 11, ImVec2(at.x + (w - text_w) / 2, at.y + 2), IM_COL32_WHITE, shown_text.c_str());
    draw->PopClipRect();
    ImGui::SetCursorScreenPos(after);
    if (!clicked) return shown;
    if (band)
        requests.select_shot = RowShot{band_at.first, band_at.second};
    else
        requests.add_name_band = RowShot{row, index};
    return shown;
}

// A part's right-click menu: standby and remove while a group is pinned, and its place in the
// stack. True when an entry was chosen.
bool part_menu(const BuildDesk& build, std::size_t row, bool in_preview, RowsPanelRequests& requests) {
    bool chosen = false;
    if (build.model().pinned_group()) {
        if (in_preview && button("Standby", true, "Out of Preview for now; still this group's. Click the part to bring it back.")) {
            requests.unstage_group_row = row;
            chosen = true;
        }
        if (button("Remove from this group", true,
                   "This group shows nothing here. The shot leaves the show, unless another group uses it. Its file "
                   "stays in the Media Library.")) {
            requests.drop_row_from_group = row;
            chosen = true;
        }
        separator(6);
    }
    const auto [up, down] = build.part_order_moves(row);
    constexpr const char* no_further = "Already as far as it goes this way.";
    if (button("Move up", up,
               up ? "One place toward TOP in the Layout row: in front of the part beside it, empty or not. Other groups "
                    "keep their own order."
                  : no_further)) {
        requests.group_action = group_action::MovePart{row, true};
        chosen = true;
    }
    if (button("Move down", down,
               down ? "One place toward BOTTOM in the Layout row: behind the part beside it, empty or not. Other "
                      "groups keep their own order."
                    : no_further)) {
        requests.group_action = group_action::MovePart{row, false};
        chosen = true;
    }
    return chosen;
}

// The shot a part (or its band row) shows: the selected one on that row while the card shows no
// group, else the group's.
std::optional<std::size_t> part_shot_index(const ShowModel& model, std::size_t row, std::optional<ShotId> group) {
    std::optional<std::size_t> index;
    if (!group && model.selection().is_shot() && model.selection().row == row)
        index = model.selection().shot;
    else
        index = model.group_part_shot_index(group, row);
    if (index && (row >= model.layers.size() || *index >= model.layers[row].shots.size())) index.reset();
    return index;
}

ImU32 staging_colour(const ShowModel& model, std::size_t row, const ShotId& id) {
    if (row < model.program().rows.size() && model.program().rows[row] == id) return IM_COL32(190, 60, 60, 255);
    if (row < model.preview().rows.size() && model.preview().rows[row] == id) return IM_COL32(70, 160, 70, 255);
    return IM_COL32(0xCD, 0xD6, 0xF4, 255);
}

// The tab at a person's cell's lower left: "+ Banner" to make their name banner, "🏷 Banner"
// to select it, coloured by where it is staged.
void banner_tab(const ShowModel& model, std::size_t band_row, std::optional<ShotId> group, ImVec2 tile_min,
                float tile_h, RowsPanelRequests& requests) {
    const auto band = part_shot_index(model, band_row, group);
    const std::string label = band ? "🏷 Banner" : "+ Banner";
    const char* hover = band ? "Its background, opacity, corners and words" : "Add a name banner for them";
    auto* font = ImGui::GetFont();
    const float w = font->CalcTextSizeA(11, FLT_MAX, 0, label.c_str()).x + 10;
    const float text_h = ImGui::GetFontSize() + 2;
    const ImVec2 at(tile_min.x + 4, tile_min.y + tile_h - text_h - 19);
    const ImVec2 after = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(at);
    ImGui::PushID(static_cast<int>(band_row));
    bool clicked = ImGui::InvisibleButton("layout_banner", ImVec2(w, 17));
    ImGui::PopID();
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover);
    record_drawn_item({"tab", label, true, hover});
    if (recorded_press(label)) clicked = true;
    auto* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(at, ImVec2(at.x + w, at.y + 17), IM_COL32(0, 0, 0, 190), 3);
    const ImU32 colour = band ? staging_colour(model, band_row, model.layers[band_row].shots[*band].id) : IM_COL32_WHITE;
    draw->AddText(font, 11, ImVec2(at.x + 5, at.y + 2), colour, label.c_str());
    ImGui::SetCursorScreenPos(after);
    if (!clicked) return;
    if (band)
        requests.select_shot = RowShot{band_row, *band};
    else
        requests.add_to_row = band_row;
}

// A part's sound as a thin meter over its name line: red while it sounds on Program, green in
// Preview; nothing while its level is not known.
void level_readout(const ShotLevel& level, ImVec2 tile_min, ImVec2 tile_max, float text_h) {
    if (!level.known) return;
    const float share = std::clamp((level.level + 60.0f) / 60.0f, 0.0f, 1.0f);
    const float y = tile_max.y - text_h - 4;
    const ImVec2 from(tile_min.x + 4, y), to(tile_max.x - 4, y + 3);
    auto* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(from, to, IM_COL32(0, 0, 0, 160), 1);
    draw->AddRectFilled(from, ImVec2(from.x + (to.x - from.x) * share, to.y),
                        level.on_program ? IM_COL32(235, 90, 90, 255) : IM_COL32(110, 200, 110, 255), 1);
    record_item({"level", fmt::format("{:.0f} dB", level.level), true, ""});
}

void part_cell(const RowCard& card, const BoxLabel& entry, std::optional<ShotId> group, std::vector<ShotId>& pill_bands,
               RowsPanelRequests& requests) {
    const auto& model = card.build->model();
    const auto index = part_shot_index(model, entry.row, group);
    float width = card.tile.x;
    if (index && model.layers[entry.row].shots[*index].source_type == show::SourceType::Audio)
        width = std::round(card.tile.x * 0.55f);
    ImGui::PushID(static_cast<int>(entry.row));
    ImGui::BeginGroup();
    weak_text(entry.label, fonts::TextStyle::Small);
    const bool pick_pending = model.pending_pick().has_value();
    // What changes a part, its name pill and its waiting badge belong to Build's own editing.
    const bool editing = card.in->cue_building;
    const bool guests_offered = editing;
    if (index && editing && !pick_pending && changeable_part(model.layers[entry.row].shots[*index])) {
        const auto& shot = model.layers[entry.row].shots[*index];
        if (change_button(shot.display_name(*index))) {
            ImGui::OpenPopup("part_change_menu");
            ImGui::SetNextWindowPos(ImVec2(ImGui::GetItemRectMin().x, ImGui::GetItemRectMax().y));
        }
        if (ImGui::BeginPopup("part_change_menu")) {
            box_kind_menu("Change to:", guests_offered, entry.row, *index, requests);
            ImGui::EndPopup();
        }
    }
    if (!index) {
        const bool draft_here = model.shot_draft() && model.shot_draft()->row == entry.row;
        const char* hover = pick_pending ? "Add it here" : "Add a shot";
        const auto label = fmt::format("+ {}", entry.label);
        bool clicked = add_tile_button("##empty_part", draft_here, width, card.tile.y);
        record_drawn_item({"button", label, true, hover});
        if (recorded_press(label)) clicked = true;
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover);
        if (clicked) {
            if (pick_pending)
                requests.place_pick = RowsPanelRequests::PlacePick{entry.row, PickTarget::Slot, 0};
            else
                requests.add_to_row = entry.row;
        }
        ImGui::EndGroup();
        ImGui::PopID();
        return;
    }
    const auto& shot = model.layers[entry.row].shots[*index];
    const bool on_program = entry.row < model.program().rows.size() && model.program().rows[entry.row] == shot.id;
    const bool in_preview = entry.row < model.preview().rows.size() && model.preview().rows[entry.row] == shot.id;
    // Red only while what the card shows is Program's: its group, or the lone shot itself.
    bool live = on_program;
    if (group) {
        const auto* air = card.air ? card.air->of(*group) : nullptr;
        live = air && air->on_program;
    }
    const auto dot = tile_dot(shot, on_program && live, in_preview, false);
    const auto title = fmt::format("{} {}", dot.mark, shot.display_name(*index));
    // The tile's two lines: what the box is, and what it holds or still waits for.
    const auto caption = part_caption(model, shot, shot.display_name(*index));
    const auto detail_line = fmt::format("{} {}", dot.mark, caption.detail);
    const bool selected = model.selection() == BuildSelection::of_shot(entry.row, *index);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    bool clicked = ImGui::InvisibleButton("##part_tile", ImVec2(width, card.tile.y));
    bool open_menu = ImGui::IsItemClicked(ImGuiMouseButton_Right);
    // A part the pinned group put on standby comes back with a click.
    const char* standby = model.part_on_standby(entry.row) && !in_preview ? "On standby: click to bring it back" : "";
    if (*standby && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", standby);
    if (!blank_name(shot.name)) note_rows_anchor(*card.build, "part:" + shot.name);
    if (shot.box_label && !shot.box_wants) note_rows_anchor(*card.build, "place:" + *shot.box_label);
    record_item({"part", title, true, standby, caption.title + "\n" + caption.detail, selected});
    if (recorded_press(title)) clicked = true;
    if (right_clicked(title)) open_menu = true;
    auto* draw = ImGui::GetWindowDrawList();
    const ImVec2 end(at.x + width, at.y + card.tile.y);
    draw->AddRectFilled(at, end, IM_COL32(0x24, 0x24, 0x2E, 255), 4);
    const float text_h = ImGui::GetFontSize() + 2;
    if (card.tile.y > text_h + 8)
        paint_shot_still(*card.build, shot, ImVec2(at.x + 3, at.y + 3), ImVec2(end.x - 3, end.y - text_h - 2), 2);
    draw->PushClipRect(at, end, true);
    if (card.tile.y > 2 * text_h + 8) {
        // Top left, beside the badge of a box that still waits for its camera or guest.
        const ImVec2 title_at(at.x + (editing && shot.box_wants ? 30 : 5), at.y + 4);
        const ImVec2 title_size = ImGui::CalcTextSize(caption.title.c_str());
        draw->AddRectFilled(ImVec2(title_at.x - 2, title_at.y), ImVec2(title_at.x + title_size.x + 2, title_at.y + text_h),
                            IM_COL32(0x11, 0x11, 0x1B, 200), 2);
        draw->AddText(title_at, IM_COL32(0xA6, 0xAD, 0xC8, 255), caption.title.c_str());
    }
    const auto detail_colour = caption.placeholder ? IM_COL32(230, 160, 40, 255)
                                                   : IM_COL32(dot.colour[0], dot.colour[1], dot.colour[2], 255);
    draw->AddText(ImVec2(at.x + 5, end.y - text_h), detail_colour, detail_line.c_str());
    draw->PopClipRect();
    if (selected) draw->AddRect(at, end, IM_COL32(0xF9, 0xE2, 0xAF, 255), 4, 0, 2);
    if (const auto* audio = card.build->audio_desk())
        level_readout(shot_input_level(model, audio->input_levels(), entry.row, *index), at, end, text_h);
    if (std::find(card.build->state().multi_selection.begin(), card.build->state().multi_selection.end(), shot.id) !=
        card.build->state().multi_selection.end())
        draw->AddRect(ImVec2(at.x + 1, at.y + 1), ImVec2(end.x - 1, end.y - 1), IM_COL32(180, 190, 254, 255), 4, 0, 2);
    if (editing && shot.box_wants) {
        const bool guest = shot.box_wants == show::SourceType::BrowserSource;
        const auto hover = fmt::format("{}: {}", shot.name,
                                       guest ? "no guest yet: one admitted in Show is put here"
                                             : "no camera yet: choose one in Feeds, now or in Show");
        const ImVec2 b(at.x + 4, at.y + 4);
        draw->AddRectFilled(b, ImVec2(b.x + 22, b.y + 17), IM_COL32(230, 160, 40, 255), 3);
        draw->AddText(ImVec2(b.x + 5, b.y + 1), IM_COL32(17, 17, 27, 255), "⚠");
        record_item({"badge", "⚠", true, hover});
        if (ImGui::IsMouseHoveringRect(b, ImVec2(b.x + 22, b.y + 17))) ImGui::SetTooltip("%s", hover.c_str());
    }
    if (shot.obs_refusal && !shot.item_a) tile_warning_mark(refused_shot_text(*shot.obs_refusal), at, end);
    if (editing && !pick_pending && may_have_name_band(shot))
        if (const auto band = name_pill(model, shot, entry.row, *index, at, width, selected, requests))
            pill_bands.push_back(*band);
    if (entry.band_row) banner_tab(model, *entry.band_row, group, at, card.tile.y, requests);
    // An empty box asks what it is for; once told, it says where to finish it.
    const auto& last_kind = card.build->state().last_box_kind;
    const bool empty_box = shot.box_label && !shot.box_wants && !pick_pending;
    if (last_kind && last_kind->first == shot.id)
        tile_chip(box_kind_hint(last_kind->second), at, ImVec2(width, card.tile.y));
    else if (empty_box)
        tile_chip("Choose… ▾", at, ImVec2(width, card.tile.y));
    // The box a new layout waits on opens its list at once, naming itself, under its tile.
    const bool awaited = empty_box && card.build->state().box_awaiting_content == shot.id;
    if (empty_box && (clicked || awaited)) {
        ImGui::OpenPopup("box_content_menu");
        ImGui::SetNextWindowPos(ImVec2(at.x, end.y));
    }
    if (awaited) requests.awaiting_box_opened = true;
    if (ImGui::BeginPopup("box_content_menu")) {
        requests.box_chooser_open = true;
        box_kind_menu(fmt::format("In {}:", shot.box_label ? *shot.box_label : std::string("the box")), guests_offered,
                      entry.row, *index, requests, card.build);
        ImGui::EndPopup();
    }
    if (open_menu) ImGui::OpenPopup("part_menu");
    if (ImGui::BeginPopup("part_menu")) {
        if (part_menu(*card.build, entry.row, in_preview, requests)) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    // Shift (or the Super key) adds the part to a selection of boxes to edit together.
    const auto& io = ImGui::GetIO();
    const bool adding = (io.KeyShift || io.KeySuper) && model.selection().is_shot() && !selected;
    if (clicked) {
        if (pick_pending) {
            requests.place_pick = RowsPanelRequests::PlacePick{entry.row, PickTarget::Box, *index};
        } else if (adding) {
            requests.toggle_in_selection = RowShot{entry.row, *index};
        } else {
            requests.select_shot = RowShot{entry.row, *index};
            requests.stage_shot = RowShot{entry.row, *index};
            requests.stage_group_row = entry.row;
        }
    }
    ImGui::EndGroup();
    ImGui::PopID();
}

struct BannerChip {
    std::string words;
    std::size_t row = 0;
    std::size_t index = 0;
    ShotId band;
    bool selected = false;
};

// The group's name banners that no cell shows as a pill: a framed column of one button each,
// scrolling when they outgrow the row; a click opens that banner for its words and look.
void name_banners_column(float width, float height, ImVec4 heading, ImVec4 fill, const std::vector<BannerChip>& entries,
                         RowsPanelRequests& requests) {
    ImGui::BeginGroup();
    text("NAMES", heading, fonts::TextStyle::Small,
         "Name banners whose part isn't in this row: click one for its words and look");
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 inner(width - 8, std::max(0.0f, height - 8));
    // The frame goes under the list: the scroll area draws after its parent.
    auto* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(at, ImVec2(at.x + width, at.y + inner.y + 8), ImGui::GetColorU32(fill), 4);
    draw->AddRect(at, ImVec2(at.x + width, at.y + inner.y + 8), IM_COL32(70, 70, 70, 255), 4, 0, 1);
    ImGui::SetCursorScreenPos(ImVec2(at.x + 4, at.y + 4));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
    ImGui::BeginChild("name_banners", inner, false);
    for (const auto& entry : entries) {
        ImGui::PushID(static_cast<int>(entry.row));
        ImGui::PushID(static_cast<int>(entry.index));
        if (selectable("🏷 " + entry.words, std::nullopt, entry.selected, entry.words.c_str()))
            requests.select_shot = RowShot{entry.row, entry.index};
        ImGui::PopID();
        ImGui::PopID();
    }
    ImGui::EndChild();
    ImGui::PopStyleColor();
    ImGui::SetCursorScreenPos(ImVec2(at.x, at.y + inner.y + 8));
    ImGui::Dummy(ImVec2(width, 0));
    ImGui::EndGroup();
}

// "BOTTOM" or "TOP", level with the middle of the cells.
void stack_marker(const char* label, const char* hover) {
    ImGui::BeginGroup();
    ImGui::Dummy(ImVec2(0, 24));
    text(label, ImGui::GetStyle().Colors[ImGuiCol_TextDisabled], fonts::TextStyle::Small, hover);
    ImGui::EndGroup();
}

// The ADD cell: a new part of a kind, or, while a new shot is drafted for the group's first row
// without a shot, that draft put there.
void add_cell(const RowCard& card, std::optional<ShotId> group, RowsPanelRequests& requests) {
    const auto& model = card.build->model();
    std::optional<std::size_t> unfilled;
    if (group && model.shot_draft()) unfilled = model.first_unfilled_row_layer(group);
    const bool highlighted = unfilled && model.shot_draft()->row == *unfilled;
    ImGui::BeginGroup();
    weak_text("ADD", fonts::TextStyle::Small);
    const char* hover = highlighted ? "Add it here, as a new part of this group"
                                    : "Add a part to this group: a picture, a video, a title, a lower third, "
                                      "scrolling text, sound, a camera. As many as you like, of any kind.";
    bool clicked = add_tile_button("##layout_add", highlighted, card.tile.x, card.tile.y);
    note_rows_anchor(*card.build, "layout_add");
    record_item({"button", "ADD", true, hover});
    if (recorded_press("ADD")) clicked = true;
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover);
    // Highlighted, ADD is where the draft goes: never the kind menu, which would start another.
    if (clicked && highlighted)
        requests.place_pick = RowsPanelRequests::PlacePick{*unfilled, PickTarget::Slot, 0};
    else if (clicked)
        ImGui::OpenPopup("layout_row_add_part");
    if (ImGui::BeginPopup("layout_row_add_part")) {
        ImGui::Dummy(ImVec2(150, 0));
        auto item = [&](const char* label, show::SourceType kind) {
            const bool chosen =
                selectable(label, std::nullopt, false, kind == show::SourceType::BrowserSource ? guest_entry_hover : nullptr);
            note_rows_anchor(*card.build, std::string("add:") + label, false);
            if (!chosen) return;
            requests.group_action = group_action::AddPartOfKind{kind};
            ImGui::CloseCurrentPopup();
        };
        for (const auto& kind : part_kinds) item(kind.label, kind.kind);
        // Guests are offered while building a cue.
        if (card.in->cue_building) item("Guest", show::SourceType::BrowserSource);
        ImGui::EndPopup();
    }
    ImGui::EndGroup();
}

}  // namespace

// A box's or a part's kind list ("In {}:" or "Change to:"): the part kinds but sound and lower
// third, and "Guest" when guests are offered; the chosen one becomes the box's request.
void box_kind_menu(const std::string& heading, bool guests, std::size_t row, std::size_t index,
                   RowsPanelRequests& requests, const BuildDesk* anchors) {
    ImGui::Dummy(ImVec2(160, 0));
    text(heading);
    auto choose = [&](const char* label, show::SourceType kind) {
        const bool picked =
            selectable(label, std::nullopt, false, kind == show::SourceType::BrowserSource ? guest_entry_hover : nullptr);
        if (anchors) note_rows_anchor(*anchors, fmt::format("kind:{}", label), false);
        if (!picked) return;
        requests.box_kind = {{RowShot{row, index}, kind}};
        ImGui::CloseCurrentPopup();
    };
    for (const auto& kind : part_kinds)
        if (kind.kind != show::SourceType::Audio && kind.kind != show::SourceType::LowerThird) choose(kind.label, kind.kind);
    if (guests) choose("Guest", show::SourceType::BrowserSource);
}

void layout_chooser(BuildDesk& build, std::optional<ShotId> group) {
    const auto* settings = build.app_settings();
    auto shown = build.layout_set_shown();
    auto family = static_cast<std::uint8_t>(shown);
    if (layout_family_chooser(family)) {
        shown = static_cast<show::LayoutSet>(family);
        build.show_layout_set(shown);
    }
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    auto wrap = [&](bool first) {
        if (first) return;
        ImGui::SameLine();
        if (ImGui::GetCursorScreenPos().x + 68 > right) ImGui::NewLine();
    };
    const bool top = build.model().guest_layout().pip_orientation == show::PipOrientation::Top;
    if (shown != show::LayoutSet::Mine) {
        const auto general = layout_shot::general_layouts().size();
        const auto set = shown == show::LayoutSet::General ? layout_shot::general_layouts() : layout_shot::ttrpg_layouts();
        for (std::size_t i = 0; i < set.size(); ++i) {
            std::vector<TileBox> boxes;
            for (const auto& p : layout_shot::main_plus_pips_parts(set[i], top)) boxes.push_back({p.name, p.x, p.y, p.w, p.h});
            wrap(i == 0);
            const auto hover =
                set[i].description.empty()
                    ? fmt::format("{}: its boxes, each filled with anything (a picture, a video, a camera, slides, "
                                  "words). + ADD then adds more.",
                                  set[i].name)
                    : fmt::format("{}: {}", set[i].name, set[i].description);
            const bool picked = new_group_tile(56, 32, boxes, std::string(set[i].name), hover);
            note_rows_anchor(build, "layout:" + std::string(set[i].name), false);
            if (picked)
                build.apply_layout_choice(LayoutSource::BuiltIn, shown == show::LayoutSet::General ? i : general + i,
                                          std::nullopt, group);
        }
        return;
    }
    if (!settings || settings->my_layouts.empty()) {
        weak_text("None yet: ▦ Save as layout, under a cue's PICTURE, keeps one here.");
        return;
    }
    LayoutDeleteRequest deleted;
    for (std::size_t i = 0; i < settings->my_layouts.size(); ++i) {
        const auto& layout = settings->my_layouts[i];
        std::vector<TileBox> boxes;
        for (const auto& b : layout.boxes) boxes.push_back({b.label, b.rect[0], b.rect[1], b.rect[2], b.rect[3]});
        wrap(i == 0);
        ImGui::PushID(static_cast<int>(i));
        const bool picked = new_group_tile(
            56, 32, boxes, layout.name,
            fmt::format("{}: yours, saved from a group, for any show. Right-click to delete it.", layout.name));
        note_rows_anchor(build, "layout:" + layout.name, false);
        if (picked) build.apply_layout_choice(LayoutSource::Mine, i, std::nullopt, group);
        if (ImGui::BeginPopupContextItem("##mine_menu")) {
            delete_layout_menu_item(i, deleted);
            ImGui::EndPopup();
        }
        ImGui::PopID();
    }
    if (deleted.set) build.delete_saved_layout(deleted.layout);
}

namespace {

// The item actions a part cell or the ADD cell may write, one flag each.
std::array<bool, 7> item_actions(const RowsPanelRequests& r) {
    return {r.toggle_in_selection.has_value(), r.select_shot.has_value(),  r.grow_layer.has_value(),
            r.place_pick.has_value(),          r.group_action.has_value(), r.unstage_group_row.has_value(),
            r.drop_row_from_group.has_value()};
}

// What the card shows: the pinned group, else the focused one, unless a lone shot stands in for
// it; no group while that group is gone.
struct CardSubject {
    std::optional<ShotId> focused;
    bool lone_shot = false;
    std::optional<ShotId> group;
    const LayoutGroup* shown = nullptr;  // the group's record
};

CardSubject card_subject(BuildDesk& build) {
    const auto& model = build.model();
    CardSubject subject;
    subject.focused = focused_layout_group(model, build.desk().groups());
    subject.lone_shot = !model.pinned_group() && plain_shot_selected(model);
    subject.group = model.pinned_group() ? model.pinned_group() : (subject.lone_shot ? std::nullopt : subject.focused);
    if (subject.group && !model.group_by_id(*subject.group)) subject.group.reset();
    subject.shown = subject.group ? model.group_by_id(*subject.group) : nullptr;
    return subject;
}

// The title column's name and tag: the group's, or the lone shot's.
LayoutCardTitle card_title(const ShowModel& model, const RowCard& card, const CardSubject& subject) {
    LayoutCardTitle title;
    title.card = &card;
    title.single_shot = subject.lone_shot && !subject.shown;
    title.focused = subject.focused;
    std::optional<std::size_t> target_row;
    if (subject.shown) {
        title.name = subject.shown->name;
        target_row = subject.shown->layer;
    } else if (subject.lone_shot) {
        title.name = model.layers[model.selection().row].shots[model.selection().shot].display_name(model.selection().shot);
        target_row = model.selection().row;
    }
    if (target_row && *target_row < model.layers.size()) title.tag = model.layer_tag(*target_row);
    return title;
}

// While a cue is built, a person's name band is no cell of its own but a chip after the cells
// (a band's backing, not even that); true for such a band.
bool band_chip(const ShowModel& model, const RowCard& card, const BoxLabel& entry, std::optional<ShotId> group,
               std::vector<BannerChip>& banners) {
    if (!card.in->cue_building) return false;
    const auto index = part_shot_index(model, entry.row, group);
    if (!index) return false;
    const auto& shot = model.layers[entry.row].shots[*index];
    if (!shot.band_of) return false;
    if (!shot.backing)
        banners.push_back({blank_name(shot.lower_third_text) ? shot.name : shot.lower_third_text, entry.row, *index,
                           shot.id, model.selection() == BuildSelection::of_shot(entry.row, *index)});
    return true;
}

// The next cell beside the last one, or on a new line where it would pass the card's right edge.
void next_cell(bool& first, float cell_width, float right) {
    if (!first) {
        ImGui::SameLine(0, 6);
        if (ImGui::GetCursorScreenPos().x + cell_width > right) ImGui::NewLine();
    }
    first = false;
}

// The part cells from the back of the stack to the front, then the name banners no cell shows
// as a pill.
void part_cells(const RowCard& card, const std::vector<BoxLabel>& entries, std::optional<ShotId> group, float right,
                bool& first, RowsPanelRequests& requests) {
    const auto& model = card.build->model();
    std::vector<BannerChip> banners;
    std::vector<ShotId> pill_bands;
    for (const auto& entry : entries) {
        if (band_chip(model, card, entry, group, banners)) continue;
        next_cell(first, card.tile.x, right);
        part_cell(card, entry, group, pill_bands, requests);
    }
    std::erase_if(banners, [&](const BannerChip& chip) {
        return std::find(pill_bands.begin(), pill_bands.end(), chip.band) != pill_bands.end();
    });
    if (banners.empty()) return;
    if (!first) ImGui::SameLine(0, 6);
    name_banners_column(std::max(card.tile.x, 140.0f), card.tile.y, ImGui::GetStyle().Colors[ImGuiCol_TextDisabled],
                        ImGui::GetStyle().Colors[ImGuiCol_FrameBg], banners, requests);
    first = false;
}

// While a cue is built, a group with nothing in it yet offers the layouts in ADD's place, unless
// ADD is where the open draft goes.
void add_or_layouts(BuildDesk& build, const RowCard& card, const CardSubject& subject, bool first,
                    RowsPanelRequests& requests) {
    const auto& model = build.model();
    const auto* g = subject.shown;
    const bool empty_group =
        g && std::none_of(g->parts.begin(), g->parts.end(), [](const GroupPart& p) { return p.shot.has_value(); });
    const auto canvas = model.obs().canvas_size();
    const auto unfilled = g && model.shot_draft() ? model.first_unfilled_row_layer(g->id) : std::nullopt;
    const bool add_highlighted = unfilled && model.shot_draft()->row == *unfilled;
    if (card.in->cue_building && empty_group && canvas.height <= canvas.width && !model.pending_pick() && !add_highlighted) {
        layout_chooser(build, g->id);
        return;
    }
    if (!first) ImGui::SameLine(0, 6);
    add_cell(card, subject.group, requests);
}

// The card's cells: BOTTOM, the parts, the banners, ADD or the layouts, TOP.
void card_cells(BuildDesk& build, const RowCard& card, const CardSubject& subject, float right,
                RowsPanelRequests& requests) {
    const auto& model = build.model();
    const auto entries = subject.shown ? box_labels(model, subject.shown->id, subject.shown->id)
                                       : selection_box_labels(model, subject.focused);
    // Outside Build's own editing the stack's ends are named, for the right-click moves.
    const bool markers = !entries.empty() && !card.in->cue_building;
    bool first = true;
    if (markers) {
        stack_marker("BOTTOM", "The back of the stack: the part beside this is behind all the others. Right-click "
                               "a part to move it up or down.");
        first = false;
    }
    const auto before_cells = item_actions(requests);
    part_cells(card, entries, subject.group, right, first, requests);
    add_or_layouts(build, card, subject, first, requests);
    // An action on a part of the group in focus works on that group: it is staged (and so
    // pinned) first, when nothing is pinned and no lone shot stands in for it.
    if (item_actions(requests) != before_cells && !model.pinned_group() && !subject.lone_shot && subject.focused &&
        model.group_by_id(*subject.focused))
        build.stage_layout_group(*subject.focused);
    if (!markers) return;
    ImGui::SameLine(0, 6);
    stack_marker("TOP", "The front of the stack: the part beside this is in front of all the others in this "
                        "group. Your own layers are in front of the whole group.");
}

// The card's background and border, tinted by its row colour.
void layout_card_frame(ImDrawList* draw, const RowColour& colour, ImVec2 top, ImVec2 bottom) {
    ImU32 fill = IM_COL32(0x1E, 0x1E, 0x2E, 255);
    ImU32 stroke = IM_COL32(90, 95, 127, 128);
    if (colour.kind != RowColour::Kind::None) {
        const auto c = colour.rgb;
        auto mix = [](int base, int to) { return static_cast<int>(std::clamp(std::round(base + (to - base) * 0.1), 0.0, 255.0)); };
        fill = IM_COL32(mix(0x1E, c[0]), mix(0x1E, c[1]), mix(0x2E, c[2]), 255);
        stroke = IM_COL32(static_cast<int>(c[0] * 0.8 + 0.5), static_cast<int>(c[1] * 0.8 + 0.5),
                          static_cast<int>(c[2] * 0.8 + 0.5), 0xCC);
    }
    draw->AddRectFilled(top, bottom, fill, 6);
    draw->AddRect(top, bottom, stroke, 6);
}

}  // namespace

void layout_card(BuildDesk& build, const RowCard& card, RowsPanelRequests& requests) {
    const auto subject = card_subject(build);
    auto* draw = ImGui::GetWindowDrawList();
    ImDrawListSplitter splitter;
    splitter.Split(draw, 2);
    splitter.SetCurrentChannel(draw, 1);
    const ImVec2 top = ImGui::GetCursorScreenPos();
    const float width =
        layout_card_width(ImGui::GetContentRegionAvail().x, top.x, top.y, card.in->row_height, card.in->keep_clear);
    ImGui::SetCursorScreenPos(ImVec2(top.x + 8, top.y + 8));
    ImGui::PushID("layout_card");
    ImGui::BeginGroup();
    ImGui::Dummy(ImVec2(width - 16, 0));
    layout_card_title(build, card_title(build.model(), card, subject), requests);
    ImGui::SameLine(0, 12);
    ImGui::BeginGroup();
    if (!subject.group && !subject.lone_shot)
        weak_text("Nothing up: click a shot or a group below.");
    else
        card_cells(build, card, subject, top.x + width - 8, requests);
    ImGui::EndGroup();
    ImGui::EndGroup();
    ImGui::PopID();
    const ImVec2 bottom(top.x + width, std::max(ImGui::GetItemRectMax().y, top.y + card.in->row_height) + 8);
    splitter.SetCurrentChannel(draw, 0);
    layout_card_frame(draw, card.colour, top, bottom);
    splitter.Merge(draw);
    build.hooks().note_anchor("layout_card", {top.x, top.y, bottom.x, bottom.y}, true);
    ImGui::SetCursorScreenPos(ImVec2(top.x, bottom.y));
    ImGui::Dummy(ImVec2(0, 4));
}

}  // namespace app::ui
