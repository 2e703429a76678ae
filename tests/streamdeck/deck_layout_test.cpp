// The standard key pages of each deck size, as korvane-dev prints them, and the operator's
// design taken only when every page fits the deck.
#include "app/deck/deck_keys.h"
#include "settings/app_settings.h"
#include "streamdeck/deck_layout.h"

#include <gtest/gtest.h>

namespace {

using streamdeck::DeckAction;

// A slash parts the rows of keys, so the lines also pin the grid: 3 columns for 6 keys, 4 for 8, 5
// for 15 and 8 for 32. From 3 keys up both pages end in Page and Take, so the operator can get
// back from either. With 2 keys or fewer there is no page key and so just one page, and 0 keys
// still give one page, with no actions.
TEST(DeckLayout, StandardPagesOfEachSize) {
    const struct {
        std::uint8_t keys;
        std::vector<std::string> lines;
    } cases[] = {
        {6, {"page 1: Cue, Cue, Cue / CuesOn, Page, Take", "page 2: Ctx 0, Ctx 1, Ctx 2 / Nothing, Page, Take"}},
        {8,
         {"page 1: Cue, Cue, Cue, Cue / Cue, CuesOn, Page, Take",
          "page 2: Ctx 0, Ctx 1, Ctx 2, Nothing / Nothing, Nothing, Page, Take"}},
        {15,
         {"page 1: Cue, Cue, Cue, Cue, Cue / Ctx 0, Ctx 1, Ctx 2, CuesBack, CuesOn / Stream, Record, Replay, Page, Take",
          "page 2: LiveGuests, Guest 0, Guest 1, Guest 2, Guest 3 / Admit, Nothing, Nothing, Nothing, Nothing / "
          "Nothing, Nothing, Nothing, Page, Take"}},
        {32,
         {"page 1: Cue, Cue, Cue, Cue, Cue, Cue, Cue, Cue / Cue, Cue, Cue, Cue, Cue, Cue, Cue, Cue / Show 0, Show 1, "
          "Show 2, Show 3, Show 4, Show 5, CuesBack, CuesOn / Stream, Record, Replay, Nothing, Nothing, Nothing, "
          "Page, Take",
          "page 2: LiveGuests, Guest 0, Guest 1, Guest 2, Guest 3, Nothing, Nothing, Nothing / Admit, Nothing, "
          "Nothing, Nothing, Nothing, Nothing, Nothing, Nothing / Nothing, Nothing, Nothing, Nothing, Nothing, "
          "Nothing, Nothing, Nothing / Nothing, Nothing, Nothing, Nothing, Nothing, Nothing, Page, Take"}},
        // Small and odd sizes: fewer than 3 rows take the short form; Context keys stop before Page.
        {3, {"page 1: CuesOn, Page, Take", "page 2: Ctx 0, Page, Take"}},
        {4, {"page 1: Cue, CuesOn, Page, Take", "page 2: Ctx 0, Ctx 1, Page, Take"}},
        {2, {"page 1: Cue, Take"}},
        {1, {"page 1: Take"}},
        {0, {"page 1:"}},
    };
    // Whole lists are compared, so a missing or extra page fails as well. The key count is cast to
    // int because a std::uint8_t would print as a character.
    for (const auto& c : cases)
        EXPECT_EQ(streamdeck::layout_lines(streamdeck::default_layout(c.keys), c.keys), c.lines) << int(c.keys) << " keys";
}

// Designs are stored under the key count as text, one entry per deck size. A deck looks up its own
// size, and a single page of the wrong length turns down the whole entry, the good pages included.
TEST(DeckLayout, AStoredDesignIsUsedOnlyWhenEveryPageFitsTheDeck) {
    settings::AppSettings settings;
    const std::vector<DeckAction> fifteen(15, DeckAction{DeckAction::Take{}});
    const std::vector<DeckAction> fourteen(14, DeckAction{DeckAction::Take{}});
    settings.streamdeck_pages["32"] = {std::vector<DeckAction>(32)};
    EXPECT_EQ(app::deck_pages(settings, 15), streamdeck::default_layout(15)) << "made for 32 keys";
    settings.streamdeck_pages["15"] = {fifteen, fourteen};
    EXPECT_EQ(app::deck_pages(settings, 15), streamdeck::default_layout(15)) << "a page of 14 keys spoils the entry";
    // The accepted design comes back as stored: one page, with nothing filled in from the two
    // standard pages.
    settings.streamdeck_pages["15"] = {fifteen};
    EXPECT_EQ(app::deck_pages(settings, 15), (streamdeck::DeckPages{fifteen}));
}

// The order of the choices matters beyond the labels, since the window's action field is set by
// index into this list. Arguments past the last choice take the last choice's label: standard
// pages use Guest 0 to 3, so Guest 7 reads "Live guest 4".
TEST(DeckLayout, LabelsOfTheChoicesAndOfArgumentsBeyondThem) {
    const auto& choices = streamdeck::action_choices();
    ASSERT_EQ(choices.size(), 24u);
    EXPECT_EQ(streamdeck::action_label(choices[6]), "What the cue has: 1st key");
    EXPECT_EQ(streamdeck::action_label(choices[14]), "Slides: Auto / Manual (always there)");
    EXPECT_EQ(streamdeck::action_label(choices[23]), "Admit the next guest waiting");
    EXPECT_EQ(streamdeck::action_label(DeckAction{DeckAction::Show{9}}), "Slides: Auto / Manual (always there)");
    EXPECT_EQ(streamdeck::action_label(DeckAction{DeckAction::Guest{7}}), "Live guest 4");
}

}  // namespace
