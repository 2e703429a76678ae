// The Stream Deck in the App: the Tools menu starts and stops its thread, the frame takes its
// events (a press runs the key's action, or picks the key in the keys window) and pushes the
// faces at most once a second, only when one changed.
#include "app/app.h"
#include "app/cues/cue_desk.h"
#include "app/show/show_model.h"
#include "app/staging/staging_desk.h"

#include "app/cues/cue_shot_ids.h"
#include "app/cues/transport_keys.h"
#include "obs/obs_handle.h"
#include "streamdeck/deck_controller.h"

#include <fmt/format.h>

using namespace std::chrono_literals;

bool App::deck_connected() const { return deck_.connected; }

void App::connect_deck() {
    // Connected is set once the deck says so.
    if (services_.stream_deck) services_.stream_deck->start();
}

void App::disconnect_deck() {
    if (services_.stream_deck) services_.stream_deck->stop();
    deck_.connected = false;
}

void App::open_deck_keys_window() {
    deck_.keys_window_open = true;
    deck_.editor_page = deck_.page;
}

app::DeckFacts App::deck_facts() {
    app::DeckFacts facts;
    const auto& model = *show_;
    if (model.active_rundown < model.rundowns.size()) {
        facts.has_rundown = true;
        for (const auto& cue : model.rundowns[model.active_rundown].cues) {
            app::DeckCue one{cue.id, cue.name};
            one.on_program = cues_->program_cue() == cue.id;
            one.in_preview = cues_->preview_cue() == cue.id;
            one.shows_shots = !app::cue_shot_ids(model, cue).empty();
            facts.cues.push_back(std::move(one));
        }
    }
    facts.followed_cue = cues_->preview_cue() ? cues_->preview_cue() : cues_->program_cue();
    app::Transport transport{*show_, *staging_, *cues_, slide_timers(), *services_.staging_obs, now()};
    for (std::size_t code = 0; code < app::transport_keys.size(); ++code) {
        const auto state = app::transport_state(transport, app::transport_keys[code]);
        facts.transport[code] = {state.label, state.colour, state.enabled};
    }
    facts.streaming = obs_.streaming;
    facts.recording = obs_.recording;
    facts.stream_start_pending = live_.stream_requested_at.has_value() || live_.stream_waits_for_keys.has_value();
    facts.replay_running = live_.replay_buffer_running;
    facts.live_guests_open = live_guests_mode_on();
    facts.show_mode = mode_ == app::AppMode::Show;
    facts.sheet_running = rundown_sheet_running();
    for (const auto& id : guest_room_.lineup) {
        if (!guest_room_.room_guest_ids.count(id)) continue;
        const auto state = guest_shot_state(id);
        const auto named = guest_room_.names.find(id);
        facts.guests.push_back({id, named != guest_room_.names.end() ? named->second : id, state.on_program,
                                state.in_preview});
    }
    for (const auto& [id, name] : guest_room_.waiting_guests) facts.waiting.push_back(id);
    return facts;
}

void App::carry_out_deck_command(const app::DeckCommand& command) {
    namespace c = app::deck_command;
    auto with_handle = [this](auto call) {
        if (auto* handle = services_.obs->handle()) call(*handle);
        else set_status("Not connected to OBS", true);
    };
    std::visit(
        [&](const auto& cmd) {
            using T = std::decay_t<decltype(cmd)>;
            if constexpr (std::is_same_v<T, c::OpenCue>) cues_->open_cue_and_select(cmd.cue);
            else if constexpr (std::is_same_v<T, c::Transport>) {
                app::Transport transport{*show_, *staging_, *cues_, slide_timers(), *services_.staging_obs, now()};
                app::transport_action(transport, app::transport_keys[cmd.key]);
            } else if constexpr (std::is_same_v<T, c::Take>) staging_->take_pressed();
            else if constexpr (std::is_same_v<T, c::StartStream>) start_stream();
            else if constexpr (std::is_same_v<T, c::StopStream>) stop_stream();
            else if constexpr (std::is_same_v<T, c::StartRecording>) with_handle([](obs::ObsHandle& h) { h.start_recording(); });
            else if constexpr (std::is_same_v<T, c::StopRecording>) with_handle([](obs::ObsHandle& h) { h.stop_recording(); });
            else if constexpr (std::is_same_v<T, c::SaveReplay>) with_handle([](obs::ObsHandle& h) { h.save_replay(); });
            else if constexpr (std::is_same_v<T, c::StartReplayBuffer>) {
                live_.replay_buffer_started = now();
                with_handle([](obs::ObsHandle& h) { h.start_replay_buffer(); });
            } else if constexpr (std::is_same_v<T, c::LiveGuests>) set_live_guests_mode(cmd.open);
            else if constexpr (std::is_same_v<T, c::Spotlight>) {
                if (cmd.open_live_guests_first) set_live_guests_mode(true);
                spotlight_guest(cmd.id);
            } else if constexpr (std::is_same_v<T, c::Admit>) admit_guest(cmd.id);
        },
        command);
}

void App::deck_upkeep() {
    if (!services_.stream_deck) return;
    namespace e = streamdeck::deck_event;
    while (auto event = services_.stream_deck->try_event()) {
        std::visit(
            [&](const auto& ev) {
                using T = std::decay_t<decltype(ev)>;
                if constexpr (std::is_same_v<T, e::Connected>) {
                    deck_.connected = true;
                    deck_.keys = ev.keys;
                    deck_.last_keys = ev.keys;
                    deck_.last_faces.clear();
                    say(fmt::format("Stream Deck connected ({} keys).", ev.keys));
                } else if constexpr (std::is_same_v<T, e::Error>) {
                    deck_.connected = false;
                    set_status(fmt::format("Stream Deck: {}", ev.message), true);
                } else if constexpr (std::is_same_v<T, e::Disconnected>) {
                    deck_.connected = false;
                    say("Stream Deck disconnected.");
                } else if constexpr (std::is_same_v<T, e::KeyPressed>) {
                    if (!deck_.connected) return;
                    if (deck_.keys_window_open) {
                        deck_.editor_page = deck_.page;
                        deck_.editor_key = ev.key;
                        return;
                    }
                    const auto pages = app::deck_pages(settings_, deck_.keys);
                    const auto press = app::handle_deck_key(deck_, deck_facts(), pages, ev.key, now());
                    carry_out_deck_command(press.command);
                }
            },
            *event);
    }
    // The thread doesn't wake the window: a press waits at most this long for its frame.
    if (services_.stream_deck->running()) request_repaint_after(200ms);
    if (!deck_.connected) return;
    const auto at = now();
    if (deck_.faces_at && at - *deck_.faces_at < 1s) return;
    deck_.faces_at = at;
    auto faces = app::deck_faces(deck_, deck_facts(), app::deck_pages(settings_, deck_.keys), at);
    if (faces == deck_.last_faces) return;
    deck_.last_faces = faces;
    services_.stream_deck->send_faces(std::move(faces));
}
