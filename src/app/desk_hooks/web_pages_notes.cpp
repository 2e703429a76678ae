/*
 * Reduces a browser probe result to one WebPages state, then words that state for two places in
 * the window. Both note functions go through web_pages(), so the same result can't lead them to
 * different states. Unknown and InObs give no note; the other states carry the probe's own detail
 * as hover text, and all but InKorvaneWindows are warnings.
 */
#include "app/desk_hooks/web_pages_notes.h"

#include "app/show/scroll_words.h"
#include "obs/ui_event.h"

namespace app {

namespace ui_event = obs::ui_event;

WebPages web_pages(const std::optional<ui_event::BrowserProbeResult>& verdict) {
    // A missing result, or a number above 1, is Unknown whatever shown_by says. Any other state
    // therefore means a result is present, which the notes rely on when they read its detail.
    if (!verdict || verdict->verdict > 1) return WebPages::Unknown;
    switch (verdict->shown_by) {
        case obs::PagesShownBy::BrowserSource: return WebPages::InObs;
        case obs::PagesShownBy::PageHost:
            // Only here do 0 and 1 part: with BrowserSource both give InObs, with Nobody both give
            // NowhereToShow.
            return verdict->verdict == 0 ? WebPages::InKorvaneWindows : WebPages::NotShowing;
        case obs::PagesShownBy::Nobody: return WebPages::NowhereToShow;
    }
    return WebPages::Unknown;
}

std::optional<WebPagesNote> guest_pages_note(const std::optional<ui_event::BrowserProbeResult>& verdict,
                                             bool room_made) {
    switch (web_pages(verdict)) {
        case WebPages::InKorvaneWindows:
            return WebPagesNote{"The room's pages run in Korvane's own Chromium windows, which OBS captures", false,
                                verdict->detail};
        case WebPages::NotShowing:
            return WebPagesNote{"⚠ The room's pages can't be shown: web pages are not showing", true, verdict->detail};
        case WebPages::NowhereToShow: {
            std::string hover = verdict->detail;
            // Open is there only once the room is.
            if (room_made) hover += " The pages can run in windows of their own instead (Open).";
            return WebPagesNote{"⚠ The room's pages can't be made: this OBS has no browser source", true, hover};
        }
        default: return std::nullopt;
    }
}

std::optional<WebPagesNote> scroll_words_note(const std::optional<ui_event::BrowserProbeResult>& verdict) {
    switch (web_pages(verdict)) {
        case WebPages::InKorvaneWindows:
            return WebPagesNote{"The words scroll in a Chromium window of Korvane's own, which OBS captures.", false,
                                verdict->detail};
        case WebPages::NotShowing:
            return WebPagesNote{"Web pages are not showing: scrolling words can't be shown.", true, verdict->detail};
        case WebPages::NowhereToShow: return WebPagesNote{no_browser_source_text, true, verdict->detail};
        default: return std::nullopt;
    }
}

}  // namespace app
