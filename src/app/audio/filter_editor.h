#pragma once
// The filter stack editor and its panels. The editor never touches OBS or a stack: it returns
// the edits of this frame, which the caller applies after drawing.
#include "app/audio/audio_desk.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app::ui {

inline constexpr float filters_panel_width = 340.0f;

// The five check boxes, the tabs in display order and the selected filter's controls.
std::vector<FilterChange> filter_stack_editor(const std::vector<AudioFilter>& filters,
                                              std::optional<std::string>& selected);
// One filter's controls; new settings (every key of the kind, as floats) when one changed.
std::optional<nlohmann::json> filter_settings_editor(std::string_view kind, const nlohmann::json& settings);
// The global stack's panel, and a layer's panel for its audio input (none: no active shot).
std::vector<FilterChange> global_filters_panel(AudioDesk& audio);
std::vector<FilterChange> layer_filters_panel(AudioDesk& audio,
                                              const std::optional<std::pair<std::size_t, std::string>>& target);
// The docked panel of the Audio Out tab; `closable`: the global heading has its "✕".
void filters_dock(AudioDesk& audio, bool closable);
// The two floating windows, while their panels are wanted and not docked.
void filters_windows(AudioDesk& audio, bool docked, std::optional<ImVec2> anchor);

}  // namespace app::ui
