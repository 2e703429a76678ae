/*
 * Draws framed cards, pulsing buttons, pill labels, detail rows and docked panels straight into
 * the current ImGui window, and formats whole numbers for fields. Nothing is kept between calls:
 * the pulse comes from ImGui's clock, and callers supply colours, sizes and the content callbacks.
 * The card and the dock solve the same layout problem differently. The card runs its content first
 * and sizes its frame from the result, while the dock works out its rectangle first and puts the
 * content in a child window.
 */
#include "app/ui/shared_widgets.h"

#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace app {

namespace {

ImU32 opaque(Rgb8 c) { return IM_COL32(c[0], c[1], c[2], 255); }

// Clamps before rounding so the cast to a byte can't wrap. A channel of 150 at factor 0.8 gives
// 120.
Rgb8 scaled(Rgb8 c, float factor) {
    Rgb8 out{};
    for (int i = 0; i < 3; ++i) out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c[i] * factor, 0.0f, 255.0f)));
    return out;
}

}  // namespace

Rgb8 state_card_border(CardState state, bool highlighted) {
    switch (state) {
        case CardState::On: return highlighted ? Rgb8{70, 160, 70} : Rgb8{95, 130, 95};
        case CardState::Off: return highlighted ? Rgb8{190, 60, 60} : Rgb8{130, 100, 95};
        // Neither on nor off gives one grey, so `highlighted` makes no difference here.
        case CardState::None: break;
    }
    return {90, 90, 90};
}

void level_card(const std::string& id, Rgb8 border, bool compact, const std::function<void(float, float)>& body,
                float min_height, float content_width) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    // The fill can only be sized after `body` has run, yet must lie under it. Content therefore
    // goes to channel 1 and the frame to channel 0, which merges underneath. ImGui can't nest
    // splits of one draw list, so `body` must not split this one, as a card within a card would.
    draw->ChannelsSplit(2);
    draw->ChannelsSetCurrent(1);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::PushID(id.c_str());
    ImGui::SetCursorScreenPos(ImVec2(at.x + 4, at.y + 4));
    ImGui::BeginGroup();
    ImGui::PushItemWidth(content_width);
    // Holds the group at least `content_width` wide when the content is narrower.
    ImGui::Dummy(ImVec2(content_width, 0));
    if (compact) body(22, 16);
    else body(36, 20);
    ImGui::PopItemWidth();
    ImGui::EndGroup();
    ImGui::PopID();
    // With `at` at 100,100, a width of 80 and content ending at y 150, the card ends at 188,154; a
    // `min_height` of 60 moves the bottom to 160.
    const ImVec2 end(std::max(ImGui::GetItemRectMax().x, at.x + 4 + content_width) + 4,
                     std::max(ImGui::GetItemRectMax().y + 4, at.y + min_height));
    draw->ChannelsSetCurrent(0);
    draw->AddRectFilled(at, end, IM_COL32(30, 30, 30, 255), 4);
    draw->AddRect(at, end, opaque(border), 4, 0, 1.5f);
    draw->ChannelsMerge();
    // Recorded by its id (a hidden "##" id too) with its border colour, disabled inside a disabled block.
    const std::string name = id.starts_with("##") ? id.substr(2) : ui::visible_label(id);
    const bool enabled = (ImGui::GetCurrentContext()->CurrentItemFlags & ImGuiItemFlags_Disabled) == 0;
    // Goes back to the corner and lays one blank item over the card, so ImGui's layout moves on by
    // the whole frame.
    ImGui::SetCursorScreenPos(at);
    ImGui::Dummy(ImVec2(end.x - at.x, end.y - at.y));
    ui::record_drawn_item({"card", name, enabled, "", fmt::format("{},{},{}", border[0], border[1], border[2]), false});
}

// A raised cosine: 0 at 0 s, 0.5 at 0.6 s, 1 at 1.2 s and 0 again at 2.4 s.
float pulse_amount(double seconds) {
    return static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * seconds / 2.4));
}

bool pulsing_button(const std::string& label, Rgb8 fill, Rgb8 stroke, const char* hover) {
    const float p = pulse_amount(ImGui::GetTime());
    const Rgb8 f = scaled(fill, 1.0f - 0.2f * p);
    const Rgb8 s = scaled(stroke, 1.0f - 0.4f * p);
    ImGui::PushStyleColor(ImGuiCol_Button, ImGui::ColorConvertU32ToFloat4(opaque(f)));
    ImGui::PushStyleColor(ImGuiCol_Border, ImGui::ColorConvertU32ToFloat4(opaque(s)));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 2.0f);
    const bool pressed = ui::button(label, true, hover, ImVec2(150, 34));
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(2);
    return pressed;
}

void pill_label(ImDrawList* draw, ImVec2 min, ImVec2 max, const std::string& text, ImU32 fill) {
    ImFont* font = ImGui::GetFont();
    // Kept at 1 or more because ImGui takes a wrap width of 0 as no wrapping.
    const float wrap = std::max(1.0f, max.x - min.x - 20);
    const ImVec2 size = font->CalcTextSizeA(12, FLT_MAX, wrap, text.c_str());
    const ImVec2 pill(size.x + 14, size.y + 8);
    const ImVec2 centre((min.x + max.x) / 2, (min.y + max.y) / 2 - 8);
    const ImVec2 top_left(centre.x - pill.x / 2, centre.y - pill.y / 2);
    draw->AddRectFilled(top_left, ImVec2(top_left.x + pill.x, top_left.y + pill.y), fill, 5);
    draw->AddText(font, 12, ImVec2(top_left.x + 7, top_left.y + 4), IM_COL32(17, 17, 27, 255), text.c_str(), nullptr,
                  wrap);
}

std::string two_digit_whole(double value) { return fmt::format("{:02.0f}", std::round(value)); }
std::string whole_number(double value) { return fmt::format("{:.0f}", std::round(value)); }
std::string percent_text(double value) { return fmt::format("{:.0f}%", std::round(value * 100)); }

void info_row(const std::string& key, const std::string& value, std::optional<ImVec4> colour) {
    ImGui::TableNextColumn();
    ui::weak_text(key);
    ImGui::TableNextColumn();
    ui::text(value, colour);
    ImGui::TableNextRow();
}

// With the room at 100 and an area of 800, a right dock of 300 spans 600 to 900.
std::pair<float, float> dock_span(float room_left, float dock_width, bool docks_left, float area_width) {
    if (docks_left) return {room_left, room_left + dock_width};
    const float right = room_left + area_width;
    const float width = std::isnan(dock_width) ? area_width : std::min(area_width, dock_width);
    return {right - width, right};
}

void dock_frame(const std::string& id, float dock_width, bool docks_left, float area_width,
                const std::function<void()>& body) {
    const ImVec2 room_min = ImGui::GetCursorScreenPos();
    const ImVec2 room = ImGui::GetContentRegionAvail();
    const auto [left, right] = dock_span(room_min.x, dock_width, docks_left, area_width);
    const ImVec2 min(left, room_min.y), max(right, room_min.y + room.y);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(min, max, IM_COL32(24, 24, 37, 255), 6);
    draw->AddRect(min, max, IM_COL32(60, 60, 60, 255), 6, 0, 1);
    ImGui::SetCursorScreenPos(ImVec2(min.x + 8, min.y + 8));
    // Sizes stay at 1 or more because ImGui reads zero or negative child sizes as "fill what is
    // left".
    ImGui::BeginChild(id.c_str(), ImVec2(std::max(1.0f, max.x - min.x - 16), std::max(1.0f, max.y - min.y - 16)), false,
                      ImGuiWindowFlags_NoBackground);
    body();
    ImGui::EndChild();
}

}  // namespace app
