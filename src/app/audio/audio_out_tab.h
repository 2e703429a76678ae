#pragma once
// The Audio Out tab in the side dock: the head row, the strips and bus cards (compact in layer
// mode unless the mixer is widened, else full with the filters docked beside the cards) and the
// monitor output row at its foot.
#include "app/audio/audio_panels.h"
#include "app/audio/monitor_output.h"

namespace app::ui {

// Fixed widths of the full layout: the cards column, the docked filters and the divider.
inline constexpr float cards_column_width = 184.0f;
inline constexpr float filters_dock_width = 348.0f;
inline constexpr float cards_divider_width = 8.0f;

// Whether the tab is compact: layer mode without the widened mixer.
bool audio_out_compact(bool layer_mode, bool wide_mixer);
// The docked filters' width in the full layout: 348 while the tab is docked and a filters panel
// is wanted (always in layer mode, where the docked panel shows the global stack), else 0.
float audio_out_dock_width(const AudioDesk& audio, bool layer_mode, bool docked);
// The strips' width: what the cards (at least 184 points), the dock and the divider leave, at
// least 0.
float audio_out_strips_width(float available, float dock_width, float cards_width);

struct AudioOutTabAnswer {
    bool bus_changed = false;  // the monitor bus changed: the caller syncs monitoring
    MonitorRowAnswer monitor;
    bool open_level_window = false;        // "🎚 Level the show's sound…"
};

// The whole tab in the space left to it; `facts.compact` picks the layout, `docked` whether
// the filters can dock in it.
AudioOutTabAnswer audio_out_tab(AudioDesk& audio, const AudioOutFacts& facts, const MonitorRowFacts& monitor,
                                bool docked);

}  // namespace app::ui
