#pragma once
// A framed block the width of the available region: its contents are drawn first and the frame
// painted behind them once their height is known.
#include <imgui.h>

#include <functional>

namespace app::ui {

void framed_box(ImVec4 fill, ImVec4 border, float rounding, ImVec2 padding, const std::function<void()>& draw);
// The plain dark box: fill #181825, a 1-point outline #313244, corner radius 6, margin 12.
void standard_box(const std::function<void()>& draw);

}  // namespace app::ui
