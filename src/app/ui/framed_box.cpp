/*
 * Draws contents and frame on two draw-list channels, because the frame's height is known only
 * after the contents are laid out, yet it has to lie behind them.
 */
#include "app/ui/framed_box.h"

namespace app::ui {

void framed_box(ImVec4 fill, ImVec4 border, float rounding, ImVec2 padding, const std::function<void()>& draw) {
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    // ImDrawList takes no nested split, so draw must not open another framed_box in the same
    // window.
    list->ChannelsSplit(2);
    list->ChannelsSetCurrent(1);
    ImGui::SetCursorScreenPos(ImVec2(top_left.x + padding.x, top_left.y + padding.y));
    ImGui::BeginGroup();
    // The cursor already stands padding.x in, so a 300-wide region with padding 12 wraps 276 past
    // it, at the right inner edge.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width - 2 * padding.x);
    draw();
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
    const float bottom = ImGui::GetItemRectMax().y + padding.y;
    list->ChannelsSetCurrent(0);
    const ImVec2 bottom_right(top_left.x + width, bottom);
    list->AddRectFilled(top_left, bottom_right, ImGui::GetColorU32(fill), rounding);
    list->AddRect(top_left, bottom_right, ImGui::GetColorU32(border), rounding, 0, 1.0f);
    list->ChannelsMerge();
    ImGui::SetCursorScreenPos(ImVec2(top_left.x, bottom));
    ImGui::Dummy(ImVec2(width, 0));
}

void standard_box(const std::function<void()>& draw) {
    framed_box(ImVec4(24 / 255.0f, 24 / 255.0f, 37 / 255.0f, 1), ImVec4(49 / 255.0f, 50 / 255.0f, 68 / 255.0f, 1), 6,
               ImVec2(12, 12), draw);
}

}  // namespace app::ui
