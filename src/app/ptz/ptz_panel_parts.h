#pragma once
// The PTZ panel's pieces, drawn by ptz_panel: the focus row and the presets view, with the small
// drawing helpers they share.
#include "app/ptz/ptz_panel.h"

#include <imgui.h>

#include <string>

namespace app::ptz_parts {

ImU32 colour(unsigned hex, int alpha = 255);
// A text at `at` in the small font at `size` points.
void small_text(ImDrawList* draw, ImVec2 at, float size, unsigned hex, const std::string& text);
ImVec2 small_text_size(float size, const std::string& text);
void set_target(PtzPanelReport& report, PtzTarget target, ImVec2 min, ImVec2 max);
// An item the recorder sees (tests press it by its label) beside the real ImGui item drawn.
bool pressed(const std::string& label, bool clicked, bool enabled, const char* hover);

// The focus row of the editor view, from x to `right` at height `y`.
void focus_row(const PtzPanelView& view, const ptz::PtzCameraState& state, bool can_act, float x, float y,
               float right, PtzPanelReport& report);
// The presets view: its label in the header row at `header_y` up to `label_right`, the tiles from
// `top` down to `bottom`.
void presets_view(const PtzPanelView& view, PtzSlotFields& fields, float x, float header_y, float label_right,
                  float top, float width, float bottom, PtzPanelReport& report);

}  // namespace app::ptz_parts
