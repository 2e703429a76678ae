/*
 * Works out what each Stream Deck key shows and what a press asks for, without carrying anything
 * out: a press returns a command for the caller to run. deck_faces draws the current page from the
 * facts, and handle_deck_key reads the same page, so a key does what its face says. Both work on
 * one DeckState, which holds the page, the row of cues in view and a pending confirmation. Cue
 * positions are computed the same way in both and must stay in step.
 */
#include "app/deck/deck_keys.h"

#include "settings/app_settings.h"
#include "streamdeck/deck_layout.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {

using A = streamdeck::DeckAction;
using streamdeck::KeyFace;
using Colour = std::array<std::uint8_t, 3>;

constexpr Colour dim{25, 25, 25};
constexpr Colour grey{80, 80, 80};
constexpr Colour red{190, 60, 60};
constexpr Colour green{70, 160, 70};
constexpr Colour amber{200, 150, 20};
constexpr Colour blue{70, 90, 130};
constexpr Colour running_green{50, 140, 70};
// How long a first press on Stream or Record waits for the second.
constexpr auto confirm_window = std::chrono::seconds(3);

// The action's index in the variant, used to remember which kind of key armed a confirmation.
template <class T>
constexpr std::size_t tag_of() {
    return A{T{}}.value.index();
}

KeyFace face(Colour colour, std::string text) { return KeyFace{0, colour, std::move(text)}; }

// Changes ASCII letters only, so the bytes of multi-byte UTF-8 characters pass through untouched.
std::string capitals(std::string text) {
    for (auto& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Cue keys before key `k` on the page.
std::size_t cue_keys_before(const std::vector<A>& page, std::size_t k) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < k && i < page.size(); ++i) count += std::holds_alternative<A::Cue>(page[i].value);
    return count;
}

// The end is exclusive: a second press exactly three seconds later no longer confirms.
bool confirm_pending(const DeckState& state, std::size_t tag, Clock::time_point now) {
    return state.confirm && state.confirm->tag == tag && now - state.confirm->at < confirm_window;
}

}  // namespace

// A layout stored for this key count wins over the default one.
streamdeck::DeckPages deck_pages(const settings::AppSettings& settings, std::uint8_t keys) {
    if (auto stored = settings.stored_deck_pages(keys)) return *stored;
    return streamdeck::default_layout(keys);
}

// Codes of the transport keys that apply now, in the fixed order that context slots fill. If only
// 1 and 4 apply, slot 0 gets 4 and slot 1 gets 1.
std::vector<std::uint8_t> applying_transport_keys(const DeckFacts& facts) {
    static constexpr std::array<std::uint8_t, 6> order{3, 4, 5, 1, 2, 0};
    std::vector<std::uint8_t> out;
    for (auto code : order)
        if (facts.transport[code].applies) out.push_back(code);
    return out;
}

// Rounds up, so 10 cues on 4 cue keys take 3 rows. A page without cue keys counts as having one,
// which avoids dividing by zero, and the result is at least 1 even with no rundown.
std::size_t cue_rows(const DeckFacts& facts, std::size_t cue_keys) {
    const std::size_t c = std::max<std::size_t>(cue_keys, 1);
    const std::size_t cues = facts.has_rundown ? facts.cues.size() : 0;
    return std::max<std::size_t>((cues + c - 1) / c, 1);
}

// Brings the current cue's row into view when that cue changes. With 4 cue keys, the cue at index
// 6 selects row 1.
void follow_rundown_page(DeckState& state, const DeckFacts& facts, std::size_t cue_keys) {
    const std::size_t c = std::max<std::size_t>(cue_keys, 1);
    // What is on air is where the show is: Program's cue before the one waiting in Preview.
    if (const auto& current = facts.program_cue ? facts.program_cue : facts.preview_cue) {
        // Acting only on a change leaves the row alone after someone pages through the cues by
        // hand; otherwise the next draw would jump back.
        if (state.follow != current) {
            state.follow = current;
            for (std::size_t i = 0; i < facts.cues.size(); ++i)
                if (facts.cues[i].id == *current) state.cue_row = i / c;
        }
    } else {
        // Forgetting the cue lets the same one be followed again when it returns.
        state.follow.reset();
    }
    // rows is at least 1, so this never wraps.
    state.cue_row = std::min(state.cue_row, cue_rows(facts, cue_keys) - 1);
}

// The face for key `k`, with its key number left at 0 for deck_faces to fill in. Keys past the
// page's end, and cue, context or guest keys with nothing to stand for, get a blank face.
KeyFace deck_key_face(const DeckFacts& facts, const DeckState& state, const std::vector<A>& page, std::size_t k,
                      std::size_t page_count, Clock::time_point now) {
    if (k >= page.size()) return {};
    const std::size_t c = std::max<std::size_t>(streamdeck::cue_keys(page), 1);
    const std::size_t rows = cue_rows(facts, streamdeck::cue_keys(page));
    return std::visit(
        [&](const auto& a) -> KeyFace {
            using T = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<T, A::Cue>) {
                // In row 1 with 4 cue keys, the page's third cue key has 2 before it, so it shows
                // index 6, numbered 7.
                const std::size_t position = state.cue_row * c + cue_keys_before(page, k);
                if (!facts.has_rundown || position >= facts.cues.size()) return {};
                const auto& cue = facts.cues[position];
                // Program wins when a cue is both on Program and in Preview.
                const Colour colour = cue.on_program ? red : cue.in_preview ? green : cue.shows_shots ? Colour{190, 130, 30} : grey;
                return face(colour, fmt::format("{}\n{}", position + 1, cue.name));
            } else if constexpr (std::is_same_v<T, A::Show>) {
                if (a.key > 5) return {};
                const auto& key = facts.transport[a.key];
                return face(key.applies ? key.colour : dim, capitals(key.label));
            } else if constexpr (std::is_same_v<T, A::Context>) {
                const auto applying = applying_transport_keys(facts);
                if (a.slot >= applying.size()) return {};
                const auto& key = facts.transport[applying[a.slot]];
                return face(key.colour, capitals(key.label));
            } else if constexpr (std::is_same_v<T, A::Take>) {
                return face({140, 30, 30}, "TAKE");
            } else if constexpr (std::is_same_v<T, A::CuesBack>) {
                return face(state.cue_row > 0 ? blue : dim, "< CUES");
            } else if constexpr (std::is_same_v<T, A::CuesOn>) {
                return face(state.cue_row + 1 < rows ? blue : dim, "CUES >");
            } else if constexpr (std::is_same_v<T, A::Page>) {
                return face(page_count >= 2 ? Colour{70, 70, 90} : dim,
                            fmt::format("PAGE\n{} of {}", state.page + 1, page_count));
            } else if constexpr (std::is_same_v<T, A::Stream>) {
                // The question follows the current state: stopping while streaming, going live
                // otherwise.
                if (confirm_pending(state, tag_of<A::Stream>(), now))
                    return face(amber, fmt::format("{}\npress again", facts.streaming ? "STOP?" : "GO LIVE?"));
                return facts.streaming ? face(red, "STREAM\non air") : face(grey, "STREAM\nstart");
            } else if constexpr (std::is_same_v<T, A::Record>) {
                if (confirm_pending(state, tag_of<A::Record>(), now)) return face(amber, "STOP?\npress again");
                return facts.recording ? face(red, "RECORD\ngoing") : face(grey, "RECORD\nstart");
            } else if constexpr (std::is_same_v<T, A::Replay>) {
                return facts.replay_running ? face(running_green, "REPLAY\nsave") : face(grey, "REPLAY\nstart");
            } else if constexpr (std::is_same_v<T, A::LiveGuests>) {
                return face(facts.live_guests_open ? running_green : grey, "GUESTS");
            } else if constexpr (std::is_same_v<T, A::Guest>) {
                if (a.place >= facts.guests.size()) return {};
                const auto& guest = facts.guests[a.place];
                const Colour colour = guest.on_program ? red : guest.in_preview ? green : grey;
                return face(colour, fmt::format("G{}\n{}", a.place + 1, guest.name));
            } else if constexpr (std::is_same_v<T, A::Admit>) {
                if (!facts.waiting.empty()) return face({190, 130, 30}, fmt::format("ADMIT\n{} waiting", facts.waiting.size()));
                return face(dim, "ADMIT");
            } else {
                return {};
            }
        },
        page[k].value);
}

// Builds one face for each of the deck's keys. It also updates the state, clamping the page and
// following the current cue first, because the faces read both.
std::vector<KeyFace> deck_faces(DeckState& state, const DeckFacts& facts, const streamdeck::DeckPages& pages,
                                Clock::time_point now) {
    const std::size_t page_count = std::max<std::size_t>(pages.size(), 1);
    // The layout may have lost pages since the last draw.
    state.page = std::min(state.page, page_count - 1);
    static const std::vector<A> no_page;
    const auto& page = pages.empty() ? no_page : pages[state.page];
    follow_rundown_page(state, facts, streamdeck::cue_keys(page));
    std::vector<KeyFace> faces;
    for (std::size_t k = 0; k < state.keys; ++k) {
        auto one = deck_key_face(facts, state, page, k, pages.size(), now);
        // Set here for blank faces too, so each one still reaches its own key.
        one.key = static_cast<std::uint8_t>(k);
        faces.push_back(std::move(one));
    }
    return faces;
}

// Turns a press into a command. The action is reported even when the command is None, so a caller
// can tell which key was pressed; a key outside the page reports neither. Paging keys change only
// the state.
DeckPress handle_deck_key(DeckState& state, const DeckFacts& facts, const streamdeck::DeckPages& pages,
                          std::uint8_t key, Clock::time_point now) {
    DeckPress press;
    if (pages.empty()) return press;
    const auto& page = pages[std::min(state.page, pages.size() - 1)];
    if (key >= page.size()) return press;
    const A action = page[key];
    press.action = action;
    const std::size_t cues_on_page = streamdeck::cue_keys(page);
    const std::size_t c = std::max<std::size_t>(cues_on_page, 1);
    // The next frame builds the faces again.
    state.faces_at = now - std::chrono::seconds(1);
    // Both are read before the reset below, which would otherwise erase the first press.
    const bool confirmed_stream = confirm_pending(state, tag_of<A::Stream>(), now);
    const bool confirmed_record = confirm_pending(state, tag_of<A::Record>(), now);
    const bool stream_or_record =
        std::holds_alternative<A::Stream>(action.value) || std::holds_alternative<A::Record>(action.value);
    // Any Stream or Record press uses up the pending confirmation, so pressing one cancels the
    // other's. Other keys leave it waiting.
    if (stream_or_record) state.confirm.reset();
    auto arm = [&](std::size_t tag) { state.confirm = DeckConfirm{tag, 0, now}; };
    press.command = std::visit(
        [&](const auto& a) -> DeckCommand {
            using T = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<T, A::Cue>) {
                const std::size_t position = state.cue_row * c + cue_keys_before(page, key);
                // Cue keys do nothing while a sheet is being made, since that puts the cues in
                // Preview itself.
                if (facts.has_rundown && position < facts.cues.size() && !facts.sheet_running)
                    return deck_command::OpenCue{facts.cues[position].id};
            } else if constexpr (std::is_same_v<T, A::Show>) {
                if (a.key <= 5) return deck_command::Transport{a.key};
            } else if constexpr (std::is_same_v<T, A::Context>) {
                const auto applying = applying_transport_keys(facts);
                if (a.slot < applying.size()) return deck_command::Transport{applying[a.slot]};
            } else if constexpr (std::is_same_v<T, A::Take>) {
                return deck_command::Take{};
            } else if constexpr (std::is_same_v<T, A::CuesBack>) {
                if (state.cue_row > 0) --state.cue_row;
            } else if constexpr (std::is_same_v<T, A::CuesOn>) {
                // Stops at the last row, while the page key below wraps round to the first.
                state.cue_row = std::min(state.cue_row + 1, cue_rows(facts, cues_on_page) - 1);
            } else if constexpr (std::is_same_v<T, A::Page>) {
                state.page = (state.page + 1) % pages.size();
            } else if constexpr (std::is_same_v<T, A::Record>) {
                // Starting a recording takes one press; only stopping needs a second within the
                // window.
                if (!facts.recording) return deck_command::StartRecording{};
                if (confirmed_record) return deck_command::StopRecording{};
                arm(tag_of<A::Record>());
            } else if constexpr (std::is_same_v<T, A::Stream>) {
                // Starting and stopping a stream both need two presses. The first falls through to
                // arm the confirmation.
                if (facts.streaming) {
                    if (confirmed_stream) return deck_command::StopStream{};
                } else if (confirmed_stream) {
                    // With a start already pending, the confirmed press does nothing and doesn't
                    // arm again.
                    if (!facts.stream_start_pending) return deck_command::StartStream{};
                    return deck_command::None{};
                }
                arm(tag_of<A::Stream>());
            } else if constexpr (std::is_same_v<T, A::Replay>) {
                if (facts.replay_running) return deck_command::SaveReplay{};
                return deck_command::StartReplayBuffer{};
            } else if constexpr (std::is_same_v<T, A::LiveGuests>) {
                if (facts.show_mode) return deck_command::LiveGuests{!facts.live_guests_open};
            } else if constexpr (std::is_same_v<T, A::Guest>) {
                // The last field is true when Live guests is closed, telling the command's handler
                // that it isn't open yet.
                if (facts.show_mode && a.place < facts.guests.size())
                    return deck_command::Spotlight{facts.guests[a.place].id, facts.guests[a.place].name,
                                                   !facts.live_guests_open};
            } else if constexpr (std::is_same_v<T, A::Admit>) {
                // Admits one guest per press, from the front of the waiting list.
                if (!facts.waiting.empty()) return deck_command::Admit{facts.waiting.front()};
            }
            return deck_command::None{};
        },
        action.value);
    return press;
}

}  // namespace app
