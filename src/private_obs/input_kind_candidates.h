#pragma once
// The kinds of source Korvane needs an OBS input kind for, each with its candidate kinds, best
// first: macOS's and Linux's in one table (an OBS offers only its own platform's).
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace obs {

enum class InputRole {
    Camera,
    DisplayCapture,
    WindowCapture,
    NdiSource,
    Title,
    Microphone,
    SystemAudio,
    SolidColour,
    BrowserSource  // web pages and scrolling words: not every OBS build has one
};

inline constexpr std::array<InputRole, 9> input_roles = {
    InputRole::Camera,     InputRole::DisplayCapture, InputRole::WindowCapture,
    InputRole::NdiSource,  InputRole::Title,          InputRole::Microphone,
    InputRole::SystemAudio, InputRole::SolidColour,   InputRole::BrowserSource};

// The role's name in texts ("camera", "screen capture (display)", …).
std::string_view role_name(InputRole role);
// Candidate input kinds, best first.
const std::vector<std::string_view>& role_candidates(InputRole role);

using InputKindMap = std::map<InputRole, std::string>;

// For each role the first candidate that OBS offers (GetInputKindList); roles with none are left out.
InputKindMap discover_input_kinds(const std::vector<std::string>& offered);

// "camera=v4l2_input, screen capture (display)=xshm_input, …, NDI source=unavailable, …"
std::string input_kinds_summary(const InputKindMap& kinds);

}  // namespace obs
