#pragma once
// The body of the "🎛 Stream Deck keys" window over a working copy of the pages: it draws the
// size row, the pages row, the key grid and the action row, moves the window's page and key in
// the deck state, and says what the frame must store afterwards.
#include "app/deck/deck_keys.h"
#include "streamdeck/deck_action.h"

#include <cstdint>
#include <optional>

namespace app {

struct DeckWindowEdit {
    streamdeck::DeckPages pages;  // the working copy, changed in place
    std::uint8_t keys = 0;        // the key count edited
    bool stored = false;          // the settings hold an entry for that count
    bool changed = false;
    bool reset = false;
};

// The working copy for this frame: the key count (the connected deck's, else the window's),
// its pages, and the window's page and key clamped to them.
DeckWindowEdit deck_window_start(DeckState& state, const settings::AppSettings& settings);

// Draws the body inside the open window.
void deck_window(DeckState& state, const DeckFacts& facts, DeckWindowEdit& edit, Clock::time_point now);

// A page of n keys: the page key and TAKE in their places, the rest free.
std::vector<streamdeck::DeckAction> new_deck_page(std::uint8_t n);

// A face's second line as the grid draws it: 11 characters or more become the first 9 and "…".
std::string deck_grid_second_line(const std::string& line);

// Stores the frame's edit (or removes the entry on reset); whether the settings changed.
// What the edit keeps for its key count, once the window changed or reset it: its pages, or none
// for the standard ones.
bool deck_window_edited(const DeckWindowEdit& edit);
std::optional<streamdeck::DeckPages> deck_pages_kept(const DeckWindowEdit& edit);
// The window after the settings took the edit in.
void deck_window_stored(DeckState& state, const settings::AppSettings& settings, const DeckWindowEdit& edit);

}  // namespace app
