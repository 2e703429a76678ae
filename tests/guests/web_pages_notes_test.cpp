// What the Guests tab and the Text tab say of web pages follows the render check's one verdict:
// nothing where OBS's browser source paints them, a calm note where Korvane's own windows do, a
// warning carrying the verdict where they don't show or nothing can show them. The texts name
// only what is true on Linux and controls the operator has: Open only once the room exists.
#include "app/desk_hooks/web_pages_notes.h"
#include "app/show/scroll_words.h"
#include "obs/render_probe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using obs::PagesShownBy;
using obs::ui_event::BrowserProbeResult;

}  // namespace

TEST(WebPagesNotes, EachPlaceSaysWhatTheVerdictHolds) {
    const std::string failed = obs::pages_not_showing_verdict("the browser showed no window for the page");
    const std::string nowhere = obs::nowhere_to_show_verdict({"this computer has no Chromium (Debian's chromium package)"});
    struct Case {
        const char* what;
        std::optional<BrowserProbeResult> verdict;
        app::WebPages state;
        std::optional<std::string> guest_note;  // none: no note
        std::optional<std::string> scroll_note;
        bool warning;
    };
    const Case cases[] = {
        {"no verdict yet", std::nullopt, app::WebPages::Unknown, std::nullopt, std::nullopt, false},
        {"OBS's browser source paints", BrowserProbeResult{0, "Alive", PagesShownBy::BrowserSource},
         app::WebPages::InObs, std::nullopt, std::nullopt, false},
        {"OBS's browser source is broken: Preflight's row says it", BrowserProbeResult{1, "blank", PagesShownBy::BrowserSource},
         app::WebPages::InObs, std::nullopt, std::nullopt, false},
        {"the check couldn't run", BrowserProbeResult{2, "no plugin", PagesShownBy::PageHost}, app::WebPages::Unknown,
         std::nullopt, std::nullopt, false},
        {"Korvane's windows show the pages", BrowserProbeResult{0, obs::page_host_verdict, PagesShownBy::PageHost},
         app::WebPages::InKorvaneWindows, "The room's pages run in Korvane's own Chromium windows, which OBS captures",
         "The words scroll in a Chromium window of Korvane's own, which OBS captures.", false},
        {"Korvane's window never showed the page", BrowserProbeResult{1, failed, PagesShownBy::PageHost},
         app::WebPages::NotShowing, "⚠ The room's pages can't be shown: web pages are not showing",
         "Web pages are not showing: scrolling words can't be shown.", true},
        {"nothing can show them", BrowserProbeResult{1, nowhere, PagesShownBy::Nobody}, app::WebPages::NowhereToShow,
         "⚠ The room's pages can't be made: this OBS has no browser source", app::no_browser_source_text, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(app::web_pages(c.verdict), c.state);
        for (bool room_made : {false, true}) {
            auto guest = app::guest_pages_note(c.verdict, room_made);
            ASSERT_EQ(guest.has_value(), c.guest_note.has_value());
            if (!guest) continue;
            EXPECT_EQ(guest->text, *c.guest_note);
            EXPECT_EQ(guest->warning, c.warning);
            // The hover is the verdict itself, and names Open only where Open is there.
            EXPECT_TRUE(guest->hover.starts_with(c.verdict->detail)) << guest->hover;
            EXPECT_EQ(guest->hover.find("(Open)") != std::string::npos,
                      room_made && c.state == app::WebPages::NowhereToShow)
                << guest->hover;
        }
        auto scroll = app::scroll_words_note(c.verdict);
        ASSERT_EQ(scroll.has_value(), c.scroll_note.has_value());
        if (!scroll) continue;
        EXPECT_EQ(scroll->text, *c.scroll_note);
        EXPECT_EQ(scroll->warning, c.warning);
        EXPECT_EQ(scroll->hover, c.verdict->detail);
    }
}

TEST(WebPagesNotes, TheVerdictsNameWhatIsMissingAndNoControlThatIsNotThere) {
    EXPECT_EQ(obs::nowhere_to_show_verdict({}), obs::no_browser_source_verdict);
    EXPECT_EQ(obs::nowhere_to_show_verdict({"a", "b", "c"}),
              std::string(obs::no_browser_source_verdict) +
                  " Korvane can't show them in Chromium windows of its own either: a, b and c.");
    EXPECT_EQ(obs::pages_not_showing_verdict("the browser ended before it showed the page."),
              "Web pages are not showing — the browser ended before it showed the page.");
    for (std::string text : {std::string(obs::no_browser_source_verdict), std::string(obs::page_host_verdict),
                             obs::nowhere_to_show_verdict({"x"})}) {
        EXPECT_EQ(text.find("Install OBS"), std::string::npos) << text;
        EXPECT_EQ(text.find("obsproject.com"), std::string::npos) << text;
        EXPECT_EQ(text.find("(Open)"), std::string::npos) << text;
    }
}
