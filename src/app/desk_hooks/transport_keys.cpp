/*
 * Works out how the transport keys look and carries out their presses, for scrolling words and
 * slide shows staged in the show and for the swap of a cue's pictures. Both the states and the
 * actions find their shots through the same two searches of the model, so a key acts on the shots
 * its label was read from. Nothing is kept here: which words are held is read from the desk's take
 * state, and which shows wait for the keys from the slides interface. An action asks for the key's
 * state first and does nothing when it is disabled.
 */
#include "app/desk_hooks/transport_keys.h"

#include <algorithm>

namespace app {

namespace {

constexpr std::array<std::uint8_t, 3> key_blue{60, 110, 190};
constexpr std::array<std::uint8_t, 3> key_amber{190, 130, 30};
constexpr std::array<std::uint8_t, 3> key_green{50, 140, 70};
constexpr std::array<std::uint8_t, 3> key_grey{90, 90, 100};

const Shot* first_shot_with_id(const ShowModel& model, const ShotId& id) { return model.shot_by_id(id); }

// The shots staged in the slots of one side that pass `keep`, row by row.
template <class Keep>
std::vector<ShotId> staged_shots(const ShowModel& model, const Staging& side, Keep keep) {
    std::vector<ShotId> found;
    // Bounded by both lists, as the side's slots and the model's layers are separate and may
    // differ in length. Empty slots and shots that can't be found are passed over.
    for (std::size_t row = 0; row < side.rows.size() && row < model.layers.size(); ++row) {
        if (!side.rows[row]) continue;
        if (const Shot* shot = model.shot_in_row(row, *side.rows[row]); shot && keep(*shot)) found.push_back(shot->id);
    }
    return found;
}

bool is_scrolling_words(const Shot& shot) { return shot.source_type == show::SourceType::ScrollText; }

// The empty check matters: all_of is true of an empty list, which would make the key read Roll
// with no words in play. With one of two held the answer is false, so the next press holds both.
bool all_held(const std::vector<ShotId>& words, const std::set<ShotId>& held) {
    return !words.empty() && std::ranges::all_of(words, [&](const ShotId& id) { return held.contains(id); });
}

// One waiting show is enough, even when others on air run by themselves.
bool any_manual(const std::vector<ShotId>& shows, const SlideKeys& slides) {
    return std::ranges::any_of(shows, [&](const ShotId& id) { return slides.waits_for_keys(id); });
}

// Steps each show on air from its own current slide. With 5 slides, Next on index 4 goes to 0 and
// Prev on index 0 goes to 4 if the show loops; otherwise it stays where it is.
void step_slides(Transport& t, bool forward) {
    for (const auto& id : slide_shows_on_air(t.model)) {
        const Shot* shot = first_shot_with_id(t.model, id);
        auto current = t.slides.slide_for_keys(id);
        if (!shot || !current) continue;
        // Taken over even when there turns out to be no slide to go to, so a press at the end of a
        // show that doesn't loop still puts it under the keys.
        t.slides.take_over_slides(id);
        // At least 2 here, since slide_shows_on_air leaves out shorter shows, so n - 1 below can't
        // wrap.
        const std::size_t n = shot->slideshow.slides.size();
        std::optional<std::size_t> next;
        if (forward) {
            if (*current + 1 < n) next = *current + 1;
            else if (shot->slideshow.loops) next = 0;
        } else {
            if (*current > 0) next = *current - 1;
            else if (shot->slideshow.loops) next = n - 1;
        }
        if (next) t.slides.jump_to_slide(id, *next);
    }
}

}  // namespace

// Program goes first and the two sides are never mixed: while words are on air, the keys leave
// those staged only in Preview alone.
std::vector<ShotId> scrolling_words_in_play(const ShowModel& model) {
    auto on_program = staged_shots(model, model.program(), is_scrolling_words);
    if (!on_program.empty()) return on_program;
    return staged_shots(model, model.preview(), is_scrolling_words);
}

// A show of a single slide doesn't count, as there is nothing to step to; with no other on air,
// the slide keys are disabled.
std::vector<ShotId> slide_shows_on_air(const ShowModel& model) {
    return staged_shots(model, model.program(), [](const Shot& shot) {
        return shot.source_type == show::SourceType::SlideShow && shot.slideshow.slides.size() > 1;
    });
}

namespace {

// What the keys' states are read from: found once for all six, since each search walks every row.
struct InPlay {
    std::vector<ShotId> words, shows;
};

InPlay in_play(const ShowModel& model) { return {scrolling_words_in_play(model), slide_shows_on_air(model)}; }

TransportKeyState key_state(const Transport& t, TransportKey key, const InPlay& playing) {
    TransportKeyState state;
    const auto& words = playing.words;
    const auto& shows = playing.shows;
    switch (key) {
        case TransportKey::Swap: {
            const auto target = t.cues.swap_target();
            const auto& edits = t.desk.groups().edited_layout_groups;
            // No swap target and a target without an edited layout both end up at end(), so one
            // test below covers the two. The key reads Back only when the group's edit has an
            // applied version.
            const auto edit = target ? edits.find(target->group) : edits.end();
            const bool back = edit != edits.end() && edit->second.applied_version;
            state = {"⇄", back ? "Back" : "Swap", target.has_value(), key_blue, "", ""};
            state.hover = back ? "Swap back: Preview shows the cue as built again, names and all. TAKE puts it on air. "
                                 "(MIDI: Cycle)"
                               : "Swap: Preview shows the cue on air with its full-screen picture and its PiP traded "
                                 "places. TAKE puts it on air; press again to go back. Their names are left off while "
                                 "swapped. (MIDI: Cycle)";
            state.hover_disabled = "Swap: for a cue whose picture is one part full screen and one in a corner (a PiP), "
                                   "or a main and a side.";
            break;
        }
        case TransportKey::HoldRoll: {
            // The label names what the next press does: Roll once all the words in play are held,
            // Hold while at least one isn't.
            const bool roll = all_held(words, t.desk.take_state().held_scrolling_words);
            state.icon = roll ? "▶" : "⏸";
            state.label = roll ? "Roll" : "Hold";
            state.colour = roll ? key_green : key_amber;
            state.enabled = !words.empty();
            state.hover = roll ? "Rolls the scrolling words on from where they are. TAKE starts them by itself, from "
                                 "where they are set to start."
                               : "Holds the scrolling words where they are, 16:9 and 9:16. Press again to roll on.";
            state.hover_disabled = "No scrolling words on air or in Preview.";
            break;
        }
        case TransportKey::Reset:
            // Enabled by either kind, as the action handles words and slide shows separately and
            // an empty list is simply skipped.
            state = {"⏮", "Reset", !words.empty() || !shows.empty(), key_grey,
                     "Scrolling words back to their first line, held there (Roll starts them). A slide show back to "
                     "its first slide.",
                     "No scrolling words or slide show to put back at its start."};
            break;
        case TransportKey::Prev:
        case TransportKey::Next:
            state = {key == TransportKey::Prev ? "⏴" : "⏵", key == TransportKey::Prev ? "Prev" : "Next",
                     !shows.empty(), key_blue,
                     key == TransportKey::Prev
                         ? "The slide before. The show then waits for you: Auto hands it back to its own times."
                         : "The next slide. The show then waits for you: Auto hands it back to its own times.",
                     "No slide show on air."};
            break;
        case TransportKey::AutoManual: {
            // Unlike Hold and Roll, this label names the mode the shows are in now, not what a
            // press brings.
            const bool manual = any_manual(shows, t.slides);
            state = {"⟳", manual ? "Manual" : "Auto", !shows.empty(), manual ? key_amber : key_green,
                     manual ? "The slide show is waiting for your keys. Press to hand it back to its own times."
                            : "The slide show moves on by itself. Press to take it over: it then waits for the slide "
                              "keys.",
                     "No slide show on air."};
            break;
        }
    }
    return state;
}

}  // namespace

TransportKeyState transport_state(const Transport& t, TransportKey key) { return key_state(t, key, in_play(t.model)); }

std::array<TransportKeyState, transport_keys.size()> transport_states(const Transport& t) {
    // Searched once and shared, so all the states returned describe the same shots.
    const auto playing = in_play(t.model);
    std::array<TransportKeyState, transport_keys.size()> states;
    for (std::size_t i = 0; i < transport_keys.size(); ++i) states[i] = key_state(t, transport_keys[i], playing);
    return states;
}

void transport_action(Transport& t, TransportKey key) {
    // Checked here as well as in the drawing, so a press that doesn't come from a drawn button
    // can't act on a disabled key.
    if (!transport_state(t, key).enabled) return;
    const auto& held = t.desk.take_state().held_scrolling_words;
    switch (key) {
        case TransportKey::Swap: t.cues.swap_in_preview(); return;
        case TransportKey::HoldRoll: {
            const auto words = scrolling_words_in_play(t.model);
            // Settled before the loop, which notes words as held or rolling as it goes; each of
            // them thus gets the same command.
            const bool roll = all_held(words, held);
            for (const auto& id : words) {
                t.obs.emit_browser_event(id.to_string(), roll ? "play" : "pause", std::nullopt);
                if (roll) t.desk.note_words_rolling(id);
                else t.desk.note_words_held(id);
            }
            return;
        }
        case TransportKey::Reset:
            for (const auto& id : scrolling_words_in_play(t.model)) {
                // Paused before being sent to the top, and no play event follows, so the words
                // wait at their first line until they are rolled.
                t.obs.emit_browser_event(id.to_string(), "pause", std::nullopt);
                t.obs.emit_browser_event(id.to_string(), "top", std::nullopt);
                t.desk.note_words_held(id);
            }
            // Goes to the first slide without the take_over_slides call that Prev and Next make.
            for (const auto& id : slide_shows_on_air(t.model)) t.slides.jump_to_slide(id, 0);
            return;
        case TransportKey::Prev: step_slides(t, false); return;
        case TransportKey::Next: step_slides(t, true); return;
        case TransportKey::AutoManual: {
            const auto shows = slide_shows_on_air(t.model);
            // Mixed shows are brought into line: if one of two waits for the keys, a press hands
            // both back to their own times, and the next press can take both over.
            if (any_manual(shows, t.slides)) {
                for (const auto& id : shows) t.slides.hand_back_slides(id, t.now);
            } else {
                for (const auto& id : shows) t.slides.take_over_slides(id);
            }
            return;
        }
    }
}

// Matches exact, lower-case names; others give none. "hold" and "roll" name the same toggle, so
// what the press does depends on whether the words are held, not on which name was used.
std::optional<TransportKey> transport_key_named(const std::string& name) {
    if (name == "swap") return TransportKey::Swap;
    if (name == "hold" || name == "roll") return TransportKey::HoldRoll;
    if (name == "restart") return TransportKey::Reset;
    if (name == "prev_slide") return TransportKey::Prev;
    if (name == "next_slide") return TransportKey::Next;
    if (name == "resume") return TransportKey::AutoManual;
    return std::nullopt;
}

}  // namespace app
