#pragma once
// The PTZ panel's pieces, drawn by ptz_panel: the focus row and the presets view, with the small
// drawing helpers they share.
#include "app/ptz/ptz_panel.h"

#include <imgui.h>

#include <optional>
#include <string>

namespace app::ptz_parts {

ImU32 colour(unsigned hex, int alpha = 255);
// A text at `at` in the small font at `size` points.
void small_text(ImDrawList* draw, ImVec2 at, float size, unsigned hex, const std::string& text);
ImVec2 small_text_size(float size, const std::string& text);
void set_target(PtzPanelReport& report, PtzTarget target, ImVec2 min, ImVec2 max);
// An item the recorder sees (tests press it by its label) beside the real ImGui item drawn.
bool pressed(const std::string& label, bool clicked, bool enabled, const char* hover);

// The name field of a slot's menus: its rectangle is the tour's `name` target; Enter commits.
void name_field(std::string& name, std::uint8_t slot, PtzPanelReport& report);

// Reset: straight ahead (with pan and tilt) and the whole picture; nothing is stored.
const char* reset_hover(bool has_pan_tilt);
void reset_view(PtzPanelReport& report, bool has_pan_tilt);

// What the wide editor's preset row asks of the panel, carried out after drawing.
struct SlotRequests {
    std::optional<std::uint8_t> save_to;  // store what the camera shows now into this slot
    std::optional<std::uint8_t> clear;    // empty this preset (1 to 4)
};
// The preset row of the wide editor's header, from x to `right` at height `y`: Home and each
// saved preset (a click goes there, a right-click opens its menu), "+ Save as new" and Reset.
void preset_row(const PtzPanelView& view, PtzSlotFields& fields, bool can_act, bool has_pan_tilt, float x, float y,
                float right, PtzPanelReport& report, SlotRequests& requests);

// The focus row of the editor view, from x to `right` at height `y`.
void focus_row(const PtzPanelView& view, const ptz::PtzCameraState& state, bool can_act, float x, float y,
               float right, PtzPanelReport& report);
// The presets view: its label in the header row at `header_y` up to `label_right`, the tiles from
// `top` down to `bottom`.
void presets_view(const PtzPanelView& view, PtzSlotFields& fields, float x, float header_y, float label_right,
                  float top, float width, float bottom, PtzPanelReport& report);

}  // namespace app::ptz_parts
