// What the keys show and do on a 15-key deck: the page key, cue rows and following the cue in
// Preview, the armed Stream and Record keys, and a rundown with no cues.
#include "app/deck/deck_keys.h"
#include "streamdeck/deck_layout.h"

#include <gtest/gtest.h>

namespace {

using streamdeck::KeyFace;
using Colour = std::array<std::uint8_t, 3>;
using namespace std::chrono_literals;

// Cues are named from 1 while the vector counts from 0, so cues[6] is "Cue 7". The ids are freshly
// made on each call, so a preview_cue or program_cue has to be copied from this same list to
// match. With 0 it gives a rundown that exists but has no cues, which is a different case from
// has_rundown being false.
app::DeckFacts rundown_of(std::size_t cues) {
    app::DeckFacts facts;
    facts.has_rundown = true;
    for (std::size_t i = 0; i < cues; ++i) facts.cues.push_back({korvane::Uuid::new_v4(), "Cue " + std::to_string(i + 1)});
    return facts;
}

// Holds the state, facts, pages and clock together so that a run of calls acts on one deck.
// faces() is not a plain read: it takes the state as well, and drawing is what moves cue_row to
// the cue on Program or in Preview. Several tests therefore call it and drop the result.
struct Deck {
    app::DeckState state;
    app::DeckFacts facts;
    streamdeck::DeckPages pages = streamdeck::default_layout(15);
    // Time moves only when a test adds to it, so the three-second limits are checked without
    // sleeping. Starting an hour past the epoch keeps a default time point far outside those
    // limits.
    app::Clock::time_point now = app::Clock::time_point{} + 1h;
    Deck() { state.keys = 15; }
    std::vector<KeyFace> faces() { return app::deck_faces(state, facts, pages, now); }
    app::DeckPress press(std::uint8_t key) { return app::handle_deck_key(state, facts, pages, key, now); }
};

// On 15 keys the last row is Stream, Record, Replay, Page, Take, which puts the page key at index
// 13. state.page counts from 0 and the face from 1, so two presses go 0, 1, 0.
TEST(DeckKeys, ThePageKeyCountsPagesAndWraps) {
    Deck deck;
    EXPECT_EQ(deck.faces()[13], (KeyFace{13, {70, 70, 90}, "PAGE\n1 of 2"}));
    deck.press(13);
    EXPECT_EQ(deck.faces()[13].text, "PAGE\n2 of 2");
    EXPECT_EQ(deck.faces()[0], (KeyFace{0, {80, 80, 80}, "GUESTS"})) << "page 2 is on the deck";
    deck.press(13);
    EXPECT_EQ(deck.state.page, 0u);
}

// Five cue keys a row split twelve cues into rows 0 (1 to 5), 1 (6 to 10) and 2 (11 and 12). Keys
// 8 and 9 step back and on, and go dark when there is no row that way.
TEST(DeckKeys, CueRowsOfATwelveCueRundown) {
    Deck deck;
    deck.facts = rundown_of(12);
    auto faces = deck.faces();
    EXPECT_EQ(faces[0], (KeyFace{0, {80, 80, 80}, "1\nCue 1"}));
    EXPECT_EQ(faces[8], (KeyFace{8, {25, 25, 25}, "< CUES"})) << "row 0: nothing before";
    EXPECT_EQ(faces[9], (KeyFace{9, {70, 90, 130}, "CUES >"}));
    // Row 0 goes to 1, then 2, and the third press has nowhere to go.
    deck.press(9);
    deck.press(9);
    deck.press(9);
    EXPECT_EQ(deck.state.cue_row, 2u) << "CuesOn stops at the last row";
    faces = deck.faces();
    EXPECT_EQ(faces[0].text, "11\nCue 11");
    EXPECT_EQ(faces[1].text, "12\nCue 12");
    // Row 2, key 2 is index 2 * 5 + 2 = 12, one past the last cue at index 11.
    EXPECT_EQ(faces[2], (KeyFace{2, {}, ""})) << "past the rundown: the empty face";
    EXPECT_EQ(faces[9].colour, (Colour{25, 25, 25}));
    EXPECT_EQ(faces[8].colour, (Colour{70, 90, 130}));
}

TEST(DeckKeys, TheRowFollowsTheCueInPreviewOnlyWhenThatCueChanges) {
    Deck deck;
    deck.facts = rundown_of(12);
    deck.facts.cues[6].in_preview = true;
    // Index 6 lies in row 6 / 5 = 1 at key 6 % 5 = 1, so the next draw has to move the row from 0
    // to 1.
    deck.facts.preview_cue = deck.facts.cues[6].id;
    auto faces = deck.faces();
    EXPECT_EQ(deck.state.cue_row, 1u);
    EXPECT_EQ(faces[1], (KeyFace{1, {70, 160, 70}, "7\nCue 7"}));
    deck.press(9);
    // This draw is the point of the step: a row that followed Preview on each draw, and not just
    // on a change, would jump back from 2 to 1 here and undo the operator's press.
    deck.faces();
    EXPECT_EQ(deck.state.cue_row, 2u) << "the same cue in Preview: the row stays where the operator put it";
    deck.facts.preview_cue = deck.facts.cues[0].id;
    deck.faces();
    EXPECT_EQ(deck.state.cue_row, 0u);
}

TEST(DeckKeys, TheRowFollowsProgramsCueBeforePreviews) {
    Deck deck;
    deck.facts = rundown_of(25);
    deck.facts.preview_cue = deck.facts.cues[2].id;
    // Program's cue is in row 20 / 5 = 4 and Preview's in row 0, so the row tells which of the two
    // was followed.
    deck.facts.program_cue = deck.facts.cues[20].id;
    deck.faces();
    EXPECT_EQ(deck.state.cue_row, 4u) << "Cue 21 on Program, five cue keys a row";
    deck.facts.program_cue.reset();
    deck.faces();
    EXPECT_EQ(deck.state.cue_row, 0u) << "nothing on Program: Preview's cue";
    deck.facts = rundown_of(0);
    deck.faces();
    EXPECT_EQ(deck.state.cue_row, 0u) << "no cues: the first row";
}

// A key's cue is its index plus the row's offset, here 0, so key 2 opens cues[2] and key 3 finds
// nothing in a list of three. The command's type is asserted before std::get, which throws on
// another alternative.
TEST(DeckKeys, ACuePressOpensItsCueUnlessASheetTakesPictures) {
    Deck deck;
    deck.facts = rundown_of(3);
    auto press = deck.press(2);
    ASSERT_TRUE(std::holds_alternative<app::deck_command::OpenCue>(press.command));
    EXPECT_EQ(std::get<app::deck_command::OpenCue>(press.command).cue, deck.facts.cues[2].id);
    EXPECT_TRUE(std::holds_alternative<app::deck_command::None>(deck.press(3).command)) << "no fourth cue";
    // The cue still exists, so None now comes from the running sheet alone.
    deck.facts.sheet_running = true;
    EXPECT_TRUE(std::holds_alternative<app::deck_command::None>(deck.press(2).command));
}

// Stepping on and back must both hold at row 0, with an empty rundown and with none, and the first
// cue key then shows the empty face.
TEST(DeckKeys, NoCuesKeepTheRowAtZero) {
    Deck deck;
    deck.facts = rundown_of(0);
    deck.press(9);
    deck.press(8);
    deck.faces();
    EXPECT_EQ(deck.state.cue_row, 0u);
    deck.facts.has_rundown = false;
    deck.press(9);
    EXPECT_EQ(deck.state.cue_row, 0u);
    EXPECT_EQ(deck.faces()[0], (KeyFace{0, {}, ""}));
}

TEST(DeckKeys, StreamAndRecordAskForASecondPressWithinThreeSeconds) {
    namespace c = app::deck_command;
    Deck deck;
    constexpr std::uint8_t stream = 10, record = 11;
    // Stream, not streaming: the first press arms, the second within 3 s starts.
    EXPECT_TRUE(std::holds_alternative<c::None>(deck.press(stream).command));
    EXPECT_EQ(deck.faces()[stream], (KeyFace{stream, {200, 150, 20}, "GO LIVE?\npress again"}));
    // Two seconds are inside the limit, so this press confirms; the four seconds added further
    // down are outside it, and there the face falls back to "start" too.
    deck.now += 2s;
    EXPECT_TRUE(std::holds_alternative<c::StartStream>(deck.press(stream).command));
    // After 3 s the press only arms again.
    deck.press(stream);
    deck.now += 4s;
    EXPECT_EQ(deck.faces()[stream], (KeyFace{stream, {80, 80, 80}, "STREAM\nstart"}));
    EXPECT_TRUE(std::holds_alternative<c::None>(deck.press(stream).command));
    // Record between the two Stream presses clears the Stream confirmation.
    deck.facts.recording = true;
    // The Stream press just above armed its key and the clock has not moved since. Without this
    // Record press the next Stream press would start the stream, so None shows that one key's
    // confirmation does not survive a press of the other.
    deck.press(record);
    EXPECT_TRUE(std::holds_alternative<c::None>(deck.press(stream).command));
    // Record: not recording starts at once; recording asks twice.
    deck.facts.recording = false;
    EXPECT_TRUE(std::holds_alternative<c::StartRecording>(deck.press(record).command));
    deck.facts.recording = true;
    EXPECT_TRUE(std::holds_alternative<c::None>(deck.press(record).command));
    EXPECT_EQ(deck.faces()[record], (KeyFace{record, {200, 150, 20}, "STOP?\npress again"}));
    deck.now += 1s;
    EXPECT_TRUE(std::holds_alternative<c::StopRecording>(deck.press(record).command));
    // While streaming with a start pending, a confirmed Stream stops it.
    deck.facts.streaming = true;
    // With streaming set, the same key asks to stop instead: the facts at the time of the press
    // choose between the two questions.
    deck.press(stream);
    EXPECT_EQ(deck.faces()[stream].text, "STOP?\npress again");
    EXPECT_TRUE(std::holds_alternative<c::StopStream>(deck.press(stream).command));
}

TEST(DeckKeys, GuestKeysWorkOnlyInShowMode) {
    namespace c = app::deck_command;
    Deck deck;
    deck.facts.guests = {{"g1", "Ada", true, false}};
    deck.facts.waiting = {"w1", "w2"};
    // Goes straight to the second standard page, where keys 0 to 4 are LiveGuests and Guest 0 to
    // 3, and key 5 is Admit.
    deck.state.page = 1;
    auto faces = deck.faces();
    EXPECT_EQ(faces[1], (KeyFace{1, {190, 60, 60}, "G1\nAda"}));
    EXPECT_EQ(faces[2], (KeyFace{2, {}, ""}));
    EXPECT_EQ(faces[5], (KeyFace{5, {190, 130, 30}, "ADMIT\n2 waiting"}));
    const auto spotlight = deck.press(1);
    ASSERT_TRUE(std::holds_alternative<c::Spotlight>(spotlight.command));
    EXPECT_TRUE(std::get<c::Spotlight>(spotlight.command).open_live_guests_first);
    // Admitting takes the front of the waiting list, so "w1" goes before "w2".
    EXPECT_EQ(std::get<c::Admit>(deck.press(5).command).id, "w1");
    // The guest is still in the facts; the same press that gave a Spotlight now gives None.
    deck.facts.show_mode = false;
    EXPECT_TRUE(std::holds_alternative<c::None>(deck.press(1).command));
    EXPECT_TRUE(std::holds_alternative<c::None>(deck.press(0).command));
}

}  // namespace
