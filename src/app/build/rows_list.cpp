#include "app/build/rows_list.h"

#include "app/show/group_building.h"
#include "app/ui/widgets.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cctype>

namespace app::ui {

namespace {

ImU32 list_rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) { return IM_COL32(r, g, b, a); }

// The show's first badge row or sound row, added at once.
void add_overlay_row_button(BuildDesk& build, bool badge) {
    bool clicked = false;
    list_card(badge ? "add_badge_row" : "add_sound_row", [&] {
        auto* draw = ImGui::GetWindowDrawList();
        const ImVec2 chip = ImGui::GetCursorScreenPos();
        ImGui::Dummy(ImVec2(124, 20));
        draw->AddRectFilled(chip, ImVec2(chip.x + 124, chip.y + 20), list_rgb(0x31, 0x32, 0x44), 4);
        const char* chip_text = badge ? "ALL SHOW" : "AUDIO";
        const ImVec2 size = ImGui::CalcTextSize(chip_text);
        draw->AddText(ImVec2(chip.x + (124 - size.x) / 2, chip.y + (20 - size.y) / 2), list_rgb(0xCD, 0xD6, 0xF4),
                      chip_text);
        ImGui::SameLine();
        clicked = badge ? button("+ Add a badge or logo", true, "On top of every cue, for the whole show")
                        : button("+ Add music or a sound", true, "Music, a sound effect: it plays with this cue");
    });
    if (clicked) build.add_overlay_row(badge);
}

}  // namespace

void list_card(const char* id, const std::function<void()>& contents, const ListCardLook& look) {
    ImGui::PushID(id);
    auto* draw = ImGui::GetWindowDrawList();
    ImDrawListSplitter splitter;
    splitter.Split(draw, 2);
    splitter.SetCurrentChannel(draw, 1);
    const ImVec2 top = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::SetCursorScreenPos(ImVec2(top.x + 8, top.y + look.margin_y));
    ImGui::BeginGroup();
    ImGui::PushItemWidth(width - 16);
    contents();
    ImGui::PopItemWidth();
    ImGui::EndGroup();
    const ImVec2 bottom(top.x + width, std::max(ImGui::GetItemRectMax().y, top.y + look.min_height) + look.margin_y);
    splitter.SetCurrentChannel(draw, 0);
    draw->AddRectFilled(top, bottom, list_rgb(0x1E, 0x1E, 0x2E), 6);
    draw->AddRect(top, bottom, look.stroke, 6);
    splitter.Merge(draw);
    ImGui::SetCursorScreenPos(ImVec2(top.x, bottom.y));
    ImGui::Dummy(ImVec2(0, 4));
    ImGui::PopID();
}

bool blank_name(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

void note_rows_anchor(const BuildDesk& build, const std::string& name, bool clipped) {
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    build.hooks().note_anchor(name, {min.x, min.y, max.x, max.y}, clipped);
}

namespace {

// The card's height, known before drawing: the rows out of sight are skipped by it.
float row_card_height(const RowCard& card) {
    const float margin_y = card.compact ? 5.0f : 8.0f;
    const float min_h = card.compact ? card.header_height : card.in->row_height;
    const float strip_h = card.tile.y + ImGui::GetStyle().ScrollbarSize + 4;
    return margin_y * 2 + std::max(min_h, strip_h);
}

// Row cards out of sight one after another, passed over together: the cursor is moved over the
// whole run once, to where the cards one by one would have left it.
class UnseenCards {
public:
    // Where the next card begins: after the run so far, or at the cursor.
    ImVec2 next_top() const { return cards_ > 0 ? next_ : ImGui::GetCursorScreenPos(); }
    // A card out of sight from `top` to `bottom_y` joins the run.
    void pass(ImVec2 top, float bottom_y) {
        const ImGuiWindow& window = *ImGui::GetCurrentWindow();
        // As the card's 6-point gap below it ends a line: the next line starts at the window's
        // left, its top rounded down.
        next_ = ImVec2(IM_FLOOR(window.Pos.x + window.DC.Indent.x + window.DC.ColumnsOffset.x),
                       IM_FLOOR(bottom_y + 6 + ImGui::GetStyle().ItemSpacing.y));
        last_ = ImVec2(top.x, bottom_y);
        ++cards_;
    }
    // Moves the cursor over the run so far.
    void close() {
        if (cards_ == 0) return;
        ImGui::SetCursorScreenPos(last_);
        ImGui::Dummy(ImVec2(0, 6));
        cards_ = 0;
    }

private:
    int cards_ = 0;
    ImVec2 next_{0, 0}, last_{0, 0};
};

void row_card(const RowCard& card, RowsPanelRequests& requests, UnseenCards& unseen) {
    const ImVec2 top = unseen.next_top();
    const float height = row_card_height(card);
    const ImVec2 bottom(top.x + ImGui::GetContentRegionAvail().x, top.y + height);
    // The window draws only the rows in sight.
    if (!ImGui::IsRectVisible(top, bottom)) return unseen.pass(top, bottom.y);
    unseen.close();
    ImGui::PushID(static_cast<int>(card.row));
    auto* draw = ImGui::GetWindowDrawList();
    ImDrawListSplitter splitter;
    splitter.Split(draw, 2);
    splitter.SetCurrentChannel(draw, 1);
    const float margin_y = card.compact ? 5.0f : 8.0f;
    ImGui::SetCursorScreenPos(ImVec2(top.x + 8, top.y + margin_y));
    ImGui::BeginGroup();
    row_header(card, requests);
    ImGui::SameLine();
    row_tiles(card, requests);
    ImGui::EndGroup();
    splitter.SetCurrentChannel(draw, 0);
    draw->AddRectFilled(top, bottom, list_rgb(0x18, 0x18, 0x18), 6);
    draw->AddRect(top, bottom, list_rgb(0x3C, 0x3C, 0x3C), 6);
    splitter.Merge(draw);
    ImGui::PopID();
    ImGui::SetCursorScreenPos(ImVec2(top.x, bottom.y));
    ImGui::Dummy(ImVec2(0, 6));
}

}  // namespace

void rows_list(BuildDesk& build, const RowsListInputs& in, RowsPanelRequests& requests) {
    const auto& model = build.model();
    if (in.cue_building && !in.first_cue) return;
    RowsListView view;
    view.cue_building = in.cue_building;
    view.first_cue = in.first_cue.value_or(false);
    view.guest_rows_view = in.guest_rows_view;
    view.filter = build.state().rows_filter;
    const auto& open = build.state().open_rows;
    const auto [chips_on, all_open] = row_chips_enabled(open, in.chips);
    view.every_row = !chips_on || all_open;
    if (!view.every_row)
        for (std::size_t row = 0; row < model.layers.size(); ++row)
            if (row_open_by_chips(model, open, in.chips, row)) view.chosen_rows.push_back(row);
    const auto air = layout_group_air_states(model, build.desk().groups());
    const bool any_badge = std::any_of(model.layers.begin(), model.layers.end(), [](const Layer& l) { return l.badge; });
    const bool any_sound = std::any_of(model.layers.begin(), model.layers.end(), [](const Layer& l) { return l.audio; });
    const auto colours = row_colours(model.layers);
    const auto order = rows_display_order(model.layers);
    for (int pass : {0, 1, 2}) {
        if (pass == 1) {
            // The layout card: under cue building while the cue has a picture, otherwise unless
            // the Layout row is hidden ("Parts" in Hide ▾).
            const bool card_shown = in.cue_building ? in.cue_has_picture : !build.state().layout_row_hidden;
            if (in.cue_building && !in.cue_has_picture) {
                cue_picture_chooser(build, in);
            } else if (card_shown) {
                RowCard card;
                card.build = &build;
                card.air = &air;
                card.in = &in;
                card.tile = in.thumb;
                // The card takes the colour of its target's row: the pinned group's, the
                // selected plain shot's, else the focused group's.
                std::optional<std::size_t> target_row;
                const auto* pinned = model.pinned_group() ? model.group_by_id(*model.pinned_group()) : nullptr;
                if (pinned)
                    target_row = pinned->layer;
                else if (plain_shot_selected(model))
                    target_row = model.selection().row;
                else if (const auto focused = focused_layout_group(model, build.desk().groups()))
                    if (const auto* group = model.group_by_id(*focused)) target_row = group->layer;
                if (target_row && *target_row < model.layers.size()) card.colour = colours[*target_row];
                layout_card(build, card, requests);
            }
            continue;
        }
        if (pass == 0 && in.cue_building && view.first_cue && !any_badge) add_overlay_row_button(build, true);
        if (pass == 2 && in.cue_building && !any_sound) add_overlay_row_button(build, false);
        UnseenCards unseen;
        for (auto row : listed_rows(model.layers, order, view, pass)) {
            if (row >= model.layers.size()) break;  // a row added by the buttons above is listed next frame
            const auto& layer = model.layers[row];
            RowCard card;
            card.build = &build;
            card.air = &air;
            card.in = &in;
            card.row = row;
            card.compact = layer.audio || layer.badge;
            card.header_height = layer.badge ? 30.0f : 40.0f;
            card.tile = ImVec2(in.thumb.x, layer.badge ? 30.0f : card.compact ? 40.0f : in.thumb.y);
            card.colour = colours[row];
            card.plain = layer.is_plain();
            const bool hint_off = layer.badge || (layer.audio && in.cue_building);
            card.drop_hint = !hint_off && (build.state().dragged_shot || (card.plain && build.state().dragged_group));
            row_card(card, requests, unseen);
        }
        unseen.close();
    }
    if (in.cue_building && in.cue_card) list_card("cue_properties_card", in.cue_card);
}

}  // namespace app::ui

namespace app {

void BuildDesk::add_overlay_row(bool badge) {
    if (badge)
        model_->add_badge_layer();
    else
        model_->add_audio_layer();
}

}  // namespace app
