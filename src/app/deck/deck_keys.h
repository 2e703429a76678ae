#pragma once
// What the Stream Deck's keys show and do, from a snapshot of the show the App takes when it
// builds the faces or handles a press. A press changes the deck's own state (page, cue row,
// the armed Stream or Record key) here and names the show command the App then carries out.
#include "show_records/live/shot_id.h"
#include "app/status_line.h"
#include "streamdeck/deck_action.h"
#include "streamdeck/key_face.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace settings {
struct AppSettings;
}

namespace app {

struct DeckCue {
    ShotId id;
    std::string name;
    bool on_program = false;
    bool in_preview = false;
    bool shows_shots = false;
};

struct DeckTransportKey {
    std::string label;
    std::array<std::uint8_t, 3> colour{};
    bool applies = false;
};

struct DeckGuest {
    std::string id;
    std::string name;
    bool on_program = false;
    bool in_preview = false;
};

// The show as the keys see it this moment.
struct DeckFacts {
    bool has_rundown = false;
    std::vector<DeckCue> cues;                     // the current rundown's
    std::optional<ShotId> program_cue, preview_cue;  // the cue the row follows: Program's, else Preview's
    std::array<DeckTransportKey, 6> transport{};   // by transport key code
    bool streaming = false;
    bool recording = false;
    bool stream_start_pending = false;
    bool replay_running = false;
    bool live_guests_open = false;
    bool show_mode = true;
    bool sheet_running = false;  // a rundown sheet takes the cues' pictures
    std::vector<DeckGuest> guests;               // the live lineup, in order
    std::vector<std::string> waiting;            // waiting guests' ids
};

struct DeckConfirm {
    std::size_t tag = 0;  // the DeckAction alternative: Stream or Record
    std::uint8_t argument = 0;
    Clock::time_point at;
};

// The deck's own state in the App; none of it is saved.
struct DeckState {
    bool connected = false;
    std::uint8_t keys = 0;
    std::uint8_t last_keys = 0;  // kept when the deck goes, for the keys window
    std::size_t page = 0;
    std::size_t cue_row = 0;
    std::optional<ShotId> follow;
    std::optional<DeckConfirm> confirm;
    std::vector<streamdeck::KeyFace> last_faces;
    std::optional<Clock::time_point> faces_at;
    bool keys_window_open = false;
    std::uint8_t window_keys = 15;  // the size edited while no deck is connected
    std::size_t editor_page = 0;
    std::optional<std::uint8_t> editor_key;
};

// What a press asks of the show.
namespace deck_command {
struct None {};
struct OpenCue { ShotId cue; };
struct Transport { std::uint8_t key = 0; };
struct Take {};
struct StartStream {};
struct StopStream {};
struct StartRecording {};
struct StopRecording {};
struct SaveReplay {};
struct StartReplayBuffer {};
struct LiveGuests { bool open = false; };
struct Spotlight { std::string id; std::string name; bool open_live_guests_first = false; };
struct Admit { std::string id; };
}  // namespace deck_command
using DeckCommand = std::variant<deck_command::None, deck_command::OpenCue, deck_command::Transport, deck_command::Take,
                                 deck_command::StartStream, deck_command::StopStream, deck_command::StartRecording,
                                 deck_command::StopRecording, deck_command::SaveReplay, deck_command::StartReplayBuffer,
                                 deck_command::LiveGuests, deck_command::Spotlight, deck_command::Admit>;

// The pages a deck of `keys` keys uses: the operator's design for that size when every page of
// it has that many keys, else the standard layout.
streamdeck::DeckPages deck_pages(const settings::AppSettings& settings, std::uint8_t keys);

// The transport key codes that apply now, in the deck's order (Prev, Next, Auto/Manual,
// Roll/Hold, Reset, Swap).
std::vector<std::uint8_t> applying_transport_keys(const DeckFacts& facts);

// The cue rows of the current rundown for `cue_keys` cue keys on a page (at least 1).
std::size_t cue_rows(const DeckFacts& facts, std::size_t cue_keys);

// The cue keys follow the cue on Program (else the one in Preview): the row jumps when that cue changes.
void follow_rundown_page(DeckState& state, const DeckFacts& facts, std::size_t cue_keys);

// One key's face; keys beyond the page get the empty face.
streamdeck::KeyFace deck_key_face(const DeckFacts& facts, const DeckState& state,
                                  const std::vector<streamdeck::DeckAction>& page, std::size_t key,
                                  std::size_t page_count, Clock::time_point now);

// The faces of the page on the deck, with the page and cue row clamped first.
std::vector<streamdeck::KeyFace> deck_faces(DeckState& state, const DeckFacts& facts, const streamdeck::DeckPages& pages,
                                            Clock::time_point now);

// A key press: the key's action (none past the page) and what it asks of the show.
struct DeckPress {
    std::optional<streamdeck::DeckAction> action;
    DeckCommand command;
};
DeckPress handle_deck_key(DeckState& state, const DeckFacts& facts, const streamdeck::DeckPages& pages,
                          std::uint8_t key, Clock::time_point now);

}  // namespace app
