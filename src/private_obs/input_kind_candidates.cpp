/*
 * Matches the roles that need an OBS source with the input kinds a given OBS offers. The table of
 * candidates is the one place where kinds are listed; discovery walks it in the fixed order of
 * input_roles, and the summary walks the same order to show what was found and what wasn't. A new
 * role needs an entry in input_roles, a name and a table row.
 */
#include "private_obs/input_kind_candidates.h"

#include <algorithm>

namespace obs {

std::string_view role_name(InputRole role) {
    switch (role) {
        case InputRole::Camera: return "camera";
        case InputRole::DisplayCapture: return "screen capture (display)";
        case InputRole::WindowCapture: return "screen capture (window)";
        case InputRole::NdiSource: return "NDI source";
        case InputRole::Title: return "title/lower-third";
        case InputRole::Microphone: return "microphone input";
        case InputRole::SystemAudio: return "system audio capture";
        case InputRole::SolidColour: return "solid color";
        case InputRole::BrowserSource: return "browser source";
    }
    // Reached only with a value outside the enumeration; without a default case a compiler can
    // warn about a role left out above.
    return "";
}

const std::vector<std::string_view>& role_candidates(InputRole role) {
    static const std::map<InputRole, std::vector<std::string_view>> table = {
        {InputRole::Camera, {"av_capture_input_v2", "av_capture_input", "v4l2_input"}},
        // On a Wayland desktop only the PipeWire captures work; the desktop's screen-sharing
        // dialog chooses what they show.
        {InputRole::DisplayCapture,
         {"screen_capture", "xshm_input", "pipewire-desktop-capture-source", "pipewire-screen-capture-source"}},
        {InputRole::WindowCapture,
         {"screen_capture", "xcomposite_input", "pipewire-window-capture-source", "pipewire-screen-capture-source"}},
        {InputRole::NdiSource, {"ndi_source"}},
        {InputRole::Title, {"text_ft2_source_v2", "text_ft2_source"}},
        {InputRole::Microphone, {"coreaudio_input_capture", "pulse_input_capture"}},
        {InputRole::SystemAudio, {"coreaudio_output_capture", "pulse_output_capture"}},
        {InputRole::SolidColour, {"color_source_v3", "color_source_v2", "color_source"}},
        {InputRole::BrowserSource, {"browser_source"}},
    };
    // The table is static, so the returned reference stays valid after the call. A role without a
    // row makes at() throw.
    return table.at(role);
}

InputKindMap discover_input_kinds(const std::vector<std::string>& offered) {
    InputKindMap kinds;
    for (InputRole role : input_roles) {
        for (std::string_view candidate : role_candidates(role)) {
            // The order of the candidates decides, not that of the offer: with "color_source_v2"
            // offered before "color_source_v3", the latter is still chosen.
            if (std::find(offered.begin(), offered.end(), candidate) != offered.end()) {
                kinds[role] = std::string(candidate);
                break;
            }
        }
    }
    return kinds;
}

std::string input_kinds_summary(const InputKindMap& kinds) {
    std::string out;
    // Going through the roles instead of the map makes missing ones show: an empty map begins
    // "camera=unavailable, ".
    for (InputRole role : input_roles) {
        if (!out.empty()) out += ", ";
        auto it = kinds.find(role);
        out += std::string(role_name(role)) + "=" + (it == kinds.end() ? "unavailable" : it->second);
    }
    return out;
}

}  // namespace obs
