/*
 * Sums up a line's consecutive unseen items into one width and height, then hands ImGui the whole
 * rectangle as a single item. The cursor stays put while items join, so each test adds the
 * gathered width to it. close() has to come before the next visible item is drawn, or that item
 * would land where the run starts.
 */
#include "app/build/unseen_items.h"

#include "app/ui/widgets.h"

#include <imgui_internal.h>

#include <algorithm>

namespace app::ui {

bool may_pass_unseen_items(bool dragging) {
    if (dragging || ImGui::GetDragDropPayload()) return false;
    if (ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel)) return false;
    // An item held in this window stays alive only while it is drawn.
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    return g.ActiveId == 0 || g.ActiveIdWindow != g.CurrentWindow;
}

bool UnseenRun::pass(ImVec2 size) {
    ImVec2 at = ImGui::GetCursorScreenPos();
    if (items_ > 0) at.x += size_.x + spacing_;
    if (ImGui::IsRectVisible(at, ImVec2(at.x + size.x, at.y + size.y))) return false;
    size_.x += (items_ > 0 ? spacing_ : 0.0f) + size.x;
    size_.y = std::max(size_.y, size.y);
    ++items_;
    return true;
}

bool UnseenRun::past_right_edge() const {
    float x = ImGui::GetCursorScreenPos().x;
    if (items_ > 0) x += size_.x + spacing_;
    return x >= ImGui::GetCurrentWindowRead()->ClipRect.Max.x;
}

void UnseenRun::pass_many(std::size_t count, ImVec2 size) {
    if (count == 0) return;
    const auto n = static_cast<float>(count);
    // With spacing 4, three items 50 wide add 158 to an empty run and 162 to one that has items,
    // as three pass() calls would.
    size_.x += (items_ > 0 ? spacing_ : 0.0f) + n * size.x + (n - 1) * spacing_;
    size_.y = std::max(size_.y, size.y);
    items_ += static_cast<int>(count);
}

bool UnseenRun::close() {
    if (items_ == 0) return false;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::ItemSize(size_, framed_baseline_ ? ImGui::GetStyle().FramePadding.y : -1.0f);
    ImGui::ItemAdd(ImRect(at, ImVec2(at.x + size_.x, at.y + size_.y)), 0);
    items_ = 0;
    size_ = ImVec2(0, 0);
    return true;
}

}  // namespace app::ui
