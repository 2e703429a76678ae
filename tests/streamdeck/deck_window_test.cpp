// The Stream Deck keys window's body in a headless frame: pages added for 1 and 15 keys, a page
// removed, a key's action chosen only when it differs, back to standard, the chosen key kept on
// the keys that exist, and the grid's second line cut by characters.
#include "app/deck/deck_window.h"
#include "app/harness/panel_runner.h"
#include "settings/app_settings.h"
#include "streamdeck/deck_layout.h"
#include "support/app_headless.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

using streamdeck::DeckAction;

// Settings and state last from frame to frame, while the edit lives for one frame and is made anew
// from them. What a test finds in the settings has therefore been through the store step, and
// saves counts the frames that got that far.
struct DeckWindowRig {
    app_test::Headless context;
    PanelRunner runner{1500, 900, std::nullopt, false};
    app::ui::Recorder drawn;
    settings::AppSettings settings;
    app::DeckState state;
    int saves = 0;

    DeckWindowRig() { state.keys_window_open = true; }
    void frame() {
        runner.frame(
            [&] {
                auto edit = app::deck_window_start(state, settings);
                app::deck_window(state, {}, edit, app::Clock::now());
                // Leaving here keeps an unchanged frame from writing the settings, which the tests
                // with no expected save rely on.
                if (!app::deck_window_edited(edit)) return;
                settings.store_deck_pages(edit.keys, app::deck_pages_kept(edit));
                // Comes after the store because it is given the settings and has to see the new
                // pages.
                app::deck_window_stored(state, settings, edit);
                ++saves;
            },
            drawn);
    }
    // The recorder clears the label once a widget has taken the press, so a label left over means
    // that nothing by that name was drawn. A failed ASSERT leaves this function but not the
    // calling test.
    void press(const std::string& label) {
        drawn.press = {label};
        frame();
        ASSERT_TRUE(drawn.press.empty()) << label;
    }
    void connect(std::uint8_t keys) {
        state.connected = true;
        state.keys = keys;
    }
    // Throws when nothing is stored for that size, so a test that expects a save fails here if
    // none came.
    const streamdeck::DeckPages& stored(std::uint8_t keys) { return settings.streamdeck_pages.at(std::to_string(keys)); }
};

TEST(DeckWindow, PlusPageAddsAFreePageWithThePageKeyAndTakeLastAndSelectsIt) {
    struct Case {
        std::uint8_t keys;
        std::vector<DeckAction> new_page;
    };
    std::vector<DeckAction> fifteen(15);
    fifteen[13] = DeckAction{DeckAction::Page{}};
    fifteen[14] = DeckAction{DeckAction::Take{}};
    // One key has no room for Page and Take, so its new page is a single empty action. With 15
    // keys they take indexes 13 and 14 and the rest stay empty.
    for (const auto& c : {Case{1, {DeckAction{}}}, Case{15, fifteen}}) {
        DeckWindowRig rig;
        rig.connect(c.keys);
        rig.frame();
        // Nothing is stored yet, so this counts the standard pages: 1 for one key, 2 for 15. The
        // first edit stores those along with the new page, whose index equals the old count.
        const auto before = app::deck_pages(rig.settings, c.keys).size();
        rig.press("+ Page");
        ASSERT_EQ(rig.stored(c.keys).size(), before + 1) << int(c.keys);
        EXPECT_EQ(rig.stored(c.keys).back(), c.new_page) << int(c.keys);
        EXPECT_EQ(rig.state.editor_page, before);
        EXPECT_EQ(rig.saves, 1);
        // The window is drawn before the edit is stored, so the new page can first show as
        // selected in the next frame.
        rig.frame();
        EXPECT_TRUE(rig.drawn.find(fmt::format("Page {}", before + 1), "choice")->selected);
    }
}

TEST(DeckWindow, AZeroKeyDeckGetsNoPageAndNoSave) {
    DeckWindowRig rig;
    rig.connect(0);
    rig.frame();
    // The button is there and takes the press, but the edit does not count as a change.
    rig.press("+ Page");
    EXPECT_EQ(rig.saves, 0);
    EXPECT_TRUE(rig.settings.streamdeck_pages.empty());
}

TEST(DeckWindow, RemovePageOnTheLastPageSelectsThePageBeforeAndGoesWithOnePageLeft) {
    DeckWindowRig rig;  // no deck: the window's 15 keys, two standard pages
    rig.frame();
    ASSERT_EQ(app::deck_pages(rig.settings, 15).size(), 2u);
    rig.press("Page 2");
    rig.press("Key 3");
    // Labels count from 1 and editor_key from 0, so "Key 3" is 2.
    ASSERT_EQ(rig.state.editor_key, std::uint8_t{2});
    rig.press("Remove page");
    EXPECT_EQ(rig.stored(15).size(), 1u);
    // The page that stays is stored even though it equals a standard one, because the set as a
    // whole now differs.
    EXPECT_EQ(rig.stored(15)[0], streamdeck::default_layout(15)[0]);
    EXPECT_EQ(rig.state.editor_page, 0u);
    EXPECT_FALSE(rig.state.editor_key);
    rig.frame();
    EXPECT_FALSE(rig.drawn.has("Remove page")) << "one page is left";
}

TEST(DeckWindow, ChoosingTheSameActionIsNoChangeAndBackToStandardRemovesTheEntry) {
    DeckWindowRig rig;
    rig.connect(15);
    rig.frame();
    EXPECT_FALSE(rig.drawn.find("Back to standard")->enabled);
    rig.press("Key 15");  // TAKE in the standard layout
    const auto& choices = streamdeck::action_choices();
    // Finds a choice by its label, so the test does not depend on its position. The result is a
    // float because that is what the recorder's entered values hold; -1 means no such label.
    const auto index_of = [&](const std::string& label) {
        for (std::size_t i = 0; i < choices.size(); ++i)
            if (streamdeck::action_label(choices[i]) == label) return static_cast<float>(i);
        return -1.0f;
    };
    rig.drawn.enter = {{"deck_key_action", index_of("TAKE")}};
    rig.frame();
    EXPECT_EQ(rig.saves, 0) << "TAKE on TAKE";
    rig.drawn.enter = {{"deck_key_action", index_of("Admit the next guest waiting")}};
    rig.frame();
    ASSERT_EQ(rig.saves, 1);
    EXPECT_EQ(rig.stored(15).size(), 2u) << "both pages are stored";
    EXPECT_EQ(rig.stored(15)[0][14], DeckAction{DeckAction::Admit{}});
    // Drawn again because the button's state in the last frame dates from before the save.
    rig.frame();
    ASSERT_TRUE(rig.drawn.find("Back to standard")->enabled);
    rig.press("Back to standard");
    // Going back to standard removes the entry and stores no copy of the standard pages.
    EXPECT_FALSE(rig.settings.streamdeck_pages.count("15"));
    EXPECT_FALSE(rig.state.editor_key);
}

TEST(DeckWindow, TheChosenPageAndKeyStayOnWhatExists) {
    DeckWindowRig rig;
    rig.connect(15);
    rig.settings.streamdeck_pages["15"] = {std::vector<DeckAction>(15), std::vector<DeckAction>(15),
                                           std::vector<DeckAction>(15)};
    rig.state.editor_page = 2;
    rig.state.editor_key = 14;
    rig.frame();
    rig.press("Back to standard");  // the standard layout has two pages
    EXPECT_EQ(rig.state.editor_page, 1u);
    // Set again because going back to standard has just cleared the chosen key.
    rig.state.editor_key = 14;
    rig.connect(6);  // a smaller deck in its place
    rig.frame();
    // A key that no longer exists is dropped, not moved to the last key, whereas the page above
    // was moved from 2 to the last one, 1.
    EXPECT_FALSE(rig.state.editor_key) << "no key 15 on a 6-key deck";
    EXPECT_TRUE(rig.drawn.has("Click a key above, or press it on the deck, to choose what it does."));
    EXPECT_TRUE(rig.drawn.has("6 keys, connected"));
}

// Ten characters fit; eleven become nine and an ellipsis, ten again. The accented letters take two
// bytes each in UTF-8, so a limit counted in bytes would cut that line far too early.
TEST(DeckWindow, TheSecondLineIsCutByCharactersFromEleven) {
    EXPECT_EQ(app::deck_grid_second_line("1234567890"), "1234567890");
    EXPECT_EQ(app::deck_grid_second_line("12345678901"), "123456789…");
    EXPECT_EQ(app::deck_grid_second_line("ÄÖÜäöüßéèàç"), "ÄÖÜäöüßéè…") << "not cut inside a character";
}

}  // namespace
