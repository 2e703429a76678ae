#pragma once
// The render check's one verdict on web pages, as the places that speak of it say it: whether
// OBS's browser source shows them, Korvane's own Chromium windows do (or fail to), or nothing can.
#include <optional>
#include <string>

namespace obs::ui_event {
struct BrowserProbeResult;
}

namespace app {

enum class WebPages {
    Unknown,         // no verdict yet, or the check couldn't tell
    InObs,           // OBS's browser source paints them
    InKorvaneWindows,
    NotShowing,      // the page host's test page never showed in OBS's capture
    NowhereToShow,   // no browser source, and the page host lacks what it needs
};

WebPages web_pages(const std::optional<obs::ui_event::BrowserProbeResult>& verdict);

struct WebPagesNote {
    std::string text;
    bool warning = false;
    std::string hover;  // the verdict itself
};

// The Guests tab's note under its page row; none where there is nothing to say.
// `room_made`: the room exists, so its pages' Open buttons are there.
std::optional<WebPagesNote> guest_pages_note(const std::optional<obs::ui_event::BrowserProbeResult>& verdict,
                                             bool room_made);
// What the Text tab says under a scrolling text's controls.
std::optional<WebPagesNote> scroll_words_note(const std::optional<obs::ui_event::BrowserProbeResult>& verdict);

}  // namespace app
