/*
 * Turns one OBS event into at most one line for the status line. report_text visits the event with
 * Texts, whose overloads each word one kind of event, and an empty result means there is nothing
 * to say. Some overloads read and update the caller's ReportMemory while deciding, so asking twice
 * about the same event can give a text the first time and nothing the second.
 */
#include "app/obs_connection/obs_report_texts.h"

#include "app/desk_hooks/platform_wording.h"

#include <fmt/format.h>

namespace app {

namespace {

namespace ui_event = obs::ui_event;

using Said = std::optional<ReportText>;

Said plain(std::string text) { return ReportText{std::move(text), false}; }
Said error(std::string text) { return ReportText{std::move(text), true}; }

struct Texts {
    ReportMemory& memory;

    Said operator()(const ui_event::Status& e) const { return e.error ? error(e.text) : plain(e.text); }
    Said operator()(const ui_event::Error& e) const { return error(fmt::format("OBS error: {}", e.text)); }
    Said operator()(const ui_event::ObsCrashNotice& e) const { return error(e.text); }
    Said operator()(const ui_event::SceneCollectionChanged& e) const {
        return error(fmt::format("OBS's active scene collection changed to '{}' — Korvane's scenes aren't set up "
                                 "here. Reconnect to continue.",
                                 e.name));
    }
    Said operator()(const ui_event::BrowserProbeResult& e) const {
        // A pass is not announced twice in a row.
        if (memory.browser_render_shown == 0 && e.verdict == 0) return std::nullopt;
        // Only a repeated pass is silent; other verdicts are said each time. Starting from 3, the
        // verdicts 0, 0, 1, 1, 0 give text, nothing, text, text, text.
        memory.browser_render_shown = e.verdict;
        const char* mark = e.verdict == 0 ? "✓" : e.verdict == 1 ? "✗" : "…";
        return plain(fmt::format("{} Browser render test: {}", mark, e.detail));
    }
    Said operator()(const ui_event::WindowList& e) const {
        // Only an empty list is worth a line, and it isn't remembered: each further empty list is
        // said again.
        if (!e.windows.empty()) return std::nullopt;
        return plain(platform_wording::no_capturable_windows);
    }
    Said operator()(const ui_event::DisplayList& e) const {
        if (!e.displays.empty()) return std::nullopt;
        return plain(
            "OBS reported no capturable displays. Korvane's own display picker stays greyed out; OBS's own picker "
            "still works.");
    }
    Said operator()(const ui_event::PluginOutputStarted& e) const {
        if (e.id == "portrait") {
            if (e.error) return error(fmt::format("The portrait stream didn't start: {}", *e.error));
            return plain("Portrait stream started.");
        }
        // Outputs other than the portrait one are named by their id and speak up only when they
        // fail.
        if (e.error) return error(fmt::format("{} didn't start: {}", e.id, *e.error));
        return std::nullopt;
    }
    Said operator()(const ui_event::VideoFeedResult& e) const {
        if (!e.error) {
            // A start that worked clears the memory, so the same failure is said again if it comes
            // back later.
            memory.feed_error.reset();
            return std::nullopt;
        }
        if (memory.feed_error == e.error) return std::nullopt;
        memory.feed_error = e.error;
        return error(fmt::format("The Preview/Program monitor feed couldn't start: {}", *e.error));
    }
    Said operator()(const ui_event::MonoResult& e) const {
        if (!e.error) return std::nullopt;
        return plain(fmt::format("Couldn't read or set Mono on \"{}\": {}.", e.input, *e.error));
    }
    Said operator()(const ui_event::CompanionPluginMissing& e) const {
        // The exchange comes before the test so that a report of the plugin being present also
        // resets the memory: missing, missing, present, missing is said at the first and the last.
        const bool said_before = std::exchange(memory.plugin_missing, e.missing);
        if (!e.missing || said_before) return std::nullopt;
        return error(
            "Companion Plugin isn't active in OBS — check OBS's Tools > Plugin Manager, make sure "
            "\"korvane-companion\" is enabled, then restart OBS.");
    }
    Said operator()(const ui_event::PluginRequestFailed& e) const {
        // The insertion is the test: it fails for a pair already held. The same request refused
        // with another error is a new pair and is said.
        if (!memory.plugin_refusals.emplace(e.request, e.error).second) return std::nullopt;
        return error(fmt::format("Companion Plugin couldn't complete \"{}\": {}", e.request, e.error));
    }
    Said operator()(const ui_event::MoveCoverReady& e) const {
        if (e.ready) return std::nullopt;
        return error("The graphic that covers a PTZ camera's move couldn't be put in OBS: TAKE moves the camera on air.");
    }
    Said operator()(const ui_event::ReplaySaved& e) const { return plain(fmt::format("Replay saved: {}", e.path)); }
    Said operator()(const ui_event::RecordingStopped& e) const {
        return plain(fmt::format("Recording saved: {}", e.path));
    }
    // Catches the event types without an overload above, since an exact non-template match wins
    // over it. A new event type therefore compiles and stays silent until it gets its own
    // overload.
    template <class Other>
    Said operator()(const Other&) const {
        return std::nullopt;
    }
};

}  // namespace

std::optional<ReportText> report_text(const obs::UiEvent& event, ReportMemory& memory) {
    return std::visit(Texts{memory}, event);
}

}  // namespace app
