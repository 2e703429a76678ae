#pragma once
// The standard key pages for each deck size, and the short names the key pages are printed
// with ("Cue", "Ctx 0", "Show 3", "Guest 1").
#include "streamdeck/deck_action.h"

#include <cstdint>
#include <string>
#include <vector>

namespace streamdeck {

// Columns of a deck's key grid: 3 for 6 keys, 4 for 8, 8 for 32, else 5.
std::uint8_t deck_columns(std::uint8_t keys);

// The pages a deck of `keys` keys gets when the operator designed none.
DeckPages default_layout(std::uint8_t keys);

std::string short_name(const DeckAction& action);

// The words that name an action in the Stream Deck keys window, and its 24 choices in order.
std::string action_label(const DeckAction& action);
const std::vector<DeckAction>& action_choices();

// One line per page: "page 1: Cue, Cue, Cue / CuesOn, Page, Take", rows split by the columns.
std::vector<std::string> layout_lines(const DeckPages& pages, std::uint8_t keys);

// The cue keys of a page.
std::size_t cue_keys(const std::vector<DeckAction>& page);

}  // namespace streamdeck
