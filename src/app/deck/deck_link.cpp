// The Stream Deck's desk: the Tools menu starts and stops its thread, the frame takes its
// events (a press runs the key's action, or picks the key in the keys window) and pushes the
// faces at most once a second, only when one changed.
#include "app/deck/deck_desk.h"

#include "app/controllers.h"
#include "app/desk_hooks/cue_port.h"
#include "app/desk_context.h"
#include "app/show/show_model.h"
#include "app/desk_hooks/staging_port.h"
#include "settings/app_settings.h"

#include "app/show/cue_shot_ids.h"
#include "app/desk_hooks/transport_keys.h"
#include "obs/obs_handle.h"
#include "streamdeck/deck_controller.h"

#include <fmt/format.h>

using namespace std::chrono_literals;

namespace app {

DeckDesk::DeckDesk(DeskContext& context, StagingPort& staging, CuePort& cues, std::unique_ptr<DeckHooks> hooks)
    : context_(context), staging_(staging), cues_(cues), hooks_(std::move(hooks)) {}

DeckDesk::~DeckDesk() = default;

bool DeckDesk::deck_connected() const { return deck_.connected; }

void DeckDesk::connect_deck() {
    // Connected is set once the deck says so.
    if (auto* deck = hooks_->stream_deck()) deck->start();
}

// Connected goes false here at once, without waiting for the thread's Disconnected event. From
// then on deck_upkeep builds no faces, and it drops a press that was still queued.
void DeckDesk::disconnect_deck() {
    if (auto* deck = hooks_->stream_deck()) deck->stop();
    deck_.connected = false;
}

// The window opens on the page the deck shows. The page is clamped later, by deck_window_start,
// before anything is drawn from it.
void DeckDesk::open_deck_keys_window() {
    deck_.keys_window_open = true;
    deck_.editor_page = deck_.page;
}

// Builds a fresh snapshot on each call, so a caller that has just changed the show must call again
// to see the change.
DeckFacts DeckDesk::deck_facts() {
    app::DeckFacts facts;
    const auto& model = context_.show();
    // The active index can lie past the end of the list. Then has_rundown stays false and the cue
    // list stays empty.
    if (model.active_rundown() < model.rundowns.size()) {
        facts.has_rundown = true;
        for (const auto& cue : model.rundowns[model.active_rundown()].cues) {
            DeckCue one{cue.id, cue.name};
            one.on_program = cues_.program_cue() == cue.id;
            one.in_preview = cues_.preview_cue() == cue.id;
            one.shows_shots = !cue_shot_ids(model, cue).empty();
            facts.cues.push_back(std::move(one));
        }
    }
    facts.program_cue = cues_.program_cue();
    facts.preview_cue = cues_.preview_cue();
    auto transport = hooks_->transport();
    const auto states = transport_states(transport);
    // The position in transport_keys is the key's code here and again in carry_out_deck_command,
    // where cmd.key indexes the same table. The facts hold six entries, so the table must not grow
    // past that without them.
    for (std::size_t code = 0; code < transport_keys.size(); ++code)
        facts.transport[code] = {states[code].label, states[code].colour, states[code].enabled};
    hooks_->going_live_facts(facts);
    facts.show_mode = context_.mode() == AppMode::Show;
    hooks_->guest_facts(facts);
    return facts;
}

// Does the show's part of a press, while handle_deck_key has already done the deck's part. None
// matches no branch and so does nothing. A new command type would also compile and do nothing
// until it gets a branch here.
void DeckDesk::carry_out_deck_command(const DeckCommand& command) {
    namespace c = deck_command;
    // The handle is looked up when the command runs, not kept, so a lost connection ends in an
    // error on the status line instead of a call.
    auto with_handle = [this](auto call) {
        if (auto* handle = context_.obs_control().handle()) call(*handle);
        else context_.set_status("Not connected to OBS", true);
    };
    std::visit(
        [&](const auto& cmd) {
            using T = std::decay_t<decltype(cmd)>;
            if constexpr (std::is_same_v<T, c::OpenCue>) cues_.open_cue_and_select(cmd.cue);
            else if constexpr (std::is_same_v<T, c::Transport>) {
                auto transport = hooks_->transport();
                transport_action(transport, transport_keys[cmd.key]);
            } else if constexpr (std::is_same_v<T, c::Take>) staging_.take_pressed();
            else if constexpr (std::is_same_v<T, c::StartStream>) hooks_->start_stream();
            else if constexpr (std::is_same_v<T, c::StopStream>) hooks_->stop_stream();
            else if constexpr (std::is_same_v<T, c::StartRecording>) hooks_->start_recording();
            else if constexpr (std::is_same_v<T, c::StopRecording>) with_handle([](obs::ObsHandle& h) { h.stop_recording(); });
            else if constexpr (std::is_same_v<T, c::SaveReplay>) with_handle([](obs::ObsHandle& h) { h.save_replay(); });
            else if constexpr (std::is_same_v<T, c::StartReplayBuffer>) {
                hooks_->note_replay_buffer_start();
                with_handle([](obs::ObsHandle& h) { h.start_replay_buffer(); });
            } else if constexpr (std::is_same_v<T, c::LiveGuests>) hooks_->set_live_guests_mode(cmd.open);
            else if constexpr (std::is_same_v<T, c::Spotlight>) {
                // Live guests mode must open before the spotlight is asked for.
                if (cmd.open_live_guests_first) hooks_->set_live_guests_mode(true);
                hooks_->spotlight_guest(cmd.id);
            } else if constexpr (std::is_same_v<T, c::Admit>) hooks_->admit_guest(cmd.id);
        },
        command);
}

// Runs once a frame: events first, then the faces, so that faces built in this frame already show
// what the presses changed.
void DeckDesk::deck_upkeep() {
    auto* stream_deck = hooks_->stream_deck();
    if (!stream_deck) return;
    namespace e = streamdeck::deck_event;
    // Takes every queued event in order, so a press queued behind a Disconnected event finds the
    // deck gone and is ignored.
    while (auto event = stream_deck->try_event()) {
        std::visit(
            [&](const auto& ev) {
                using T = std::decay_t<decltype(ev)>;
                if constexpr (std::is_same_v<T, e::Connected>) {
                    deck_.connected = true;
                    deck_.keys = ev.keys;
                    deck_.last_keys = ev.keys;
                    // With no last faces, the next set built counts as changed, so a deck plugged
                    // in again gets its faces even if they equal the ones sent before.
                    deck_.last_faces.clear();
                    context_.say(fmt::format("Stream Deck connected ({} keys).", ev.keys));
                } else if constexpr (std::is_same_v<T, e::Error>) {
                    deck_.connected = false;
                    context_.set_status(fmt::format("Stream Deck: {}", ev.message), true);
                } else if constexpr (std::is_same_v<T, e::Disconnected>) {
                    deck_.connected = false;
                    context_.say("Stream Deck disconnected.");
                } else if constexpr (std::is_same_v<T, e::KeyPressed>) {
                    // This return, like the one below, leaves only the visitor. The loop goes on
                    // with the next event.
                    if (!deck_.connected) return;
                    // While the keys window is open a press only picks the key to edit, on the
                    // page the deck shows. No action runs, so a show on air isn't touched.
                    if (deck_.keys_window_open) {
                        deck_.editor_page = deck_.page;
                        deck_.editor_key = ev.key;
                        return;
                    }
                    // Pages and facts are read again for each press. When two presses wait in one
                    // frame, the second sees the page and the show as the first left them.
                    const auto pages = deck_pages(context_.settings(), deck_.keys);
                    const auto press = handle_deck_key(deck_, deck_facts(), pages, ev.key, context_.now());
                    carry_out_deck_command(press.command);
                }
            },
            *event);
    }
    // The thread doesn't wake the window: a press waits at most this long for its frame.
    if (stream_deck->running()) hooks_->request_repaint_after(200ms);
    if (!deck_.connected) return;
    const auto at = context_.now();
    // Faces built at 10.0 s hold back the frames at 10.2 to 10.8 s, and the one at 11.0 s builds
    // again. With no time set, the first frame builds at once. The keys window sets the time back
    // a second after an edit to get past this check.
    if (deck_.faces_at && at - *deck_.faces_at < 1s) return;
    // Set before the comparison, so the limit holds for building the faces and not just for
    // sending them.
    deck_.faces_at = at;
    auto faces = deck_faces(deck_, deck_facts(), deck_pages(context_.settings(), deck_.keys), at);
    if (faces == deck_.last_faces) return;
    // The copy must be kept before the faces are moved to the thread, or the next comparison would
    // have nothing to compare with.
    deck_.last_faces = faces;
    stream_deck->send_faces(std::move(faces));
}

}  // namespace app
