// The Stream Deck desk's hooks in the App: what the keys show of going live and the guest room,
// and the commands a press hands on to them.
#include "app/app.h"
#include "app/going_live/going_live_desk.h"
#include "app/titles/title_desk.h"
#include "app/deck/deck_desk.h"
#include "app/desk_hooks/desk_hooks.h"
#include "app/guests/guest_desk.h"

#include "app/cues/cue_desk.h"
#include "app/cues/rundown_sheet_desk.h"
#include "app/desk_hooks/transport_keys.h"
#include "app/staging/staging_desk.h"
#include "streamdeck/deck_controller.h"

// Dereferences deck_desk_ without a check, so call it only while that desk exists.
app::DeckDesk& App::deck_desk() { return *deck_desk_; }

namespace app {

// A friend of the App's: it reads the App's going-live and guest-room state as it is.
class DeckLink final : public DeckHooks {
public:
    explicit DeckLink(App& app) : app_(app) {}

    // The services keep ownership; callers borrow the pointer and must allow for null when no
    // controller is held.
    streamdeck::StreamDeckController* stream_deck() override { return app_.services_.stream_deck.get(); }
    // Built anew on each call, so the time in it is the moment of this call. staging_obs is
    // dereferenced unchecked and must exist by then.
    Transport transport() override {
        return Transport{app_.show(), app_.staging(), app_.cues(), app_.title_desk(), *app_.services_.staging_obs,
                         app_.now()};
    }
    void going_live_facts(DeckFacts& facts) const override {
        facts.streaming = app_.obs_connection_desk().obs_view().streaming;
        facts.recording = app_.obs_connection_desk().obs_view().recording;
        const auto& live = app_.going_live_desk().going_live();
        // A start counts as pending in either of two cases: the stream has been requested, or it
        // still waits for keys.
        facts.stream_start_pending = live.stream_requested_at.has_value() || live.stream_waits_for_keys.has_value();
        facts.replay_running = live.replay_buffer_running;
        facts.sheet_running = app_.rundown_sheet_desk().rundown_sheet_running();
    }
    // Appends to the guest and waiting lists without clearing them, so pass in fresh facts or the
    // entries double.
    void guest_facts(DeckFacts& facts) const override {
        facts.live_guests_open = app_.guest_desk().live_guests_mode_on();
        const auto& room = app_.guest_desk().guest_room();
        for (const auto& id : room.lineup) {
            // The lineup sets the order and the room decides who appears: lineup a, b, c with only
            // a and c in the room gives a, c.
            if (!room.room_guest_ids.count(id)) continue;
            const auto state = app_.guest_desk().guest_shot_state(id);
            const auto named = room.names.find(id);
            // A guest without a known name is shown by the id, so the name is never missing.
            facts.guests.push_back({id, named != room.names.end() ? named->second : id, state.on_program,
                                    state.in_preview});
        }
        // Only the ids are handed on; the names in the map are dropped here.
        for (const auto& [id, name] : room.waiting_guests) facts.waiting.push_back(id);
    }
    void start_stream() override { app_.going_live_desk().start_stream(); }
    void stop_stream() override { app_.going_live_desk().stop_stream(); }
    void start_recording() override { app_.going_live_desk().start_recording(); }
    void note_replay_buffer_start() override { app_.going_live_desk().note_replay_buffer_start(); }
    void set_live_guests_mode(bool on) override { app_.guest_desk().set_live_guests_mode(on); }
    void spotlight_guest(const std::string& stream_id) override { app_.guest_desk().spotlight_guest(stream_id); }
    void admit_guest(const std::string& stream_id) override { app_.guest_desk().admit_guest(stream_id); }
    void request_repaint_after(std::chrono::milliseconds delay) override { app_.request_repaint_after(delay); }

private:
    // Held by reference: the App must outlive this link.
    App& app_;
};

std::unique_ptr<DeckHooks> deck_hooks(App& app) { return std::make_unique<DeckLink>(app); }

}  // namespace app
