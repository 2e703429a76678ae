#pragma once
// The show control column in Show mode, top to bottom: TAKE, the going-live buttons (stream,
// record, replay buffer, and what an OBS that ended on air took with it), the two rows of transport keys, the transition row and the NEXT block
// of the cue in Preview. Every control is drawn afresh from the desks and the outputs' state;
// a click calls one operation of `ShowColumnActions` and changes nothing else.
#include "app/desk_hooks/transport_keys.h"
#include "app/desk_hooks/outputs_cut.h"

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// What OBS last reported of its outputs.
struct ShowOutputs {
    bool streaming = false;
    bool stream_starting = false;  // Start Stream pressed, OBS not live yet
    bool stream_waits_for_keys = false;  // Start Stream pressed, the keyring hasn't given the keys yet
    bool recording = false;
    // An OBS started again shows its own Program until the show is put back: nothing starts while
    // it connects and until then.
    bool waits_for_show = false;
    bool connecting = false;
    bool replay_buffer_active = false;
    // The stream or recording OBS took with it when it ended on air, while it is still off.
    std::optional<CutBannerText> outputs_cut;
};

// What the column's buttons ask of OBS and the rest of the window.
class ShowColumnActions {
public:
    virtual ~ShowColumnActions() = default;
    virtual void start_stream() = 0;
    virtual void stop_stream() = 0;
    virtual void start_recording() = 0;
    virtual void stop_recording() = 0;
    virtual void start_replay_buffer() = 0;
    virtual void stop_replay_buffer() = 0;
    virtual void save_replay() = 0;
    virtual void set_transition(const std::string& name) = 0;
    virtual void set_transition_duration(std::uint64_t milliseconds) = 0;
    // The guided tour's named rectangles (the item drawn last).
    virtual void note_anchor(const std::string& name) { (void)name; }
};

void show_control_column(Transport& transport, const ShowOutputs& outputs, ShowColumnActions& actions);

// The transition duration field's milliseconds: 0 to 20000, a value below 1 read as 0.
inline constexpr std::uint64_t max_transition_ms = 20000;
std::uint64_t transition_duration_value(double typed);

// "{}:{:02}" below an hour, "{}:{:02}:{:02}" from an hour up; empty for none or 0 seconds.
std::string planned_length_text(std::optional<std::uint32_t> seconds);

}  // namespace app
