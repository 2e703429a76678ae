/*
 * Turns plain facts about OBS, its plugin and its WebSocket server into rows with a state, a text
 * and buttons. Nothing is installed, searched for or drawn here; the functions only read their
 * arguments. Each row function tests its cases in order and returns at the first that fits, so a
 * later case may rely on the earlier ones having been ruled out. Moving a case can change which
 * text the user sees.
 */
#include "app/ui/setup_rows.h"

#include <fmt/format.h>

#include <cctype>

namespace app {

namespace {

// Empty text counts as blank too, since the search then finds nothing.
bool blank_setting(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

}  // namespace

std::string_view setup_row_kind_name(SetupRowKind kind) {
    // There is no default case, so a compiler can warn when a new kind is left out.
    switch (kind) {
    case SetupRowKind::Ok: return "Ok";
    case SetupRowKind::Busy: return "Busy";
    case SetupRowKind::Warning: return "Warning";
    case SetupRowKind::Failed: return "Failed";
    case SetupRowKind::Neutral: break;
    }
    return "Neutral";
}

// A running install answers yes whatever the other facts say. Otherwise the search must have
// finished without finding OBS and the state must have been read, so nothing is claimed while the
// facts are still coming in.
bool needs_private_obs(const PrivateObsFacts& facts) {
    if (facts.install_running) return true;
    return facts.searched && !facts.found && facts.state_read && facts.has_pinned_build;
}

std::string release_version(std::string_view text) {
    std::size_t end = 0, dots = 0;
    // The cast matters because isdigit is undefined for negative values, which bytes outside ASCII
    // can have where char is signed.
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) {
        if (text[end] == '.' && ++dots == 3) break;
        ++end;
    }
    while (end > 0 && text[end - 1] == '.') --end;
    return end == 0 ? std::string(text) : std::string(text.substr(0, end));
}

std::string obs_release_page(std::string_view version) {
    return fmt::format("https://github.com/obsproject/obs-studio/releases/tag/{}", version);
}

// The install of Korvane's own OBS is settled first, then the search, and only for an OBS that was
// found does the version verdict count.
SetupRow obs_studio_row(const ObsRowFacts& f) {
    namespace t = setup_texts;
    namespace v = private_obs::verdict;
    SetupRow row{"OBS Studio", SetupRowKind::Neutral, {}, {}};
    auto set = [&](SetupRowKind kind, std::string detail, std::vector<SetupButton> buttons = {}) {
        row.kind = kind;
        row.detail = std::move(detail);
        row.buttons = std::move(buttons);
        return row;
    };
    // A missing progress means that no install is running, so the next line can read it without a
    // check.
    if (f.needs_private_obs && !f.install_progress) return set(SetupRowKind::Warning, "Not installed yet");
    if (f.needs_private_obs) return set(SetupRowKind::Busy, private_obs::download_progress_text(*f.install_progress));
    if (!f.searched) return set(SetupRowKind::Busy, "Looking for OBS…");
    if (!f.found_display_path) {
        // A saved path of only spaces counts as none, so the user gets the longer text about
        // installing OBS.
        bool saved = f.obs_path_setting && !blank_setting(*f.obs_path_setting);
        return set(SetupRowKind::Warning,
                   saved ? "Not found at the location saved in Settings."
                         : "Not found on this computer. Korvane needs OBS Studio to run your show — it's free. "
                           "Install it and this screen picks it up by itself. Installed somewhere unusual? Locate it.",
                   {{t::download_obs, ""}, {t::locate_obs, ""}});
    }
    if (auto* old = std::get_if<v::TooOld>(&f.verdict))
        return set(SetupRowKind::Failed, fmt::format("OBS {} is too old — Korvane needs {} or newer.", old->found, old->minimum),
                   {{t::download_obs, ""}});
    if (auto* os = std::get_if<v::NeedsNewerOs>(&f.verdict))
        return set(SetupRowKind::Failed,
                   fmt::format("OBS {} can't run on {}. Install OBS {}, the newest that supports it.", os->found, os->os,
                               os->newest),
                   {{fmt::format("Get OBS {}", os->newest), ""}});
    if (auto* newer = std::get_if<v::Untested>(&f.verdict))
        return set(SetupRowKind::Ok, fmt::format("{} installed — newer than Korvane has been tested with ({})", newer->found,
                                                 newer->newest_tested));
    // Reached when the verdict raised nothing; with no version known, the row names the path,
    // which is set by this point.
    if (!f.version) return set(SetupRowKind::Ok, fmt::format("Found at {}", *f.found_display_path));
    return set(SetupRowKind::Ok, fmt::format("{}, Korvane's own", *f.version));
}

// `outdated` matters only for a plugin that is present; a missing one needs installing either way.
// A blank folder or a build without the plugin gives false, as there is nowhere to put it or
// nothing to put there.
bool plugin_needs_installing(const PluginRowFacts& f) {
    return !blank_setting(f.plugins_folder) && f.carried && !(f.present && !f.outdated);
}

// Covers a plugin still to be installed first, then one the user declined, and last the cases
// where nothing is to be done.
SetupRow companion_plugin_row(const PluginRowFacts& f) {
    namespace t = setup_texts;
    SetupRow row{"Companion Plugin", SetupRowKind::Neutral, {}, {}};
    auto set = [&](SetupRowKind kind, std::string detail, std::vector<SetupButton> buttons = {}) {
        row.kind = kind;
        row.detail = std::move(detail);
        row.buttons = std::move(buttons);
        return row;
    };
    const bool needs = plugin_needs_installing(f);
    if (!f.declined && needs) {
        // An error comes before the check for a running OBS, so the reason and Retry show in both
        // cases.
        if (f.install_error)
            return set(SetupRowKind::Failed,
                       fmt::format("Couldn't {} it: {}", f.present ? "update" : "install", *f.install_error),
                       {{t::retry, ""}, {t::continue_without, t::continue_without_hover}});
        // The row only reports: with OBS closed it says the install is under way, but starts
        // nothing itself.
        if (!f.obs_running) return set(SetupRowKind::Busy, f.present ? "Updating…" : "Installing…");
        return set(SetupRowKind::Failed,
                   f.present ? "An update is ready — quit OBS to install it." : "Quit OBS so Korvane can install it.",
                   {{t::show_obs, t::show_obs_hover}});
    }
    // Declining matters only while the plugin is missing or old; a current one falls through to
    // the normal texts.
    if (f.declined && !(f.present && !f.outdated))
        return set(SetupRowKind::Warning, "Not updated — features that need the new version stay off until it is.");
    if (!f.version) return set(SetupRowKind::Neutral, "Not bundled with this build.");
    // With no carried plugin there is nothing to compare with, so the text says "installed" and
    // not "up to date".
    if (!f.carried) return set(SetupRowKind::Ok, fmt::format("v{} installed", *f.version));
    return set(SetupRowKind::Ok, fmt::format("v{}, up to date", *f.version));
}

// The error is used only in the TurningOn state and is ignored in the others.
SetupRow websocket_row(const WebSocketState& state, const std::optional<std::string>& turn_on_error) {
    namespace w = websocket_state;
    SetupRow row{"WebSocket server", SetupRowKind::Neutral, {}, {}};
    auto set = [&](SetupRowKind kind, std::string detail) {
        row.kind = kind;
        row.detail = std::move(detail);
        return row;
    };
    if (std::holds_alternative<w::Checking>(state)) return set(SetupRowKind::Busy, "Checking…");
    // Has to stand before the plain TurningOn case below, which would otherwise show "Turning it
    // on…" and hide the error.
    if (std::holds_alternative<w::TurningOn>(state) && turn_on_error)
        return set(SetupRowKind::Warning,
                   fmt::format("Couldn't turn it on ({}). In OBS: Tools → WebSocket Server Settings → Enable WebSocket "
                               "server.",
                               *turn_on_error));
    if (auto* on = std::get_if<w::On>(&state)) {
        // The second port is named only when it differs: port 4455 with launch port 4460 reads
        // "On, port 4460 when Korvane starts OBS (moved from 4455)".
        if (on->launch_port && *on->launch_port != on->port)
            return set(SetupRowKind::Ok,
                       fmt::format("On, port {} when Korvane starts OBS (moved from {})", *on->launch_port, on->port));
        return set(SetupRowKind::Ok, fmt::format("On, port {}", on->port));
    }
    if (std::holds_alternative<w::TurningOn>(state)) return set(SetupRowKind::Busy, "Turning it on…");
    if (std::holds_alternative<w::Off>(state)) return set(SetupRowKind::Failed, "Off — quit OBS and Korvane will turn it on.");
    if (auto* error = std::get_if<w::ReadError>(&state))
        return set(SetupRowKind::Warning,
                   fmt::format("Couldn't read OBS's settings ({}). Enter them in the connection details below.", error->text));
    // NotLocal is the one state left here, so a state added to the variant would also get this
    // text unless it has its own case above.
    return set(SetupRowKind::Neutral, "OBS runs on another computer — Korvane can't look at its settings from here.");
}

}  // namespace app
