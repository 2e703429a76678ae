#pragma once
// The Stream Deck in the window: the Tools menu starts and stops its thread, the frame takes its
// events (a press runs the key's action, or picks the key in the keys window) and pushes the
// faces at most once a second, only when one changed. What the keys show and start beyond the
// show model, the cues and staging (going live, the guest room, the rundown sheet) it asks of
// DeckHooks.
//
//     app::DeckDesk deck(context, staging, cues, std::move(deck_hooks));
//     deck.connect_deck();
//     deck.deck_upkeep();  // every frame
#include "app/desk_hooks/transport_keys.h"
#include "app/deck/deck_keys.h"
#include "app/desk_hooks/deck_port.h"

#include <chrono>
#include <memory>
#include <string>

namespace streamdeck {
class StreamDeckController;
}

namespace app {

class CuePort;
class DeskContext;
class StagingPort;

class DeckHooks {
public:
    virtual ~DeckHooks() = default;
    // The deck's controller thread; none where this run has no deck.
    virtual streamdeck::StreamDeckController* stream_deck() = 0;
    // The transport keys' view of the show this moment.
    virtual Transport transport() = 0;
    // Going live as the keys show it (streaming, recording, a stream start pending, the replay
    // buffer) and the rundown sheet's hold on the cues' pictures, into the facts.
    virtual void going_live_facts(DeckFacts& facts) const = 0;
    // The guest room as the keys show it: Live guests open, the lineup and the waiting guests.
    virtual void guest_facts(DeckFacts& facts) const = 0;
    // Going live's commands; the replay buffer's start is noted before it is asked of OBS.
    virtual void start_stream() = 0;
    virtual void stop_stream() = 0;
    virtual void start_recording() = 0;
    virtual void note_replay_buffer_start() = 0;
    // The guest room's commands.
    virtual void set_live_guests_mode(bool on) = 0;
    virtual void spotlight_guest(const std::string& stream_id) = 0;
    virtual void admit_guest(const std::string& stream_id) = 0;
    // The next frame comes at most this long from now.
    virtual void request_repaint_after(std::chrono::milliseconds delay) = 0;
};

class DeckDesk : public DeckPort {
public:
    DeckDesk(DeskContext& context, StagingPort& staging, CuePort& cues, std::unique_ptr<DeckHooks> hooks);
    ~DeckDesk();

    bool deck_connected() const override;
    std::uint8_t deck_keys() const override { return deck_.keys; }
    const DeckState& deck() const { return deck_; }
    void connect_deck();
    void disconnect_deck();
    void open_deck_keys_window();
    DeckFacts deck_facts();
    void carry_out_deck_command(const DeckCommand& command);
    // Stream Deck events, and its faces at most once a second.
    void deck_upkeep();
    // The "🎛 Stream Deck keys" window, while it is open.
    void deck_window();

private:
    DeskContext& context_;
    StagingPort& staging_;
    CuePort& cues_;
    std::unique_ptr<DeckHooks> hooks_;
    DeckState deck_;
};

}  // namespace app
