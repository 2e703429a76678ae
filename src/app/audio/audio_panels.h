#pragma once
// The Audio Out panel: the head row (the channels window's button and the monitor bus chips),
// the two bus cards, the mixer strips and the filters dock, and the "🔊 Audio channels" window.
#include "app/audio/audio_desk.h"
#include "app/desk_hooks/audio_out_facts.h"

#include "settings/meter_decay.h"

#include <imgui.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app::ui {

// Which rows get a strip: the ticked channels then the sounding ones in layer mode with a narrow
// mixer, else every channel; at most 3 when compact.
std::vector<std::size_t> strip_rows(const AudioDesk& audio, bool layer_mode, bool compact);
// A name as the channels window shows it: 23 characters or more are cut to 21 and "…".
std::string short_source_name(const std::string& name);

// The head row; answers whether the monitor bus changed (the caller syncs monitoring).
bool audio_out_head(AudioDesk& audio, const AudioOutFacts& facts);
// The layer strips; the compact mixer's free slots take what room the strips leave before the
// screen's x `right`, and are left out where too little is left.
void channel_strips(AudioDesk& audio, const AudioOutFacts& facts, float right = FLT_MAX);
// PROGRAM's and PREVIEW's cards side by side, as wide as bus_cards draws them.
float bus_cards_width(const AudioOutFacts& facts);
// A layer's sound as a read-only card 90 points wide: the layer's name, the shot heard (from
// Program or Preview, in that side's colour) with the level of its input (a camera's paired
// microphone when it has one), else "🔇 No audio" in grey. The Preflight lists these.
void layer_audio_card(AudioDesk& audio, std::size_t row, ::settings::MeterDecay decay);
// The Show-mode strips in `width`: one per entry of `facts.sound_list` ("Audio 1" on), a place
// without its guest or camera under the "⚠ Missing" chip, the free slots that fit filled.
void live_source_strips(AudioDesk& audio, const AudioOutFacts& facts, float width);
// The "⚠ Missing" chip over a strip's rectangle: an amber border, and on a dark panel the name
// and the cue numbers label, each cut to fit.
void missing_chip(ImDrawList* draw, ImVec2 min, ImVec2 max, const std::string& name, const std::string& cues);
// Both bus cards; a trim change sends the new bus levels.
void bus_cards(AudioDesk& audio, const AudioOutFacts& facts);
// The body of "🔊 Audio channels"; a move of (row, up) to apply.
std::optional<std::pair<std::size_t, bool>> audio_channels_window(AudioDesk& audio);
// The whole panel in the height left to it (the filters dock beside the strips when not compact
// and a panel is wanted): the cards and strips scroll when they don't fit, so the head row stays
// in sight. Answers whether the monitor bus changed; `wanted_height`, when given, gets the height
// that shows everything.
bool audio_out_panel(AudioDesk& audio, const AudioOutFacts& facts, float* wanted_height = nullptr);
// The channels window and the floating filter windows, drawn after the panel.
void audio_windows(AudioDesk& audio, bool docked, std::optional<ImVec2> anchor);

}  // namespace app::ui
