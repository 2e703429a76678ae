#pragma once
// The on-air banner at the left of the status row: the stream's clock, the recording's clock and
// the replay buffer's arming, with whether a save now is free of the shot before; then the newest
// status message with its Dismiss and Show Log buttons, or a one-line hint for the mode.
#include "app/status_line.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

struct BannerFacts {
    bool streaming = false;
    bool stream_reconnecting = false;
    std::uint64_t stream_secs = 0;
    bool recording = false;
    bool recording_paused = false;
    std::uint64_t recording_secs = 0;
    bool replay_buffer_active = false;
    std::optional<std::uint64_t> since_take_secs;           // none: nothing taken yet
    std::optional<std::uint64_t> since_replay_started_secs;  // none: started before this run knew
    std::optional<std::uint64_t> replay_buffer_secs;         // OBS's configured length
    std::optional<std::string> record_folder;                // OBS's recording folder as shown
    // What OBS's end while on air stopped, as the banner says it (text, hover), until started again.
    std::optional<std::pair<std::string, std::string>> outputs_cut;
    // Connected, yet OBS has answered nothing for this many seconds.
    std::optional<long> obs_silent_secs;
};

struct BannerPiece {
    std::string text;
    std::uint8_t r = 0, g = 0, b = 0;
    std::string hover;
    bool operator==(const BannerPiece&) const = default;
};

std::vector<BannerPiece> on_air_banner(const BannerFacts& facts);
// The pieces drawn on one line; whether any was drawn.
bool draw_on_air_banner(const std::vector<BannerPiece>& pieces);

// The least room, in ems of the font, a status message has on its line: with less beside the
// clocks and buttons it starts on the next line, and the status bar leaves the row to it.
inline constexpr float status_message_ems = 24;

struct StatusMessageFacts {
    const StatusEntry* entry = nullptr;     // the message shown now (shown_status), if any
    std::optional<std::string> log_folder;  // OBS's own log folder as the window shows paths
    bool leftover_shots = false;            // OBS still holds shots an earlier run left live
    bool build_mode = false;
    bool on_air = false;  // streaming, recording or the portrait output live
    // The name of the library file waiting to be placed into a row, when one is.
    std::optional<std::string> placing;
};

struct StatusMessageClicks {
    bool dismiss = false;
    bool show_log = false;
    bool cancel_placing = false;
    bool show_history = false;  // the message clicked: the status history, where it reads whole
    float height = 0;           // from the row's top to the message's foot, wrapped onto more lines when long
};

struct MessageColour {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const MessageColour&) const = default;
};

// The message's colour; none is the theme's text colour. Leftover shots in OBS make every line
// red, so what is said about them is not missed; a grouped line is orange otherwise.
std::optional<MessageColour> status_message_colour(bool is_error, bool leftover_shots, bool grouped = false);
// The line while a library file waits for its row.
std::string placing_line(std::string_view file_name);
std::string_view mode_hint(bool build_mode, bool on_air);

// Drawn on the current line; the clicks are the caller's to carry out.
StatusMessageClicks draw_status_message(const StatusMessageFacts& facts);

}  // namespace app
