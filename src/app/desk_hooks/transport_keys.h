#pragma once
// The six transport keys beside TAKE: they run what plays inside the shots on air without a
// TAKE (scrolling words held and rolled, slide shows stepped by hand and handed back to their
// own times, both put back to their start) and Swap. A key's state is computed afresh on every
// call; pressing a disabled key does nothing.
//
//     app::Transport transport{model, desk, cues, slides, obs, now};
//     if (app::transport_state(transport, app::TransportKey::Next).enabled) ...
//     app::transport_action(transport, app::TransportKey::Next);
#include "app/desk_hooks/cue_port.h"
#include "app/desk_hooks/staging_port.h"
#include "app/show/slide_keys.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class TransportKey : std::uint8_t { Swap, HoldRoll, Reset, Prev, Next, AutoManual };
inline constexpr std::array<TransportKey, 6> transport_keys{TransportKey::Swap, TransportKey::HoldRoll,
                                                           TransportKey::Reset, TransportKey::Prev,
                                                           TransportKey::Next, TransportKey::AutoManual};

struct TransportKeyState {
    std::string icon;
    std::string label;
    bool enabled = false;
    std::array<std::uint8_t, 3> colour{};
    std::string hover;
    std::string hover_disabled;
};

// What the keys read and change.
struct Transport {
    ShowModel& model;
    StagingPort& desk;
    CuePort& cues;
    SlideKeys& slides;
    StagingObsPort& obs;
    Clock::time_point now;
};

// The scrolling-words shots on Program, row by row; those in Preview when Program has none.
std::vector<ShotId> scrolling_words_in_play(const ShowModel& model);
// The slide shows of more than one slide on Program, row by row.
std::vector<ShotId> slide_shows_on_air(const ShowModel& model);

TransportKeyState transport_state(const Transport& transport, TransportKey key);
// All six, in the order of transport_keys: what a frame draws, reading the rows once.
std::array<TransportKeyState, transport_keys.size()> transport_states(const Transport& transport);
void transport_action(Transport& transport, TransportKey key);

// A key by the name the scripts and tools use: "swap", "hold", "roll", "restart", "prev_slide",
// "next_slide", "resume" (Hold and Roll are one key, as are taking over and handing back).
std::optional<TransportKey> transport_key_named(const std::string& name);

}  // namespace app
