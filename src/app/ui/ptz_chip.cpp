// The PTZ status chip's text, colour and hover text by the camera's state, and its drawing.
#include "app/ui/ptz_chip.h"

#include "app/ui/widgets.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>

#include <cmath>

namespace app {

// The cases are tried in order of weight: a failure hides everything else, then a live camera
// hides its angles, so `moving_live` counts only together with `live`. In the last case pan
// changes sign and adding 0.0f turns a rounded minus zero into plain zero: a pan of 0.3 reads
// "0°", not "-0°".
std::optional<PtzChip> ptz_chip(const std::optional<std::string>& failure, const std::optional<ptz::PtzCameraState>& state,
                                bool live, bool moving_live) {
    if (failure)
        return PtzChip{"⚠ PTZ", 0xe6a028,
                       fmt::format("Korvane couldn't reach this camera's pan and tilt: {}. Check its USB cable; it is asked "
                                   "again when the show opens.",
                                   *failure),
                       true};
    // Without a report, or with either range missing, there is no chip at all.
    if (!state || !state->pan_range || !state->tilt_range) return std::nullopt;
    if (live && moving_live)
        return PtzChip{"● Moving live", 0xe06c6c,
                       "Unlocked: aiming moves the live picture. 🔒 Lock stops it; it locks again by itself once off air."};
    if (live)
        return PtzChip{"⚠ On air", 0xe6a028,
                       "This camera is live, so it isn't moved: viewers would see it. Move live, beside the presets, "
                       "unlocks it."};
    // Positive pan points right, as on the pad.
    return PtzChip{fmt::format("✓ Pan {:.0f}° · Tilt {:.0f}°", std::round(-state->pan) + 0.0f, std::round(state->tilt) + 0.0f), 0,
                   "A PTZ camera: where it points, in degrees from straight ahead."};
}

std::optional<AnchorRect> draw_ptz_chip(const PtzChip& chip) {
    // Each byte of 0xRRGGBB becomes a fraction of 255, so 0xe6a028 gives 230, 160 and 40.
    const ImVec4 colour = chip.colour ? ImVec4(((chip.colour >> 16) & 0xff) / 255.f, ((chip.colour >> 8) & 0xff) / 255.f,
                                               (chip.colour & 0xff) / 255.f, 1)
                                      : ImGui::GetStyleColorVec4(ImGuiCol_Text);
    ui::text(chip.text, colour, fonts::TextStyle::Body, chip.hover.c_str());
    if (chip.is_failure) return std::nullopt;
    // ImGui reports the rectangle of the last item, so nothing may be drawn between the text and
    // this line.
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    return AnchorRect{min.x, min.y, max.x, max.y};
}

}  // namespace app
